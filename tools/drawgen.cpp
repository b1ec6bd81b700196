#include "drawgen.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "tallyshape.h"

namespace ravelo {

std::string generateDraws(const DrawGenOptions& options) {
    std::mt19937 rng(options.randomStart);
    std::uniform_int_distribution<int> pick(1, options.numbers < 1 ? 1 : options.numbers);
    const int perYear = options.drawsPerYear < 1 ? 1 : options.drawsPerYear;

    // Generated oldest first, written newest first.
    std::vector<std::string> lines;
    lines.reserve(options.draws > 0 ? options.draws : 0);
    for (int i = 0; i < options.draws; ++i) {
        const int year = options.firstYear + i / perYear;
        const int seq = i % perYear + 1;
        const int number = pick(rng);
        // Years and draw numbers wrap so that an issue always keeps its length.
        char issue[16], drawn[8];
        std::snprintf(issue, sizeof issue, "%04d%03d", year % 10000, seq % 1000);
        std::snprintf(drawn, sizeof drawn, "%02d", number % 100);
        static_assert(shape::kIssueLength == 7 && shape::kNumberLength == 2);
        lines.push_back(shape::drawLine(issue, drawn));
    }
    std::string out;
    out.reserve(lines.size() * 12);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        out += *it;
        out += "\r\n";
    }
    return out;
}

}  // namespace ravelo
