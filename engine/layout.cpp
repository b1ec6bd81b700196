#include "layout.h"

#include <cstdint>

#include "intconv.h"
#include "tally.h"
#include "tallyshape.h"

namespace ravelo {

std::string numberLabel(int number) {
    const char label[] = {static_cast<char>('0' + number / 10 % 10),
                          static_cast<char>('0' + number % 10)};
    return std::string(label, 2);
}

LayoutVerdict gridcol(const CycleInput& input, Ttally& tally, WarningSink& warnings,
                      ParameterStore& store) {
    if (input.xText.empty() || input.aText.empty() || input.bText.empty())
        return LayoutVerdict::Skipped;
    const int x = strToInt(input.xText);
    const int a = strToInt(input.aText);
    const int b = strToInt(input.bText);
    const Order order = input.order;

    // The product in 64 bits, so that no pair of pasted numbers can wrap round to X; and
    // groups must exist: two negative factors would otherwise multiply to X and leave the
    // table without its issue and number columns.
    const bool accepted =
        x >= 10 && x <= 50 && a >= 1 && b >= 1 && static_cast<std::int64_t>(a) * b == x;
    if (!accepted) {
        warnings.warning(kWarningCaption, kLayoutWarning);
        return LayoutVerdict::Rejected;
    }

    TallyUpdate update(tally);
    tally.setColCount(shape::colsFor(a));
    const int width = (tally.width() - tally.colWidth(shape::kIssueCol) -
                       tally.colWidth(shape::kNumberCol) - a - 20) /
                      a;
    for (int g = 0; g < a; ++g) tally.setColWidth(shape::groupCol(g), width);

    for (int g = 0; g < a; ++g) {
        std::string text;
        text.reserve(3 * b);
        for (int c = 0; c < b; ++c) {
            const int position = order == Order::Sequential ? b * g + c : g + a * c;
            if (c > 0) text += '.';
            text += numberLabel(position + 1);
        }
        tally.setCell(shape::groupCol(g), shape::kHeaderRow, text);
    }

    CycleInput stored = input;
    stored.xText = std::to_string(x);
    stored.aText = std::to_string(a);
    stored.bText = std::to_string(b);
    store.storeParameters(stored);
    return LayoutVerdict::Accepted;
}

void setUpFixedColumns(Ttally& tally) {
    tally.setCell(shape::kIssueCol, shape::kHeaderRow, kIssueHeader);
    tally.setCell(shape::kNumberCol, shape::kHeaderRow, kNumberHeader);
    tally.setColWidth(shape::kIssueCol, 65);
    tally.setColWidth(shape::kNumberCol, 35);
}

}  // namespace ravelo
