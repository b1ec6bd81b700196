// A reproducible generator of draw files in the game's format: one draw per line, a 7-character
// issue (year and a three-digit draw of the year, such as 2024001), a space, the
// two-digit number; newest first, CR LF line ends. The same arguments give the same file.
// Used for the shipped sample history and for benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace ravelo {

struct DrawGenOptions {
    int draws = 2190;                      // six years of daily draws
    int numbers = 36;                      // drawn numbers are 01 .. numbers
    int firstYear = 2019;                  // year of the oldest draw
    int drawsPerYear = 365;                // a daily game; larger for fast games
    std::uint32_t randomStart = 20190101;  // the generator's fixed starting state
};

std::string generateDraws(const DrawGenOptions& options);

}  // namespace ravelo
