#include "drawtexts.h"

#include "drawcheck.h"
#include "drawentry.h"

namespace {

QString utf8(const std::string& text) { return QString::fromStdString(text); }
QString twoDigits(int x) { return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')); }

}  // namespace

QString DrawTexts::refusal(const ravelo::DrawRefusal& refusal, int x) {
    using ravelo::DrawProblem;
    switch (refusal.problem) {
        case DrawProblem::NotADraw:
            return tr("看不出期号和号码");
        case DrawProblem::IssueLength:
            return tr("期号应为7位");
        case DrawProblem::IssueCharacters:
            return tr("期号只能由数字、英文字母和符号组成，不含空格");
        case DrawProblem::NumberNotDigits:
            return tr("号码应为一位或两位数字");
        case DrawProblem::NumberOutOfRange:
            return tr("号码不在01到%1之间").arg(twoDigits(x));
        case DrawProblem::TrailingText:
            return tr("号码后面还有其他内容");
        case DrawProblem::RepeatedInPaste:
            return tr("与粘贴的第%1行期号相同").arg(refusal.otherLine);
        case DrawProblem::AlreadyInFile:
            return tr("文件中已有这一期（第%1行，号码%2）")
                .arg(refusal.otherLine)
                .arg(utf8(refusal.other));
        case DrawProblem::NotNewest:
            return tr("不比文件中最新的%1期新，不能加在最前面").arg(utf8(refusal.other));
    }
    return {};
}

QString DrawTexts::problem(const ravelo::LineProblem& problem, int x) {
    using Kind = ravelo::LineProblem::Kind;
    switch (problem.kind) {
        case Kind::Short:
            return tr("不足10个字符（只有%1个），期号或号码不完整").arg(problem.count);
        case Kind::BadNumber:
            return tr("号码“%1”不是01到%2的两位数").arg(utf8(problem.text), twoDigits(x));
        case Kind::TrailingText:
            return tr("号码后面还有“%1”").arg(utf8(problem.text));
        case Kind::RepeatedIssue:
            return tr("期号与第%1行重复").arg(problem.otherLine);
        case Kind::OutOfOrder:
            return tr("期号比上面第%1行的%2期新，最新的一期应在最前面")
                .arg(problem.otherLine)
                .arg(utf8(problem.text));
        case Kind::Gap:
            if (problem.count == 0)
                return tr("与上一行之间缺少期号（%1到%2之间）")
                    .arg(utf8(problem.text), utf8(problem.last));
            if (problem.count == 1) return tr("与上一行之间缺少%1期").arg(utf8(problem.text));
            return tr("与上一行之间缺少%1到%2共%3期")
                .arg(utf8(problem.text), utf8(problem.last))
                .arg(problem.count);
        case Kind::MarkInside:
            return tr("行中有字节顺序标记（文件中间的编码标记）");
        case Kind::Undecodable:
            return tr("有不能按文件编码读出的字节");
        case Kind::OtherEncoding:
            return tr("这一行是%1编码，与文件其余部分不同").arg(utf8(problem.text));
    }
    return {};
}
