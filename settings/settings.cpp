#include "settings.h"

#include <chrono>
#include <string>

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

CycleInput Settings::parameters() const {
    const auto values = ini_.readStrings(kSection, {kX, kMode1, kMode2, kR1});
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
    const std::string r1 = accepted.order == Order::Sequential ? "1" : "0";
    const FileStamp after = ini_.writeStrings(
        kSection,
        {{kX, accepted.xText}, {kMode1, accepted.aText}, {kMode2, accepted.bText}, {kR1, r1}});
    if (settled(after)) stored_ = Stored{after, accepted};
}

bool Settings::settled(const FileStamp& stamp) const {
    return settledAt(stamp, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
}

}  // namespace ravelo
