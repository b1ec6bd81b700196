// libFuzzer target for the draw-file reader: decodeTextLines, readTextLines and loaddata.
//
// Input: one selector byte, then the draw file's bytes. The selector's bits 0-2 pick the
// layout, bit 3 the order, bits 4-5 what the user typed after it (the same A, a rejected
// smaller or larger A, or an A that is no number); 0x80-0xBF give loaddata no memory
// figure, 0xC0-0xFF no free memory at all, the rest plenty. Printable selectors keep the
// corpus readable: '@'-'G' sequential, 'H'-'O' interval, 'P'-'_' a smaller A, '`'-'o' a
// larger A, 'p'-'w' an A that is no number.
//
// Checked: the decoded text is valid UTF-8 and its lines cover it exactly; the table has
// 2 or N + 3 rows, the fields and miss counts follow from the lines, the statistics count
// the last 30 draws, the footer equals the header; only ravelo::Error kinds escape, and a
// memory refusal leaves the table untouched.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "drawfile.h"
#include "errors.h"
#include "intconv.h"
#include "layout.h"
#include "support/doubles.h"
#include "support/fakeenv.h"
#include "support/tempdir.h"
#include "tally.h"
#include "tallyshape.h"
#include "textfile.h"

namespace {

namespace fs = std::filesystem;
using namespace ravelo;

struct Layout {
    int x, a, b;
};
constexpr Layout kLayouts[] = {{10, 5, 2},  {10, 2, 5},  {36, 6, 6}, {12, 3, 4},
                               {50, 50, 1}, {50, 1, 50}, {20, 4, 5}, {49, 7, 7}};

using testing::NoStore;
using testing::NoWarnings;
using testing::snapshot;

ravelo::testing::FakeEnv env;

// One draw file per process, rewritten for every input, in a folder removed at a normal
// exit. run.sh points TMPDIR at a folder of its own, which it removes after a finding too.
const fs::path& drawFile() {
    static const testing::TempDir folder("ravelo-fuzz-");
    static const fs::path path = folder / "10.dat";
    return path;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    CHECK(fd >= 0);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        CHECK(n > 0);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    CHECK(::close(fd) == 0);
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

bool isBreak(std::string_view gap) { return gap == "\r\n" || gap == "\n" || gap == "\r"; }

// The views lie in order inside the text, hold no break, and only single breaks lie
// between them; a break at the very end adds no line.
void checkLines(const TextLines& file) {
    const std::string_view text = file.text;
    CHECK(validUtf8(text));
    CHECK(file.lines.empty() == text.empty());
    std::size_t pos = 0;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string_view line = file.lines[i];
        CHECK(line.data() >= text.data() && line.data() + line.size() <= text.data() + text.size());
        const std::size_t begin = static_cast<std::size_t>(line.data() - text.data());
        CHECK(i == 0 ? begin == 0 : isBreak(text.substr(pos, begin - pos)));
        CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        pos = begin + line.size();
    }
    CHECK(pos == text.size() || isBreak(text.substr(pos)));
}

void checkTable(const Ttally& tally, const std::vector<std::string>& header,
                const std::vector<std::string_view>& lines, int a) {
    const int n = static_cast<int>(lines.size());
    const int cols = tally.colCount();
    CHECK(static_cast<int>(header.size()) == cols);
    CHECK(tally.rowCount() == shape::rowsFor(n));
    CHECK(tally.currentRow() == tally.rowCount() - 1);
    for (int c = 0; c < cols; ++c) CHECK(tally.cellView(c, 0) == header[c]);
    if (n == 0) {
        for (int c = 0; c < cols; ++c) CHECK(tally.cellView(c, 1).empty());
        return;
    }

    for (int k = 1; k <= n; ++k) {
        CHECK(tally.cellView(shape::kIssueCol, k) == shape::lineIssue(lines[n - k]));
        CHECK(tally.cellView(shape::kNumberCol, k) == shape::lineNumber(lines[n - k]));
    }
    const int groups = std::clamp(a, 0, shape::groupsIn(cols));
    for (int c = shape::kFirstGroupCol; c < cols; ++c) {
        unsigned misses = 0;
        for (int k = 1; k <= n; ++k) {
            const CellText cell = tally.cellView(c, k);
            if (shape::groupOf(c) >= groups) {
                CHECK(cell.empty());
                continue;
            }
            const CellText number = tally.cellView(shape::kNumberCol, k);
            const bool hit = !number.empty() && header[c].find(number.view()) != std::string::npos;
            misses = hit ? 0 : misses + 1;
            CHECK(cell == std::to_string(misses));
        }
    }

    const int statistics = shape::statisticsRow(n);
    CHECK(tally.cellView(shape::kIssueCol, statistics) == "30行统计");
    CHECK(tally.cellView(shape::kNumberCol, statistics).empty());
    for (int c = shape::kFirstGroupCol; c < cols; ++c) {
        int zeros = 0;
        for (int k = shape::firstRecentRow(n); k <= n; ++k) zeros += tally.cellView(c, k) == "0";
        CHECK(tally.cellView(c, statistics) == std::to_string(zeros));
    }
    for (int c = 0; c < cols; ++c) CHECK(tally.cellView(c, shape::footerRow(n)) == header[c]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const Layout& layout = kLayouts[selector & 7];
    const Order order = selector & 8 ? Order::Interval : Order::Sequential;

    std::string aText = std::to_string(layout.a);
    switch (selector >> 4 & 3) {
        case 1:
            aText = std::to_string(layout.a - 1);
            break;
        case 2:
            aText = std::to_string(layout.a + 3);
            break;
        case 3:
            aText = "x";
            break;
        default:
            break;
    }
    const bool tinyMemory = selector >= 0xC0;
    if (tinyMemory) {
        env.reportFreeMemory(0);
    } else if (selector >= 0x80) {
        env.reportFreeMemory(std::nullopt);
    } else {
        env.reportFreeMemory(std::uint64_t{1} << 40);
    }

    Ttally tally;
    setUpFixedColumns(tally);
    tally.setWidth(750);
    NoWarnings warnings;
    NoStore store;
    gridcol({std::to_string(layout.x), std::to_string(layout.a), std::to_string(layout.b), order},
            tally, warnings, store);
    CHECK(tally.colCount() == shape::colsFor(layout.a));
    try {
        gridcol({std::to_string(layout.x), aText, std::to_string(layout.b), order}, tally, warnings,
                store);
    } catch (const ConvertError&) {
        CHECK(aText == "x");
    }
    CHECK(tally.colCount() == shape::colsFor(layout.a));  // a typed A that differs is rejected
    std::vector<std::string> header;
    for (int c = 0; c < tally.colCount(); ++c) header.push_back(tally.cell(c, 0));

    const TextLines decoded = decodeTextLines(bytes);
    checkLines(decoded);

    const fs::path& path = drawFile();
    writeFile(path, data + 1, size - 1);
    {
        const TextLines read = readTextLines(env, path);
        CHECK(read.text == decoded.text);
        CHECK(read.lines.size() == decoded.lines.size());
    }

    const auto before = snapshot(tally);
    const std::optional<int> a = tryStrToInt(aText);
    try {
        CHECK(loaddata(env, path, aText, tally) == static_cast<int>(decoded.lines.size()));
        CHECK(!tinyMemory);
        CHECK(a || decoded.lines.empty());
        checkTable(tally, header, decoded.lines, a.value_or(0));
    } catch (const ConvertError&) {
        CHECK(!tinyMemory && !a && !decoded.lines.empty());
        CHECK(tally.rowCount() == static_cast<int>(decoded.lines.size()) + 1);
    } catch (const FileOpenError&) {
        CHECK(false);
    } catch (const Error&) {
        CHECK(tinyMemory);
        CHECK(snapshot(tally) == before);
    }
    return 0;
}
