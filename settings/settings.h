// The settings file set.ini: the last accepted parameters, section "Ravelo". This layer
// alone knows how they are stored: the keys X, Mode_1, Mode_2 and R1, written in that
// order, and R1's values (1 sequential, anything else interval).
//
// Every read goes to the file, and so does every store, with one exception that keeps a
// cycle cheap whatever the file's size: when the file's stamp is still the one it had
// after this layer last stored the same parameters, nothing is read or written. A stamp
// younger than the file system's time granularity can hide a later edit (made within
// the same tick, of the same size), so such a stamp is never trusted: the next store
// reads the file again. Any edit by hand changes the stamp, and is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "env.h"
#include "inifile.h"
#include "layout.h"
#include "parameters.h"

namespace ravelo {

// set.ini in the data folder: the one place that names the file.
std::filesystem::path settingsFile(const std::filesystem::path& dataFolder);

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

    // How old a stamp must be to be trusted.
    static constexpr std::int64_t kSettledNs = kStampTickNs;

private:
    struct Stored {
        FileStamp stamp;
        CycleInput parameters;
    };

    bool settled(const FileStamp& stamp) const;

    Env& env_;
    IniFile ini_;
    std::optional<Stored> stored_;  // what the file held after the last store, if trusted
};

}  // namespace ravelo
