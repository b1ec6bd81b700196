#include "tempname.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace ravelo {

namespace {

constexpr std::string_view kInfix = ".tmp-";
constexpr std::string_view kSuffixChars = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

bool isSuffixChar(std::filesystem::path::value_type c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

PathString tempPrefix(const std::filesystem::path& target) {
    PathString prefix = target.filename().native();
    prefix.append(kInfix.begin(), kInfix.end());
    return prefix;
}

PathString tempSuffix() {
    std::random_device rd;
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixChars.size() - 1);
    PathString suffix(kSuffixLength, '0');
    for (auto& c : suffix)
        c = static_cast<std::filesystem::path::value_type>(kSuffixChars[pick(rd)]);
    return suffix;
}

bool isTempName(const PathString& name, const PathString& prefix) {
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       isSuffixChar);
}

}  // namespace ravelo
