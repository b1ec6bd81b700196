// The confirm cycle, the single entry into the engine: make sure the draw file exists,
// lay out the groups, reload the draws. Errors end the cycle at the step that raised
// them and reach the caller as exceptions; a rejected layout only warns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "env.h"
#include "layout.h"
#include "parameters.h"

namespace ravelo {

class Env;
class Ttally;

// What the table's rows were last loaded from, and the one place that decides whether a
// cycle must load them again: it need not when the draw file is the same file with the
// same stamp (size, modification and change times in nanoseconds, inode) and the texts
// and order are the same, for then the load would give the rows the table holds. A
// stamp taken less than kRacyNs after the file's last change is not trusted, since a
// write within the file system's clock tick could leave the stamp as it was: the next
// cycle loads again (as git treats a "racily clean" file).
class LoadMemo {
public:
    static constexpr std::int64_t kRacyNs = kStampTickNs;
    using Clock = std::int64_t (*)();  // nanoseconds since 1970

    explicit LoadMemo(Clock clock = nullptr) : clock_(clock) {}

    bool current(const std::filesystem::path& drawFile, const FileStamp& stamp,
                 const CycleInput& input) const;
    // After a load that succeeded; the stamp was taken before the file was read.
    void remember(const std::filesystem::path& drawFile, const FileStamp& stamp,
                  const CycleInput& input);
    void forget() { valid_ = false; }

private:
    Clock clock_;
    bool valid_ = false;
    std::filesystem::path drawFile_;
    FileStamp stamp_;
    CycleInput input_;
};

// The data folder must exist: it is never created. A missing draw file is created empty,
// exclusively, so that no existing file is ever written. With a memo, a cycle whose
// rows would come out as they are re-lays the group columns only (gridcol) and leaves
// the rows; everything else happens as in a full cycle.
void confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                  Ttally& tally, WarningSink& warnings, ParameterStore& store,
                  LoadMemo* memo = nullptr);

}  // namespace ravelo
