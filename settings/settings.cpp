#include "settings.h"

namespace ravelo {

Settings::Settings(const std::filesystem::path& iniPath) : ini_(iniPath) {}

int Settings::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    return ini_.readInteger(section, key, defaultValue);
}

void Settings::writeInteger(std::string_view section, std::string_view key, int value) {
    ini_.writeInteger(section, key, value);
}

void Settings::storeInteger(std::string_view key, int value) { writeInteger(kSection, key, value); }

FieldTexts fieldTextsFrom(const Settings& settings) {
    FieldTexts fields;
    fields.xText = std::to_string(settings.readInteger(Settings::kSection, "X", 10));
    fields.aText = std::to_string(settings.readInteger(Settings::kSection, "Mode_1", 5));
    fields.bText = std::to_string(settings.readInteger(Settings::kSection, "Mode_2", 2));
    fields.order = settings.readInteger(Settings::kSection, "R1", 1) == 1 ? Order::Sequential
                                                                          : Order::Interval;
    return fields;
}

}  // namespace ravelo
