// The check of a draw file: every line that will not tally as its writer means, with why.
// The table reads each line as it stands (the issue in characters 1 to 7, the number in 9
// and 10, nothing trimmed), so a line typed a little off gives a row that hits the wrong
// groups or none; this names such lines without changing how the table reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ravelo {

class DrawFileImage;

struct LineProblem {
    enum class Kind {
        Short,          // fewer than 10 characters: count
        BadNumber,      // characters 9 and 10 are not two digits from 01 to X: text
        TrailingText,   // characters after the number: text
        RepeatedIssue,  // the issue came on an earlier line: otherLine
        OutOfOrder,     // the issue is newer than the one above (text, on otherLine)
        Gap,            // plain issues missing between this line and the one above (a note)
        MarkInside,     // a byte-order mark inside the file
        Undecodable,    // bytes that are not text in the file's encoding
        OtherEncoding,  // the line is in another encoding (text) than the rest of the file
    };
    explicit LineProblem(Kind kind) : kind(kind) {}

    Kind kind;
    std::string text;
    std::string last;           // Gap: the last issue missing (text is the first)
    std::size_t otherLine = 0;  // from 1
    std::uint64_t count = 0;    // Short: characters; Gap: issues missing, 0 when unknown
};

// One entry a line, lines from 1 (the newest first); a gap is an entry of its own, a note.
struct CheckEntry {
    explicit CheckEntry(std::size_t line, bool note = false) : line(line), note(note) {}

    std::size_t line = 0;
    bool note = false;
    std::vector<LineProblem> problems;
};

// X is the game's count of numbers, the highest number a line may hold.
std::vector<CheckEntry> checkDrawFile(const DrawFileImage& file, int x);

}  // namespace ravelo
