// Stand-ins for what the engine reports to the outside (ones that take and forget, ones
// that record), the table set up as the main window does, and whole-table snapshots.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "layout.h"
#include "parameters.h"
#include "tally.h"

namespace ravelo {

inline void PrintTo(Order order, std::ostream* os) {
    *os << (order == Order::Sequential ? "sequential" : "interval");
}

inline void PrintTo(const CycleInput& p, std::ostream* os) {
    *os << "{" << p.xText << ", " << p.aText << ", " << p.bText << ", ";
    PrintTo(p.order, os);
    *os << "}";
}

}  // namespace ravelo

namespace ravelo::testing {

struct NoWarnings : WarningSink {
    void warning(const std::string&, const std::string&) override {}
};

struct NoStore : ParameterStore {
    void storeParameters(const CycleInput&) override {}
};

struct RecordingWarnings : WarningSink {
    std::vector<std::pair<std::string, std::string>> shown;
    void warning(const std::string& caption, const std::string& text) override {
        shown.emplace_back(caption, text);
    }
};

struct RecordingStore : ParameterStore {
    std::vector<CycleInput> stored;
    void storeParameters(const CycleInput& accepted) override { stored.push_back(accepted); }
};

struct RecordingObserver : TallyObserver {
    std::vector<std::pair<int, int>> cells;
    int layouts = 0;
    std::vector<int> currentRows;
    void cellChanged(int col, int row) override { cells.emplace_back(col, row); }
    void layoutChanged() override { ++layouts; }
    int widths = 0;
    void widthsChanged() override { ++widths; }
    void currentRowChanged(int row) override { currentRows.push_back(row); }
};

// The table as the main window sets it up: header texts, widths 65 and 35, 750 wide.
inline void setUpLikeTheMainWindow(Ttally& tally) {
    setUpFixedColumns(tally);
    tally.setWidth(750);
}

// Every cell of the table, row by row, for comparing whole tables.
inline std::vector<std::vector<std::string>> snapshot(const Ttally& tally) {
    std::vector<std::vector<std::string>> rows(tally.rowCount());
    for (int r = 0; r < tally.rowCount(); ++r)
        for (int c = 0; c < tally.colCount(); ++c) rows[r].push_back(tally.cell(c, r));
    return rows;
}

// One table column, rows 1 .. rowCount-1, for checking miss counts.
inline std::vector<std::string> column(const Ttally& tally, int col) {
    std::vector<std::string> cells;
    for (int r = 1; r < tally.rowCount(); ++r) cells.push_back(tally.cell(col, r));
    return cells;
}

}  // namespace ravelo::testing
