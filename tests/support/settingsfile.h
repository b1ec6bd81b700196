// set.ini for a test, a benchmark or a tool, written as Ravelo writes it, through
// Settings: none of them spells out its keys, their order or the values of R1.
#pragma once

#include <filesystem>

#include "env.h"
#include "parameters.h"
#include "settings.h"

namespace ravelo::testing {

inline void writeSettings(const std::filesystem::path& ini, const CycleInput& parameters) {
    Settings(systemEnv(), ini).storeParameters(parameters);
}

}  // namespace ravelo::testing
