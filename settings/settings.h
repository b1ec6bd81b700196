// The settings file set.ini: the last accepted parameters, section "Ravelo", keys X,
// Mode_1, Mode_2 and R1. Every read and write goes to the file at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "inifile.h"
#include "layout.h"

namespace ravelo {

class Settings : public ParameterStore {
public:
    static constexpr const char* kSection = "Ravelo";

    explicit Settings(const std::filesystem::path& iniPath);

    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Throws IniWriteError.
    void writeInteger(std::string_view section, std::string_view key, int value);

    void storeInteger(std::string_view key, int value) override;

    const std::filesystem::path& path() const { return ini_.path(); }

private:
    IniFile ini_;
};

// What the main window shows from the settings at start: the field texts of X, Mode_1
// and Mode_2 (defaults 10, 5, 2) and the order (R1 = 1, the default, is sequential).
struct FieldTexts {
    std::string xText;
    std::string aText;
    std::string bText;
    Order order = Order::Sequential;
};
FieldTexts fieldTextsFrom(const Settings& settings);

}  // namespace ravelo
