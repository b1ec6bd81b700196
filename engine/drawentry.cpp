#include "drawentry.h"

#include <algorithm>
#include <future>
#include <unordered_map>

#include "drawtext.h"
#include "parallel.h"
#include "utf8.h"

namespace ravelo {

namespace {

constexpr unsigned kMaxThreads = 8;

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

DrawEncoding encodingOf(std::string_view bytes) {
    if (startsWith(bytes, kUtf8Mark)) return DrawEncoding::Utf8Mark;
    if (startsWith(bytes, kUtf16LeMark)) return DrawEncoding::Utf16Le;
    if (startsWith(bytes, kUtf16BeMark)) return DrawEncoding::Utf16Be;
    return isValidUtf8(bytes) ? DrawEncoding::Utf8 : DrawEncoding::Gb18030;
}

std::size_t markLength(DrawEncoding encoding) {
    switch (encoding) {
        case DrawEncoding::Utf8Mark:
            return kUtf8Mark.size();
        case DrawEncoding::Utf16Le:
        case DrawEncoding::Utf16Be:
            return kUtf16LeMark.size();
        default:
            return 0;
    }
}

std::string firstLineEnd(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// ASCII text in the file's encoding; every encoding read keeps ASCII as it is but UTF-16.
void appendEncoded(std::string& out, std::string_view ascii, DrawEncoding encoding) {
    for (const char c : ascii) {
        if (encoding == DrawEncoding::Utf16Le) {
            out += c;
            out += '\0';
        } else if (encoding == DrawEncoding::Utf16Be) {
            out += '\0';
            out += c;
        } else {
            out += c;
        }
    }
}

// Where the file has these issues first: line (from 1) and the number there. Only lines
// whose first seven bytes fall within the wanted ones' range are looked up, so a file of
// a million draws below a paste of newer ones costs a compare a line; a large file is
// looked at in pieces on several threads in one pass, each counting its own lines, so
// that the line numbers of the few hits are known without a pass to count them first.
struct FoundIssue {
    std::size_t line = 0;
    std::string number;
};
std::unordered_map<std::string, FoundIssue> findIssues(const DrawFileImage& file,
                                                       std::vector<std::string> wanted) {
    std::unordered_map<std::string, FoundIssue> found;
    if (wanted.empty()) return found;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const std::string_view lowest = wanted.front(), highest = wanted.back();
    // Per piece, the lines holding a wanted issue with their index in the piece, and the
    // piece's count of lines.
    struct Piece {
        std::vector<std::pair<std::size_t, std::string_view>> hits;
        std::size_t lines = 0;
    };
    const std::string_view text = file.text();
    const std::vector<const char*> cuts = cutAtLineStarts(text, file.threads());
    const unsigned parts = static_cast<unsigned>(cuts.size() - 1);
    std::vector<Piece> pieces(parts);
    runOnThreads(parts, static_cast<int>(parts), [&](int i, unsigned) {
        Piece& piece = pieces[static_cast<std::size_t>(i)];
        eachLine(cuts[i], cuts[i + 1], [&](std::string_view line) {
            const std::size_t index = piece.lines++;
            if (line.size() < shape::kIssueLength) return true;
            const std::string_view issue = line.substr(0, shape::kIssueLength);
            if (issue >= lowest && issue <= highest &&
                std::binary_search(wanted.begin(), wanted.end(), issue))
                piece.hits.emplace_back(index, line);
            return true;
        });
    });
    std::size_t before = 0;  // the lines of the pieces before
    for (const Piece& piece : pieces) {
        for (const auto& [index, line] : piece.hits) {
            found.try_emplace(std::string(line.substr(0, shape::kIssueLength)),
                              FoundIssue{before + index + 1, std::string(shape::lineNumber(line))});
        }
        before += piece.lines;
    }
    return found;
}

// The newest issue when it is plain digits: what a new draw must be newer than.
std::optional<std::string_view> newestPlainIssue(const DrawFileImage& file) {
    const std::string_view issue = shape::lineIssue(file.firstLine());
    if (!isPlainIssue(issue)) return std::nullopt;
    return issue;
}

// The refusals a draw that is well formed can still meet in the file.
std::optional<DrawRefusal> refusedByFile(const Draw& draw,
                                         const std::unordered_map<std::string, FoundIssue>& found,
                                         std::optional<std::string_view> newest) {
    if (const auto it = found.find(draw.issue); it != found.end()) {
        DrawRefusal refusal(DrawProblem::AlreadyInFile);
        refusal.otherLine = it->second.line;
        refusal.other = it->second.number;
        return refusal;
    }
    if (newest && isPlainIssue(draw.issue) && draw.issue <= *newest) {
        DrawRefusal refusal(DrawProblem::NotNewest);
        refusal.other = std::string(*newest);
        return refusal;
    }
    return std::nullopt;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Text as typed or pasted with the full-width forms of ASCII (digits, punctuation) made
// ASCII, the ideographic and the no-break space made spaces, "、" a comma, and byte-order
// marks dropped; everything else as it is.
std::string halfWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD) && byte(2) >= 0x80 &&
            byte(2) <= 0xBF) {
            // U+FF00 .. U+FF7F; U+FF01 .. U+FF5E stand for "!" .. "~".
            const unsigned offset = (byte(1) - 0xBC) * 0x40 + (byte(2) - 0x80);
            if (offset >= 0x01 && offset <= 0x5E) {
                out += static_cast<char>(0x20 + offset);
                i += 2;
                continue;
            }
        }
        if (byte(0) == 0xE3 && byte(1) == 0x80 && (byte(2) == 0x80 || byte(2) == 0x81)) {
            out += byte(2) == 0x80 ? ' ' : ',';
            i += 2;
            continue;
        }
        if (byte(0) == 0xC2 && byte(1) == 0xA0) {
            out += ' ';
            i += 1;
            continue;
        }
        if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The number as written, two digits, when it is one or two ASCII digits from 1 to x.
std::optional<DrawProblem> numberProblem(std::string_view digits, int x) {
    if (digits.empty() || digits.size() > shape::kNumberLength ||
        !std::all_of(digits.begin(), digits.end(), isDigit))
        return DrawProblem::NumberNotDigits;
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    if (value < 1 || value > x) return DrawProblem::NumberOutOfRange;
    return std::nullopt;
}

std::string twoDigits(std::string_view digits) {
    return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits);
}

// What a pasted line says, before the file is asked.
struct PastedLine {
    std::optional<Draw> draw;
    std::optional<DrawProblem> problem;
    bool passedOver = false;
};

PastedLine readPastedLine(std::string_view line, int x) {
    PastedLine result;
    if (line.empty() || std::none_of(line.begin(), line.end(), isDigit)) {
        result.passedOver = true;
        return result;
    }
    std::size_t at = 0;
    auto skipWord = [&](std::string_view word) {
        if (line.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    };
    auto skipSeparators = [&] {
        const std::size_t from = at;
        while (at < line.size() &&
               std::string_view(" \t,;:|/-").find(line[at]) != std::string_view::npos)
            ++at;
        return at > from;
    };
    auto digits = [&] {
        const std::size_t from = at;
        while (at < line.size() && isDigit(line[at])) ++at;
        return line.substr(from, at - from);
    };

    skipWord("第");
    skipSeparators();
    const std::string_view issue = digits();
    const bool marked = skipWord("期");
    const bool separated = skipSeparators();
    const std::string_view number = digits();
    skipWord("号");
    if (issue.empty() || number.empty() || !(marked || separated)) {
        result.problem = DrawProblem::NotADraw;
        return result;
    }
    const std::string_view rest = trimmed(line.substr(at));
    if (issue.size() != shape::kIssueLength) {
        result.problem = DrawProblem::IssueLength;
    } else if (const std::optional<DrawProblem> bad = numberProblem(number, x)) {
        result.problem = bad;
    } else if (!rest.empty()) {
        result.problem = DrawProblem::TrailingText;
    } else {
        result.draw = Draw{std::string(issue), twoDigits(number)};
    }
    return result;
}

}  // namespace

DrawFileImage DrawFileImage::read(Env& env, const std::filesystem::path& file) {
    FileBytes read = env.readFile(file);
    return DrawFileImage(std::move(read.bytes), read.stamp,
                         std::min(env.usableProcessors(), kMaxThreads));
}

DrawFileImage::DrawFileImage(std::string bytes, FileStamp stamp, unsigned threads)
    : bytes_(std::move(bytes)),
      stamp_(stamp),
      encoding_(encodingOf(bytes_)),
      threads_(std::max(threads, 1u)) {
    bytesAreText_ = encoding_ == DrawEncoding::Utf8;
    if (bytesAreText_) {
        // Known to be valid UTF-8: it is its own text.
        text_ = std::move(bytes_);
        bytes_.clear();
    } else {
        TextLines decoded = decodeTextLines(bytes_, nullptr, threads_);
        text_ = std::move(decoded.text);  // on the heap already: the views stay good
        lines_ = std::move(decoded.lines);
    }
    if (text_.capacity() < 64) text_.reserve(64);
    lineEnd_ = firstLineEnd(text_);
}

const std::vector<std::string_view>& DrawFileImage::lines() const {
    if (!lines_) lines_ = splitLines(text_, nullptr, threads_);
    return *lines_;
}

std::string_view DrawFileImage::firstLine() const {
    if (lines_) return lines_->empty() ? std::string_view() : lines_->front();
    std::string_view first;
    eachLine(text_.data(), text_.data() + text_.size(), [&](std::string_view line) {
        first = line;
        return false;
    });
    return first;
}

std::string DrawFileImage::withLinesOnTop(const std::vector<std::string>& asciiLines) const {
    const std::size_t mark = markLength(encoding_);
    const std::size_t unit =
        encoding_ == DrawEncoding::Utf16Le || encoding_ == DrawEncoding::Utf16Be ? 2 : 1;
    std::size_t added = 0;
    for (const std::string& line : asciiLines) added += (line.size() + lineEnd_.size()) * unit;
    const std::string& bytes = this->bytes();
    std::string out;
    out.reserve(bytes.size() + added);
    out.append(bytes, 0, mark);
    for (const std::string& line : asciiLines) {
        appendEncoded(out, line, encoding_);
        appendEncoded(out, lineEnd_, encoding_);
    }
    out.append(bytes, mark, std::string::npos);
    return out;
}

std::string drawLine(const Draw& draw) { return shape::drawLine(draw.issue, draw.number); }

std::optional<std::string> issueAfter(std::string_view issue) {
    if (!isPlainIssue(issue)) return std::nullopt;
    std::string next(issue);
    for (std::size_t i = next.size(); i-- > 0;) {
        if (next[i] != '9') {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    return std::nullopt;  // 9999999 has no seven-digit successor
}

std::optional<std::string> nextIssue(const DrawFileImage& file) {
    const std::optional<std::string_view> newest = newestPlainIssue(file);
    return newest ? issueAfter(*newest) : std::nullopt;
}

EntryCheck checkTypedDraw(const DrawFileImage& file, std::string_view issueText,
                          std::string_view numberText, int x) {
    EntryCheck check;
    const std::string issue(trimmed(halfWidth(issueText)));
    const std::string number(trimmed(halfWidth(numberText)));
    auto refuse = [&](DrawProblem problem, const std::string& text) {
        check.refusal = DrawRefusal(problem, 0, text);
        return check;
    };
    if (charCount(issue) != shape::kIssueLength) return refuse(DrawProblem::IssueLength, issue);
    if (!std::all_of(issue.begin(), issue.end(), [](char c) { return c > ' ' && c < 0x7F; }))
        return refuse(DrawProblem::IssueCharacters, issue);
    if (const std::optional<DrawProblem> bad = numberProblem(number, x))
        return refuse(*bad, number);
    const Draw draw{issue, twoDigits(number)};
    if (std::optional<DrawRefusal> refusal =
            refusedByFile(draw, findIssues(file, {draw.issue}), newestPlainIssue(file))) {
        refusal->text = drawLine(draw);
        check.refusal = std::move(refusal);
        return check;
    }
    check.draw = draw;
    return check;
}

PastePlan planPaste(const DrawFileImage& file, std::string_view pasted, int x) {
    PastePlan plan;
    const std::string text = halfWidth(pasted);
    const std::vector<std::string_view> lines = splitLines(text);
    struct Candidate {
        Draw draw;
        std::size_t line;
        std::string_view text;
    };
    std::vector<Candidate> candidates;
    std::unordered_map<std::string, std::size_t> firstLine;  // issue -> pasted line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        PastedLine read = readPastedLine(line, x);
        if (read.passedOver) {
            ++plan.passedOver;
            continue;
        }
        if (read.problem) {
            DrawRefusal refusal(*read.problem, i + 1, std::string(line));
            plan.refused.push_back(std::move(refusal));
            continue;
        }
        const auto [it, first] = firstLine.try_emplace(read.draw->issue, i + 1);
        if (!first) {
            DrawRefusal refusal(DrawProblem::RepeatedInPaste, i + 1, std::string(line));
            refusal.otherLine = it->second;
            plan.refused.push_back(std::move(refusal));
            continue;
        }
        candidates.push_back({std::move(*read.draw), i + 1, line});
    }

    std::vector<std::string> issues;
    issues.reserve(candidates.size());
    for (const Candidate& candidate : candidates) issues.push_back(candidate.draw.issue);
    const std::unordered_map<std::string, FoundIssue> found = findIssues(file, std::move(issues));
    const std::optional<std::string_view> newest = newestPlainIssue(file);
    for (Candidate& candidate : candidates) {
        if (std::optional<DrawRefusal> refusal = refusedByFile(candidate.draw, found, newest)) {
            refusal->line = candidate.line;
            refusal->text = std::string(candidate.text);
            plan.refused.push_back(std::move(*refusal));
        } else {
            plan.draws.push_back(std::move(candidate.draw));
        }
    }
    std::sort(plan.draws.begin(), plan.draws.end(),
              [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
    std::sort(plan.refused.begin(), plan.refused.end(),
              [](const DrawRefusal& a, const DrawRefusal& b) { return a.line < b.line; });
    return plan;
}

namespace {

// Whether the file on disk is still exactly `bytes` at `stamp`.
bool unchanged(Env& env, const std::filesystem::path& path, const FileStamp& stamp,
               const std::string& bytes) {
    if (env.stamp(path) != stamp) return false;
    const FileBytes now = env.readFile(path);
    return now.stamp == stamp && now.bytes == bytes;
}

}  // namespace

DrawWrite writeDrawsOnTop(Env& env, const std::filesystem::path& path, const DrawFileImage& file,
                          const std::vector<Draw>& draws) {
    if (env.stamp(path) != file.stamp()) return {WriteOutcome::Stale, {}};
    std::vector<std::string> lines;
    lines.reserve(draws.size());
    for (const Draw& draw : draws) lines.push_back(drawLine(draw));
    // The new image is made while the file is read again and compared: two passes over a
    // large file that need not wait for each other. Only this thread asks the Env.
    std::future<DrawUndo> making = std::async(std::launch::async | std::launch::deferred, [&] {
        return DrawUndo{path, file.bytes(), file.withLinesOnTop(lines), {}};
    });
    bool same = false;
    {
        const FileBytes now = env.readFile(path);
        same = now.stamp == file.stamp() && now.bytes == file.bytes();
    }
    DrawUndo undo = making.get();
    if (!same) return {WriteOutcome::Stale, {}};
    if (!env.replaceFile(path, undo.after)) return {WriteOutcome::Refused, {}};
    undo.afterStamp = env.stamp(path);
    return {WriteOutcome::Written, std::move(undo)};
}

WriteOutcome undoWrite(Env& env, const DrawUndo& undo) {
    if (!unchanged(env, undo.file, undo.afterStamp, undo.after)) return WriteOutcome::Stale;
    return env.replaceFile(undo.file, undo.before) ? WriteOutcome::Written : WriteOutcome::Refused;
}

}  // namespace ravelo
