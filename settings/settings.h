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
#include <string>

#include "env.h"
#include "errors.h"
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
    // is missing or no regular file gives the defaults, and so does one that is refused
    // (see refused()). A regular file that cannot be read whole (an I/O error, no
    // permission, too large for the memory free) gives the defaults too, but is no
    // missing file: readProblem() says why, and stores leave the file as it is until the
    // next read of it succeeds or confirmedByUser() is called.
    CycleInput parameters();

    // Why the last read of the file failed; nothing when it did not.
    const std::optional<Error>& readProblem() const { return readProblem_; }
    // The user confirmed the parameters on show: the next store may write them.
    void confirmedByUser() { held_ = false; }

    // Throws IniWriteError "Unable to write to <path>" when the file cannot be written or
    // is refused; a key already holding its value is not written again. While a failed
    // read holds the file, stores write nothing.
    void storeParameters(const CycleInput& accepted) override;

    // Whether set.ini is, through a link of either kind, one of the program's own files:
    // a draw file (*.dat) or a temporary of the data folder, or for a copy whose data
    // folder is beside the program, a file of the program's folder. Such a file is never
    // written as set.ini and never read as one.
    bool refused();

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
    std::optional<Error> readProblem_;
    bool held_ = false;
    std::optional<Stored> stored_;  // what the file held after the last store, if trusted
};

}  // namespace ravelo
