#include "settings.h"

#include <string>

namespace ravelo {

namespace {

constexpr const char* kSection = "Ravelo";

}  // namespace

Settings::Settings(Env& env, const std::filesystem::path& iniPath) : ini_(env, iniPath) {}

CycleInput Settings::parameters() const {
    CycleInput p;
    p.xText = std::to_string(ini_.readInteger(kSection, "X", 10));
    p.aText = std::to_string(ini_.readInteger(kSection, "Mode_1", 5));
    p.bText = std::to_string(ini_.readInteger(kSection, "Mode_2", 2));
    p.order = ini_.readInteger(kSection, "R1", 1) == 1 ? Order::Sequential : Order::Interval;
    return p;
}

void Settings::storeParameters(const CycleInput& accepted) {
    ini_.writeString(kSection, "X", accepted.xText);
    ini_.writeString(kSection, "Mode_1", accepted.aText);
    ini_.writeString(kSection, "Mode_2", accepted.bText);
    ini_.writeInteger(kSection, "R1", accepted.order == Order::Sequential ? 1 : 0);
}

}  // namespace ravelo
