// The cases of the bad-input tests and the fixture that runs one through the confirm
// cycle. badinput_test.cpp holds the cases for every system; badinput_posix_test.cpp
// those that need POSIX: FIFOs, links, devices and folders an ordinary user may only read.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cycle.h"
#include "drawfile.h"
#include "env.h"
#include "errors.h"
#include "iniencoding.h"
#include "intconv.h"
#include "layout.h"
#include "settings.h"
#include "support/doubles.h"
#include "support/fakeenv.h"
#include "support/tempdir.h"
#include "support/utf16.h"
#include "tally.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Loaded, ConvertError, FileOpenError, FileCreateError, IniWriteError, Error };

inline const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Loaded:
            return "Loaded";
        case Outcome::ConvertError:
            return "ConvertError";
        case Outcome::FileOpenError:
            return "FileOpenError";
        case Outcome::FileCreateError:
            return "FileCreateError";
        case Outcome::IniWriteError:
            return "IniWriteError";
        case Outcome::Error:
            return "Error";
    }
    return "?";
}

struct Result {
    Outcome outcome = Outcome::Loaded;
    std::string message;
};

// Runs the cycle and names what the window's error box would get.
template <typename Run>
Result outcomeOf(Run run) {
    try {
        run();
        return {};
    } catch (const ConvertError& e) {
        return {Outcome::ConvertError, e.what()};
    } catch (const FileOpenError& e) {
        return {Outcome::FileOpenError, e.what()};
    } catch (const FileCreateError& e) {
        return {Outcome::FileCreateError, e.what()};
    } catch (const IniWriteError& e) {
        return {Outcome::IniWriteError, e.what()};
    } catch (const Error& e) {
        return {Outcome::Error, e.what()};
    }
}

struct Cell {
    int col, row;
    std::string text;
};

struct BadInputCase {
    const char* name;
    std::function<void(const fs::path& data)> prepare;
    std::optional<CycleInput> typed;  // nothing: the fields as set.ini fills them at start
    Outcome outcome;
    std::string message;       // part of the error's text
    bool stores;               // set.ini ends holding the typed parameters
    std::size_t warnings = 0;  // rejected layouts
    int rows = -1;             // the table's row count afterwards; -1: not checked
    std::vector<Cell> cells = {};
    bool ordinaryUser = false;  // runs as an ordinary user: root writes into read-only folders
    std::optional<std::string> iniAfter = std::nullopt;  // set.ini's bytes afterwards
    std::optional<CycleInput> opensAs = std::nullopt;    // what set.ini gives at start
    // Faults the Env makes up for the case (a read that fails, little memory).
    std::function<void(testing::FakeEnv& env, const fs::path& data)> fault = {};
    std::string readProblem = {};  // part of why set.ini could not be read; empty: it could
};

// A literal with its NULs: the whole array but its terminator.
template <std::size_t N>
std::string raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

inline void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

inline void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below `root`, with the bytes of the files; links, FIFOs and the
// like by what they are, never opened.
inline std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_u8string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            entries[name] = "<folder>";
        } else if (!fs::is_regular_file(status)) {
            entries[name] = "<special>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return entries;
}

// The lines of a settings file other than the four parameters, which a store must keep.
inline std::vector<std::string> otherLines(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(decodeIni(content).text);
    for (std::string line; std::getline(in, line);) {
        bool parameter = false;
        for (const char* key : {"X=", "Mode_1=", "Mode_2=", "R1="}) {
            parameter = parameter || line.rfind(key, 0) == 0;
        }
        if (!parameter) lines.push_back(line);
    }
    return lines;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {
protected:
    BadInputTest() {
        fs::create_directory(data);
        testing::setUpLikeTheMainWindow(tally);
    }
    ~BadInputTest() override {
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    void run(const BadInputCase& c);

    testing::TempDir root;  // the program's folder, holding the data folder
    const fs::path data = root / "data";
    testing::FakeEnv env;  // the system's, but for the case's faults
    Ttally tally;
    testing::RecordingWarnings warnings;
};

// A stale temporary of ours, which the next write of set.ini removes.
inline bool isOurTemporary(const std::string& name) {
    const std::string prefix = "data/set.ini.tmp-";
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

inline void BadInputTest::run(const BadInputCase& c) {
    c.prepare(data);
    if (c.fault) c.fault(env, data);
    const auto before = listing(root.path());
    const fs::path ini = data / "set.ini";
    // A link set.ini to a regular file the user made is written through: that file may
    // change, when the case stores, and nothing else.
    std::error_code ec;
    const std::string linkedIni =
        c.stores && fs::is_symlink(fs::symlink_status(ini, ec)) && fs::is_regular_file(ini, ec)
            ? fs::canonical(ini).lexically_relative(fs::canonical(root.path())).generic_u8string()
            : std::string();
    Settings settings(env, ini);
    const CycleInput input = c.typed ? *c.typed : settings.parameters();
    if (c.opensAs) {
        const CycleInput opened = settings.parameters();
        EXPECT_EQ(opened.xText, c.opensAs->xText);
        EXPECT_EQ(opened.aText, c.opensAs->aText);
        EXPECT_EQ(opened.bText, c.opensAs->bText);
        EXPECT_EQ(opened.order, c.opensAs->order);
    }
    if (c.readProblem.empty()) {
        EXPECT_FALSE(settings.readProblem()) << settings.readProblem()->what();
    } else {
        ASSERT_TRUE(settings.readProblem());
        const std::string problem = settings.readProblem()->what();
        EXPECT_NE(problem.find(c.readProblem), std::string::npos) << problem;
    }

    const Result result =
        outcomeOf([&] { confirmCycle(env, data, input, tally, warnings, settings); });
    EXPECT_EQ(outcomeName(result.outcome), std::string(outcomeName(c.outcome))) << result.message;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_EQ(warnings.shown.size(), c.warnings);
    if (c.rows >= 0) {
        EXPECT_EQ(tally.rowCount(), c.rows);
    }
    for (const Cell& cell : c.cells) {
        EXPECT_EQ(tally.cell(cell.col, cell.row), cell.text) << cell.col << "," << cell.row;
    }

    // Only the draw file and set.ini may appear, both inside the data folder; nothing
    // that was there changes except set.ini.
    const auto after = listing(root.path());
    const std::string drawName =
        (fs::path("data") / fs::u8path(input.xText + ".dat")).generic_u8string();
    const std::string iniName = "data/set.ini";
    for (const auto& [name, bytes] : after) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
        const auto old = before.find(name);
        if (old == before.end()) {
            EXPECT_TRUE(name == iniName || (name == drawName && bytes.empty())) << "new: " << name;
        } else if (name != iniName && name != linkedIni) {
            EXPECT_TRUE(old->second == bytes) << "changed: " << name;
        }
    }
    for (const auto& [name, bytes] : before) {
        EXPECT_TRUE(after.count(name) || isOurTemporary(name)) << "removed: " << name;
    }

    const auto oldIni = before.find(iniName);
    const auto newIni = after.find(iniName);
    if (c.iniAfter) {
        ASSERT_NE(newIni, after.end());
        EXPECT_TRUE(newIni->second == *c.iniAfter) << "set.ini afterwards: " << newIni->second;
    }
    if (c.stores) {
        ASSERT_NE(newIni, after.end());
        const CycleInput stored = settings.parameters();
        EXPECT_EQ(strToInt(stored.xText), strToInt(input.xText));
        EXPECT_EQ(strToInt(stored.aText), strToInt(input.aText));
        EXPECT_EQ(strToInt(stored.bText), strToInt(input.bText));
        EXPECT_EQ(stored.order, input.order);
        if (oldIni != before.end()) {
            EXPECT_EQ(otherLines(newIni->second), otherLines(oldIni->second));
        }
    } else {
        EXPECT_EQ(oldIni == before.end(), newIni == after.end());
        if (oldIni != before.end() && newIni != after.end()) {
            EXPECT_TRUE(oldIni->second == newIni->second) << "set.ini changed";
        }
    }
}

const CycleInput kTen{"10", "5", "2", Order::Sequential};
// What a set.ini that is missing or cannot be read gives.
const CycleInput kDefaults = kTen;

inline auto drawFile(std::string bytes) {
    return [bytes](const fs::path& data) { put(data / "10.dat", bytes); };
}
inline auto settingsFile(std::string content) {
    return [content](const fs::path& data) {
        put(data / "set.ini", content);
        put(data / "10.dat", "2024001 01\r\n");
    };
}
const std::string kSettings = "; kept\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n";
const CycleInput kTenInterval{"10", "5", "2", Order::Interval};

inline std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

}  // namespace
}  // namespace ravelo
