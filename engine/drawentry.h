// Adding draws to a draw file from the window: one typed draw, or many pasted from a web
// page or a spreadsheet. The draws are checked against the file first, then written as
// new first lines (the file is newest first) in the file's own encoding and line ends,
// every other byte kept, in one atomic replace; the last change can be taken back while
// the file is as it was left. A file that changed on disk since it was read is never
// written over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "env.h"
#include "textfile.h"

namespace ravelo {

// The encodings the draw file reader tells apart (see textfile.h).
enum class DrawEncoding { Utf8, Utf8Mark, Utf16Le, Utf16Be, Gb18030 };

// The draw file's bytes as read for a change, with what a change must keep: the stamp they
// were read at, their encoding, the line end in use and the lines as the table reads them.
// Move-only, as its lines are views into its text.
class DrawFileImage {
public:
    // Throws FileOpenError as the table's load does. Its lines are found, and looked at
    // later, by as many threads as the Env says the process may run on (at most 8).
    static DrawFileImage read(Env& env, const std::filesystem::path& file);
    explicit DrawFileImage(std::string bytes, FileStamp stamp = {}, unsigned threads = 1);
    DrawFileImage(DrawFileImage&&) = default;
    DrawFileImage& operator=(DrawFileImage&&) = default;
    DrawFileImage(const DrawFileImage&) = delete;
    DrawFileImage& operator=(const DrawFileImage&) = delete;

    const std::string& bytes() const { return bytesAreText_ ? text_ : bytes_; }
    const FileStamp& stamp() const { return stamp_; }
    DrawEncoding encoding() const { return encoding_; }
    // The first line's break, as text: CR LF, LF or CR; CR LF in a file without one.
    const std::string& lineEnd() const { return lineEnd_; }
    // The decoded text, UTF-8.
    std::string_view text() const { return text_; }
    // The decoded lines, first (newest) line first; cut when first asked for, since adding
    // draws needs only a look at each line as it passes.
    const std::vector<std::string_view>& lines() const;
    // The first line; empty for an empty file.
    std::string_view firstLine() const;
    unsigned threads() const { return threads_; }

    // The file's bytes with these ASCII lines in front of its first line, each ended with
    // the file's line end, in its encoding; the mark and every other byte as they were.
    std::string withLinesOnTop(const std::vector<std::string>& asciiLines) const;

private:
    std::string bytes_;  // unless bytesAreText_: plain UTF-8 is its own text, held once
    bool bytesAreText_ = false;
    FileStamp stamp_;
    DrawEncoding encoding_ = DrawEncoding::Utf8;
    std::string lineEnd_;
    unsigned threads_;
    std::string text_;  // on the heap, so that views into it survive a move
    mutable std::optional<std::vector<std::string_view>> lines_;
};

// A draw as written: a 7-character issue and a two-digit number, "2024366 07".
struct Draw {
    std::string issue;
    std::string number;
};
inline bool operator==(const Draw& a, const Draw& b) {
    return a.issue == b.issue && a.number == b.number;
}
std::string drawLine(const Draw& draw);

// The issue after this one: plus one, when it is seven digits and stays seven.
std::optional<std::string> issueAfter(std::string_view issue);
// The next issue after the file's newest (its first line's).
std::optional<std::string> nextIssue(const DrawFileImage& file);

// Why a draw is not added.
enum class DrawProblem {
    NotADraw,          // a pasted line with digits but no issue and number in any known shape
    IssueLength,       // the issue is not 7 characters
    IssueCharacters,   // the issue has characters other than visible ASCII ones
    NumberNotDigits,   // the number is not one or two digits
    NumberOutOfRange,  // the number is not from 1 to X
    TrailingText,      // more after the number
    RepeatedInPaste,   // the issue came earlier in the same paste
    AlreadyInFile,     // the file has the issue
    NotNewest,         // the issue is not newer than the file's newest, so it cannot go on top
};

struct DrawRefusal {
    explicit DrawRefusal(DrawProblem problem, std::size_t line = 0, std::string text = {})
        : problem(problem), line(line), text(std::move(text)) {}

    DrawProblem problem;
    std::size_t line = 0;       // the pasted line, from 1; 0 for a typed draw
    std::string text;           // that line as pasted (trimmed), or the typed field
    std::size_t otherLine = 0;  // AlreadyInFile: the file's line; RepeatedInPaste: the earlier
    std::string other;          // AlreadyInFile: its number there; NotNewest: the newest issue
};

// A typed draw: the issue and the number as the two fields hold them. Full-width digits
// count as digits and one digit is taken with a leading zero.
struct EntryCheck {
    std::optional<Draw> draw;
    std::optional<DrawRefusal> refusal;
};
EntryCheck checkTypedDraw(const DrawFileImage& file, std::string_view issue,
                          std::string_view number, int x);

// Pasted text (UTF-8), one draw a line in the shapes web pages and spreadsheets give:
// "2024366 07", "2024366\t7", "2024366,07", "第2024366期 07", "2024366期：07", with
// full-width digits and punctuation too. Blank lines and lines without a digit (titles)
// are passed over. The draws come sorted newest first.
struct PastePlan {
    std::vector<Draw> draws;
    std::vector<DrawRefusal> refused;
    std::size_t passedOver = 0;  // blank and title lines
};
PastePlan planPaste(const DrawFileImage& file, std::string_view pasted, int x);

// What a write leaves for taking it back: the file, its bytes before, and the stamp and
// bytes the write left.
struct DrawUndo {
    std::filesystem::path file;
    std::string before;
    std::string after;
    FileStamp afterStamp;
};

enum class WriteOutcome {
    Written,
    Stale,    // the file is no longer what was read (or what was written): nothing written
    Refused,  // the file cannot be replaced (read-only, not a regular file, a failed write)
};

struct DrawWrite {
    WriteOutcome outcome;
    std::optional<DrawUndo> undo;  // when written
};

// Writes the draws (newest first) on top of the file read as `file`, unless the file on
// disk differs from it: by its stamp, or by its bytes, which a change within one tick of
// the file system's clock can leave the stamp as it was.
DrawWrite writeDrawsOnTop(Env& env, const std::filesystem::path& path, const DrawFileImage& file,
                          const std::vector<Draw>& draws);

// Puts back the bytes the write replaced, unless the file changed since.
WriteOutcome undoWrite(Env& env, const DrawUndo& undo);

}  // namespace ravelo
