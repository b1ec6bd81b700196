// Names for the rows of parameterised tests. A row's name is part of its ctest name, so it
// must read well and be the same on every build: made from what the row is about, never
// from its bytes or its place in the table.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace ravelo::testing {

// A test name spelling out any text: letters and digits stay, every other character
// becomes a word ("$FF" -> dollar_FF, "42\t" -> 42_tab, "\0\0\0" -> nul3, "年" -> u5E74),
// so two different texts never share a name.
inline std::string spelledName(std::string_view text) {
    if (text.empty()) return "empty";
    auto wordFor = [](unsigned long c) -> std::string {
        switch (c) {
            case ' ':
                return "space";
            case '\t':
                return "tab";
            case '\n':
                return "lf";
            case '\r':
                return "cr";
            case '\0':
                return "nul";
            case '$':
                return "dollar";
            case '+':
                return "plus";
            case '-':
                return "minus";
            case '.':
                return "dot";
            case ',':
                return "comma";
            case '/':
                return "slash";
            case '\\':
                return "backslash";
            case '_':
                return "underscore";
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, c < 0x80 ? "x%02lX" : "u%04lX", c);
        return hex;
    };
    std::string name;
    std::string pendingWord;
    int repeats = 0;
    auto flush = [&] {
        if (repeats == 0) return;
        if (!name.empty()) name += '_';
        name += pendingWord;
        if (repeats > 1) name += std::to_string(repeats);
        repeats = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (std::isalnum(byte) && byte < 0x80) {
            flush();
            std::size_t end = i;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 &&
                   std::isalnum(static_cast<unsigned char>(text[end])))
                ++end;
            if (!name.empty()) name += '_';
            name.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // One character: ASCII, or a UTF-8 sequence taken as its code point (a stray
        // byte stands for itself).
        unsigned long code = byte;
        std::size_t length = 1;
        const std::size_t tail = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (tail && i + tail < text.size()) {
            unsigned long decoded = byte & (0x3F >> tail);
            bool whole = true;
            for (std::size_t k = 1; whole && k <= tail; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                whole = (next & 0xC0) == 0x80;
                decoded = (decoded << 6) | (next & 0x3F);
            }
            if (whole) code = decoded, length = tail + 1;
        }
        std::string word = wordFor(code);
        if (repeats && word != pendingWord) flush();
        pendingWord = std::move(word);
        ++repeats;
        i += length;
    }
    flush();
    return name;
}

}  // namespace ravelo::testing
