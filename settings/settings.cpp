#include "settings.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "intconv.h"

namespace ravelo {

namespace {

constexpr const char* kSection = "Ravelo";
// The keys in the order they are written; every set.ini written so far has them so.
constexpr const char* kX = "X";
constexpr const char* kMode1 = "Mode_1";
constexpr const char* kMode2 = "Mode_2";
constexpr const char* kR1 = "R1";

}  // namespace

std::filesystem::path settingsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "set.ini";
}

Settings::Settings(Env& env, const std::filesystem::path& iniPath) : env_(env), ini_(env, iniPath) {
    // A store of unchanged parameters writes nothing, so a temporary that a killed writer
    // left would otherwise stay until the parameters change.
    env_.removeStaleTemporaries(iniPath);
}

CycleInput Settings::parameters() {
    std::vector<std::optional<std::string>> values(4);
    readProblem_.reset();
    if (!refused()) values = ini_.readStrings(kSection, {kX, kMode1, kMode2, kR1}, &readProblem_);
    held_ = readProblem_.has_value();
    const auto integer = [&](std::size_t i, int defaultValue) {
        return values[i] ? tryStrToInt(*values[i]).value_or(defaultValue) : defaultValue;
    };
    CycleInput p;
    p.xText = std::to_string(integer(0, 10));
    p.aText = std::to_string(integer(1, 5));
    p.bText = std::to_string(integer(2, 2));
    p.order = integer(3, 1) == 1 ? Order::Sequential : Order::Interval;
    return p;
}

void Settings::storeParameters(const CycleInput& accepted) {
    if (stored_ && stored_->parameters == accepted && env_.stamp(path()) == stored_->stamp) return;
    stored_.reset();
    // The fields hold the defaults in place of what the file could not give: writing
    // them would cost the grouping it holds.
    if (held_) return;
    if (refused()) throw IniWriteError(pathText(path()));
    const std::string r1 = accepted.order == Order::Sequential ? "1" : "0";
    const FileStamp after = ini_.writeStrings(
        kSection,
        {{kX, accepted.xText}, {kMode1, accepted.aText}, {kMode2, accepted.bText}, {kR1, r1}});
    if (settled(after)) stored_ = Stored{after, accepted};
}

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWithIgnoringCase(const std::string& name, std::string_view end) {
    if (name.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (lowerAscii(name[name.size() - end.size() + i]) != end[i]) return false;
    }
    return true;
}

}  // namespace

bool Settings::refused() {
    const FileStamp target = env_.stamp(path());
    if (!target.exists || !target.regular) return false;
    const auto sameFile = [&](const std::filesystem::path& other) {
        const FileStamp s = env_.stamp(other);
        return s.exists && s.device == target.device && s.inode == target.inode;
    };
    const std::filesystem::path folder = path().parent_path();
    const std::string tempPrefix = path().filename().u8string() + ".tmp-";
    for (const std::filesystem::path& name : env_.folderNames(folder)) {
        const std::string text = name.u8string();
        if (name == path().filename()) continue;
        const bool ours = endsWithIgnoringCase(text, ".dat") || text.rfind(tempPrefix, 0) == 0;
        if (ours && sameFile(folder / name)) return true;
    }
    // A portable copy's program lives beside its data folder, in a folder of the user's.
    const std::optional<std::filesystem::path> program = env_.executableFolder();
    if (program && folder == *program / "data") {
        for (const std::filesystem::path& name : env_.folderNames(*program)) {
            if (name != "data" && sameFile(*program / name)) return true;
        }
    }
    return false;
}

bool Settings::settled(const FileStamp& stamp) const {
    return settledAt(stamp, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
}

}  // namespace ravelo
