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

bool LoadMemo::current(const std::filesystem::path& drawFile, const FileStamp& stamp,
                       const CycleInput& input) const {
    return valid_ && stamp.exists && stamp.regular && drawFile == drawFile_ && stamp == stamp_ &&
           input == input_;
}

void LoadMemo::remember(const std::filesystem::path& drawFile, const FileStamp& stamp,
                        const CycleInput& input) {
    valid_ = settledAt(stamp, clock_ ? clock_() : systemNowNs());
    drawFile_ = drawFile;
    stamp_ = stamp;
    input_ = input;
}

void confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                  Ttally& tally, WarningSink& warnings, ParameterStore& store, LoadMemo* memo) {
    const std::filesystem::path drawFile = drawFilePath(dataFolder, input.xText);
    env.createIfMissing(drawFile);
    gridcol(input, tally, warnings, store);
    if (!memo) {
        loaddata(env, drawFile, input.aText, tally);
        return;
    }
    const FileStamp stamp = env.stamp(drawFile);
    if (memo->current(drawFile, stamp, input)) return;
    memo->forget();  // whatever the load leaves, it is not what was remembered
    loaddata(env, drawFile, input.aText, tally);
    memo->remember(drawFile, stamp, input);
}

}  // namespace ravelo
