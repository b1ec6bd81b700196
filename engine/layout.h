// gridcol: turns the three parameter texts and the order into the table's group
// columns and their headers, and stores accepted parameters.
#pragma once

#include <string>

#include "parameters.h"

namespace ravelo {

class Ttally;

// Where the engine shows its one warning box; the windows show it, tests record it.
class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void warning(const std::string& caption, const std::string& text) = 0;
};

// Where accepted parameters go: the settings file behind it stores them at once.
class ParameterStore {
public:
    virtual ~ParameterStore() = default;
    // The parameters as integers in decimal, whatever form the fields gave them in.
    virtual void storeParameters(const CycleInput& accepted) = 0;
};

// The header texts of the two fixed columns.
inline constexpr const char* kIssueHeader = "序数";
inline constexpr const char* kNumberHeader = "号码";

inline constexpr const char* kWarningCaption = "错误";
inline constexpr const char* kLayoutWarning =
    "1．X数值请设置在10~50内。\r\n2．模式2个数相乘必须等于X。";

// What gridcol made of the texts.
enum class LayoutVerdict {
    Skipped,   // a text was empty: nothing happened
    Rejected,  // out of range or A × B ≠ X: the warning, nothing changed
    Accepted,  // the columns laid out and the parameters stored
};

// Empty texts: nothing happens. Texts that are not integers: ConvertError, nothing
// changed. Rejected parameters: the warning, nothing changed. Accepted: column count
// A + 2, group widths, headers, then the parameters stored, the three numbers as decimal
// texts and everything else as given.
LayoutVerdict gridcol(const CycleInput& input, Ttally& tally, WarningSink& warnings,
                      ParameterStore& store);

// "01" .. "50".
std::string numberLabel(int number);

// The table's two fixed columns as the main window sets them up at creation: header
// texts "序数" and "号码", widths 65 and 35. Everything that builds a table starts here.
void setUpFixedColumns(Ttally& tally);

}  // namespace ravelo
