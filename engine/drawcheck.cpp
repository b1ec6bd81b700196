#include "drawcheck.h"

#include <algorithm>
#include <unordered_map>

#include "drawentry.h"
#include "drawtext.h"
#include "utf8.h"

namespace ravelo {

namespace {

using Kind = LineProblem::Kind;

constexpr std::size_t kAllAfter = std::string_view::npos / 2;  // characters to the end

bool isTwoDigitNumber(std::string_view number, int x) {
    if (number.size() != 2 || number[0] < '0' || number[0] > '9' || number[1] < '0' ||
        number[1] > '9')
        return false;
    const int value = (number[0] - '0') * 10 + (number[1] - '0');
    return value >= 1 && value <= x;
}

std::uint64_t valueOf(std::string_view plainIssue) {
    std::uint64_t value = 0;
    for (const char c : plainIssue) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

std::string issueText(std::uint64_t value) {
    std::string text = std::to_string(value);
    return std::string(shape::kIssueLength - std::min(shape::kIssueLength, text.size()), '0') +
           text;
}

// An issue made of a year and a count within it, 2024001: its year's first issue is
// yyyy001 and its last one is not known.
bool isYearIssue(std::uint64_t value) {
    const std::uint64_t year = value / 1000;
    return year >= 1900 && year <= 2199 && value % 1000 != 0;
}

// The issues missing between `older` and the `newer` one above it.
std::optional<LineProblem> gapBetween(std::uint64_t older, std::uint64_t newer) {
    LineProblem gap(Kind::Gap);
    if (isYearIssue(older) && isYearIssue(newer) && older / 1000 != newer / 1000) {
        const std::uint64_t years = newer / 1000 - older / 1000;
        const std::uint64_t newYearFirst = newer / 1000 * 1000 + 1;
        if (years == 1) {
            // The older year's last issue is not known; the newer year's first ones are.
            if (newer == newYearFirst) return std::nullopt;
            gap.text = issueText(newYearFirst);
            gap.count = newer - newYearFirst;
        } else {
            gap.text = issueText(older + 1);  // whole years: how many is not known
        }
    } else {
        if (newer - older <= 1) return std::nullopt;
        gap.text = issueText(older + 1);
        gap.count = newer - older - 1;
    }
    gap.last = issueText(newer - 1);
    return gap;
}

// In a file without a mark that is not all UTF-8 (so read as GB18030), lines that are
// valid UTF-8 and not plain ASCII were most likely saved in UTF-8: the kind of the
// fewer of the two is named on each of its lines.
std::vector<std::string_view> otherEncodings(const DrawFileImage& file) {
    std::vector<std::string_view> kinds(file.lines().size());
    if (file.encoding() != DrawEncoding::Gb18030) return kinds;
    const std::vector<std::string_view> raw = splitLines(file.bytes());
    if (raw.size() != kinds.size()) return kinds;
    std::vector<bool> utf8(raw.size());
    std::vector<bool> wide(raw.size());
    std::size_t utf8Lines = 0, gbLines = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        wide[i] = std::any_of(raw[i].begin(), raw[i].end(),
                              [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (!wide[i]) continue;
        utf8[i] = isValidUtf8(raw[i]);
        (utf8[i] ? utf8Lines : gbLines) += 1;
    }
    if (utf8Lines == 0 || gbLines == 0) return kinds;
    const bool flagUtf8 = utf8Lines <= gbLines;
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (wide[i] && utf8[i] == flagUtf8) kinds[i] = flagUtf8 ? "UTF-8" : "GB18030";
    return kinds;
}

}  // namespace

std::vector<CheckEntry> checkDrawFile(const DrawFileImage& file, int x) {
    std::vector<CheckEntry> entries;
    const std::vector<std::string_view>& lines = file.lines();
    const std::vector<std::string_view> encodings = otherEncodings(file);
    std::unordered_map<std::string_view, std::size_t> firstLine;
    firstLine.reserve(lines.size());
    std::optional<std::uint64_t> above;  // the nearest plain issue above
    std::size_t aboveLine = 0;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        CheckEntry entry(number);
        std::optional<LineProblem> gap;
        auto add = [&](Kind kind) -> LineProblem& {
            entry.problems.emplace_back(kind);
            return entry.problems.back();
        };

        const std::size_t chars = charCount(line);
        if (chars < kDrawLineChars) {
            add(Kind::Short).count = chars;
        } else {
            if (!isTwoDigitNumber(shape::lineNumber(line), x))
                add(Kind::BadNumber).text = std::string(shape::lineNumber(line));
            const std::string_view rest = utf8Mid(line, kDrawLineChars, kAllAfter);
            if (!trimmed(rest).empty()) add(Kind::TrailingText).text = std::string(rest);
        }

        const std::string_view issue = shape::lineIssue(line);
        if (charCount(issue) == shape::kIssueLength) {
            const auto [seen, first] = firstLine.try_emplace(issue, number);
            if (!first) add(Kind::RepeatedIssue).otherLine = seen->second;
            if (isPlainIssue(issue)) {
                const std::uint64_t value = valueOf(issue);
                if (above && value > *above) {
                    LineProblem& late = add(Kind::OutOfOrder);
                    late.text = issueText(*above);
                    late.otherLine = aboveLine;
                } else if (above && value < *above) {
                    gap = gapBetween(value, *above);
                }
                // A repeated line takes no place of its own in the order.
                if (first) {
                    above = value;
                    aboveLine = number;
                }
            }
        }

        if (line.find(kUtf8Mark) != std::string_view::npos) add(Kind::MarkInside);
        if (line.find(kReplacementUtf8) != std::string_view::npos) add(Kind::Undecodable);
        if (!encodings[i].empty()) add(Kind::OtherEncoding).text = std::string(encodings[i]);

        if (!entry.problems.empty()) entries.push_back(std::move(entry));
        if (gap) {
            entries.emplace_back(number, true);
            entries.back().problems.push_back(std::move(*gap));
        }
    }
    return entries;
}

}  // namespace ravelo
