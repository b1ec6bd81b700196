#include "cycle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "drawfile.h"
#include "errors.h"
#include "tally.h"

namespace ravelo {

namespace {

// Creates an empty file, exclusively: a file that exists, or appears meanwhile, is kept.
void createIfMissing(const std::filesystem::path& path) {
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"wbx");
#else
    std::FILE* file = std::fopen(path.c_str(), "wbx");
#endif
    if (file) {
        std::fclose(file);
        return;
    }
    if (errno == EEXIST) return;
    throw FileCreateError("Cannot create file \"" + path.string() + "\". " + std::strerror(errno));
}

}  // namespace

void confirmCycle(const std::filesystem::path& dataFolder, const CycleInput& input, Ttally& tally,
                  WarningSink& warnings, ParameterStore& store) {
    const std::filesystem::path drawFile = drawFilePath(dataFolder, input.xText);
    createIfMissing(drawFile);
    gridcol(input.xText, input.aText, input.bText, input.order, tally, warnings, store);
    loaddata(drawFile, input.aText, tally);
}

}  // namespace ravelo
