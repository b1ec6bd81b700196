// The settings file set.ini: the last accepted parameters, section "Ravelo". This layer
// alone knows how they are stored: the keys X, Mode_1, Mode_2 and R1, written in that
// order, and R1's values (1 sequential, anything else interval). Every read and write
// goes to the file at once.
#pragma once

#include <filesystem>

#include "inifile.h"
#include "layout.h"
#include "parameters.h"

namespace ravelo {

class Env;

class Settings : public ParameterStore {
public:
    Settings(Env& env, const std::filesystem::path& iniPath);

    // What the main window shows at start: X, Mode_1 and Mode_2 as decimal texts
    // (defaults 10, 5, 2) and the order (R1 = 1, the default, is sequential). A file that
    // is missing or cannot be read gives the defaults.
    CycleInput parameters() const;

    // Throws IniWriteError; a key already holding its value is not written again.
    void storeParameters(const CycleInput& accepted) override;

    const std::filesystem::path& path() const { return ini_.path(); }

private:
    IniFile ini_;
};

}  // namespace ravelo
