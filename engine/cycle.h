// The confirm cycle, the single entry into the engine: make sure the draw file exists,
// lay out the groups, reload the draws. Errors end the cycle at the step that raised
// them and reach the caller as exceptions; a rejected layout only warns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "env.h"
#include "groupstats.h"
#include "layout.h"
#include "parameters.h"

namespace ravelo {

class Env;
class Ttally;

// What a cycle did, as far as it got. Whoever follows the table (the window, the watch
// of the draw file, the statistics and the charts) decides from this, never from the
// table's texts or shape.
struct CycleResult {
    // The draw file the X text names, and its stamp after the cycle made sure it exists
    // and before it was read: a save landing during the read differs from it. Empty
    // when the X text names no file of the data folder.
    std::filesystem::path drawFile;
    FileStamp stamp;
    LayoutVerdict layout = LayoutVerdict::Skipped;  // Skipped too when gridcol raised an error
    bool reloaded = false;                          // this cycle rebuilt the rows below the header
    std::optional<int> draws;  // the draws of the finished load the table now holds
    bool finished = false;     // no step raised an error
    // Per group column, what the load counted as it wrote it (groupstats.h); empty when
    // the figures are to be counted from the table.
    std::vector<GroupCounts> groupCounts;

    // The table holds a finished load under the layout the texts name: the only table
    // the group statistics are worked out for.
    bool hasFigures() const {
        return finished && layout == LayoutVerdict::Accepted && draws.has_value();
    }
};

// What the table's rows were last loaded from, and the one place that decides whether a
// cycle must load them again: it need not when the draw file is the same file with the
// same stamp (size, modification and change times in nanoseconds, inode) and the texts
// and order are the same, for then the load would give the rows the table holds. A
// stamp taken less than kRacyNs after the file's last change is not trusted, since a
// write within the file system's clock tick could leave the stamp as it was: the next
// cycle loads again (as git treats a "racily clean" file).
//
// Only a cycle that ran to its end is remembered: one that failed, wherever, may have
// left the table between two states, so the next cycle loads again.
class LoadMemo {
public:
    static constexpr std::int64_t kRacyNs = kStampTickNs;
    using Clock = std::int64_t (*)();  // nanoseconds since 1970

    explicit LoadMemo(Clock clock = nullptr) : clock_(clock) {}

    bool current(const std::filesystem::path& drawFile, const FileStamp& stamp,
                 const CycleInput& input) const {
        return valid_ && same(drawFile, stamp, input);
    }
    // After a load that succeeded; the stamp was taken before the file was read.
    void remember(const std::filesystem::path& drawFile, const FileStamp& stamp,
                  const CycleInput& input, int draws);
    void forget() { valid_ = false; }
    // The draws of the load remembered.
    int draws() const { return draws_; }

    // What the last cycle run with this memo did, as far as it got: after an error,
    // the steps before it.
    const CycleResult& last() const { return last_; }

private:
    friend CycleResult confirmCycle(Env&, const std::filesystem::path&, const CycleInput&, Ttally&,
                                    WarningSink&, ParameterStore&, LoadMemo*);

    bool same(const std::filesystem::path& drawFile, const FileStamp& stamp,
              const CycleInput& input) const;

    Clock clock_;
    bool valid_ = false;
    std::filesystem::path drawFile_;
    FileStamp stamp_;
    CycleInput input_;
    int draws_ = 0;
    std::vector<GroupCounts> groupCounts_;  // of the load remembered
    CycleResult last_;
};

// The data folder must exist: it is never created. A missing draw file is created empty,
// exclusively, so that no existing file is ever written. With a memo, a cycle whose
// rows would come out as they are re-lays the group columns only (gridcol), makes the
// last row current as a load does, and leaves the rows; everything else happens as in a
// full cycle.
CycleResult confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                         Ttally& tally, WarningSink& warnings, ParameterStore& store,
                         LoadMemo* memo = nullptr);

}  // namespace ravelo
