// The confirm cycle, the single entry into the engine: make sure the draw file exists,
// lay out the groups, reload the draws. Errors end the cycle at the step that raised
// them and reach the caller as exceptions; a rejected layout only warns.
#pragma once

#include <filesystem>
#include <string>

#include "layout.h"
#include "parameters.h"

namespace ravelo {

class Env;
class Ttally;

// The data folder must exist: it is never created. A missing draw file is created empty,
// exclusively, so that no existing file is ever written.
void confirmCycle(Env& env, const std::filesystem::path& dataFolder, const CycleInput& input,
                  Ttally& tally, WarningSink& warnings, ParameterStore& store);

}  // namespace ravelo
