// The four parameters of a tally as the fields hold them: X, the two factors of the
// mode and the order. One struct for the window, the engine and the settings file.
#pragma once

#include <string>

namespace ravelo {

enum class Order { Sequential, Interval };  // "顺序" and "间隔"

struct CycleInput {
    std::string xText;
    std::string aText;  // "模式=": the number of groups
    std::string bText;  // "×": the numbers in each group
    Order order = Order::Sequential;
};

inline bool operator==(const CycleInput& l, const CycleInput& r) {
    return l.xText == r.xText && l.aText == r.aText && l.bText == r.bText && l.order == r.order;
}
inline bool operator!=(const CycleInput& l, const CycleInput& r) { return !(l == r); }

}  // namespace ravelo
