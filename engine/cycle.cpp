#include "cycle.h"

#include "drawfile.h"
#include "env.h"
#include "tally.h"

namespace ravelo {

void confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                  Ttally& tally, WarningSink& warnings, ParameterStore& store) {
    const std::filesystem::path drawFile = drawFilePath(dataFolder, input.xText);
    env.createIfMissing(drawFile);
    gridcol(input.xText, input.aText, input.bText, input.order, tally, warnings, store);
    loaddata(env, drawFile, input.aText, tally);
}

}  // namespace ravelo
