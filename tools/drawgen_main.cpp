// ravelo-drawgen OUTPUT [DRAWS [NUMBERS [START]]]: writes a generated draw file. Refuses
// to overwrite an existing file, so it can never replace a user's draws.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "drawgen.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::cerr << "usage: ravelo-drawgen OUTPUT [DRAWS [NUMBERS [START]]]\n";
        return 2;
    }
    ravelo::DrawGenOptions options;
    if (argc > 2) options.draws = std::atoi(argv[2]);
    if (argc > 3) options.numbers = std::atoi(argv[3]);
    if (argc > 4)
        options.randomStart = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));

    std::FILE* file = std::fopen(argv[1], "wbx");  // exclusive: never overwrite
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string text = ravelo::generateDraws(options);
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return (std::fclose(file) == 0 && ok) ? 0 : 1;
}
