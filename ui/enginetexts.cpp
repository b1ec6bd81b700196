#include "enginetexts.h"

#include <QCoreApplication>

#include "drawfile.h"
#include "layout.h"

namespace {

constexpr bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each engine text once more where the translation tools find it; the compiler holds the
// two copies equal.
static_assert(sameText(QT_TRANSLATE_NOOP("Engine", "序数"), ravelo::kIssueHeader));
static_assert(sameText(QT_TRANSLATE_NOOP("Engine", "号码"), ravelo::kNumberHeader));
static_assert(sameText(QT_TRANSLATE_NOOP("Engine", "30行统计"), ravelo::kStatisticsTitle));
static_assert(sameText(QT_TRANSLATE_NOOP("Engine", "错误"), ravelo::kWarningCaption));
static_assert(sameText(
    QT_TRANSLATE_NOOP("Engine", "1．X数值请设置在10~50内。\r\n2．模式2个数相乘必须等于X。"),
    ravelo::kLayoutWarning));

}  // namespace

QString engineText(std::string_view text) {
    const std::string source(text);
    return QCoreApplication::translate("Engine", source.c_str());
}
