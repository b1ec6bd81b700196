#include "cycle.h"

#include <chrono>

#include "drawfile.h"
#include "env.h"
#include "tally.h"

namespace ravelo {

namespace {

std::int64_t systemNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool LoadMemo::same(const std::filesystem::path& drawFile, const FileStamp& stamp,
                    const CycleInput& input) const {
    return stamp.exists && stamp.regular && drawFile == drawFile_ && stamp == stamp_ &&
           input == input_;
}

void LoadMemo::remember(const std::filesystem::path& drawFile, const FileStamp& stamp,
                        const CycleInput& input, int draws) {
    valid_ = settledAt(stamp, clock_ ? clock_() : systemNowNs());
    drawFile_ = drawFile;
    stamp_ = stamp;
    input_ = input;
    draws_ = draws;
}

CycleResult confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                         Ttally& tally, WarningSink& warnings, ParameterStore& store,
                         LoadMemo* memo) {
    CycleResult own;
    // With a memo the result is kept there as it grows, so that it outlives an error.
    CycleResult& result = memo ? memo->last_ : own;
    result = CycleResult();
    // Whatever happens from here on, the table is not known to hold the remembered rows
    // until this cycle has ended.
    const bool wasValid = memo && memo->valid_;
    if (memo) memo->forget();

    result.drawFile = drawFilePath(dataFolder, input.xText);
    env.createIfMissing(result.drawFile);
    result.stamp = env.stamp(result.drawFile);
    result.layout = gridcol(input, tally, warnings, store);
    if (wasValid && memo->same(result.drawFile, result.stamp, input)) {
        // The rows stay; what a load does besides them is done all the same.
        tally.setCurrentRow(tally.rowCount() - 1);
        result.draws = memo->draws_;
        result.groupCounts = memo->groupCounts_;
    } else {
        result.draws = loaddata(env, result.drawFile, input.aText, tally, 0, &result.groupCounts);
        result.reloaded = true;
    }
    result.finished = true;
    if (memo) {
        memo->remember(result.drawFile, result.stamp, input, *result.draws);
        memo->groupCounts_ = result.groupCounts;
    }
    return result;
}

}  // namespace ravelo
