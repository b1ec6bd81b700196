#include "draweditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "drawcheck.h"
#include "drawcheckpanel.h"
#include "drawtexts.h"
#include "intconv.h"
#include "messageboxes.h"
#include "pastepreview.h"
#include "tally.h"
#include "tallyshape.h"

namespace shape = ravelo::shape;

namespace {

QPushButton* makeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    // As wide as its text needs, not the style's wider default: the bar shares the bottom
    // band with the caption and the clock at the window's least width.
    button->setFixedSize(button->fontMetrics().horizontalAdvance(text) + 16, 22);
    return button;
}

QLineEdit* makeEntry(const char* name, int width, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedSize(width, 22);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

}  // namespace

DrawEditor::DrawEditor(ravelo::Env& env, const ravelo::Ttally& tally, QWidget* window,
                       std::function<void()> reload)
    : QObject(window), env_(env), tally_(tally), window_(window), reload_(std::move(reload)) {
    bar_ = new QWidget(window);
    bar_->setObjectName(QStringLiteral("DrawBar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // No caption of their own: the band has room for the bar beside the caption and the
    // clock only without one; the fields say what they take when empty and on hover.
    issue_ = makeEntry("DrawIssue", 64, 7, bar_);
    issue_->setPlaceholderText(tr("期号"));
    issue_->setToolTip(tr("新开奖的期号，7位"));
    number_ = makeEntry("DrawNumber", 36, 2, bar_);
    number_->setPlaceholderText(tr("号码"));
    number_->setToolTip(tr("新开奖的号码，01到X"));
    add_ = makeButton("DrawAdd", tr("添加"), bar_);
    paste_ = makeButton("DrawPaste", tr("粘贴开奖"), bar_);
    paste_->setToolTip(tr("从剪贴板加入开奖（网页、表格复制的行），也可在表格中按 Ctrl+V"));
    undoButton_ = makeButton("DrawUndo", tr("撤销"), bar_);
    undoButton_->setToolTip(tr("撤销上一次添加或粘贴"));
    undoButton_->setEnabled(false);
    check_ = makeButton("DrawCheck", tr("数据检查"), bar_);
    check_->setToolTip(tr("列出数据文件中不能按原意统计的行"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{issue_, number_, add_, paste_, undoButton_, check_})
        row->addWidget(widget, 0, Qt::AlignVCenter);

    connect(issue_, &QLineEdit::returnPressed, this, &DrawEditor::add);
    connect(number_, &QLineEdit::returnPressed, this, &DrawEditor::add);
    connect(add_, &QPushButton::clicked, this, &DrawEditor::add);
    connect(paste_, &QPushButton::clicked, this, &DrawEditor::paste);
    connect(undoButton_, &QPushButton::clicked, this, &DrawEditor::undo);
    connect(check_, &QPushButton::clicked, this, &DrawEditor::check);
}

void DrawEditor::pasteOn(QWidget* widget) {
    auto* shortcut = new QShortcut(QKeySequence::Paste, widget);
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, &DrawEditor::paste);
}

void DrawEditor::shown(const ravelo::CycleResult& result, const std::string& xText) {
    file_ = result.drawFile;
    const std::optional<int> x = ravelo::tryStrToInt(xText);
    x_ = x && *x >= 1 && *x <= 99 ? *x : 0;
    stamp_ = result.stamp;
    draws_ = result.draws.value_or(0);
    std::optional<std::string> next;
    if (draws_ > 0)
        next = ravelo::issueAfter(tally_.cell(shape::kIssueCol, shape::lastDrawRow(draws_)));
    if (!issue_->isModified() || issue_->text().isEmpty())
        issue_->setText(next ? QString::fromStdString(*next) : QString());
    // The check follows the rows; a cycle that kept them (every resize) costs it nothing.
    if (panel_ && panel_->isVisible() && result.reloaded && !file_.empty()) {
        reportErrors(window_, [&] { refreshCheck(ravelo::DrawFileImage::read(env_, file_)); });
    }
}

QString DrawEditor::fileName() const { return QString::fromStdString(file_.filename().u8string()); }

void DrawEditor::refuse(const QString& text) {
    QMessageBox box(QMessageBox::Warning, tr("错误"), text, QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DrawEditor::stale() {
    reload_();
    refuse(
        tr("%1 "
           "在读取之后已被其他程序改动，这次没有写入。表格已按文件的新内容重新载入，请核对后再试。")
            .arg(fileName()));
}

std::optional<ravelo::DrawFileImage> DrawEditor::readShown() {
    if (file_.empty() || x_ == 0) {
        refuse(tr("请先按“确定”打开一个号码个数有效的数据文件。"));
        return std::nullopt;
    }
    ravelo::DrawFileImage file = ravelo::DrawFileImage::read(env_, file_);
    if (file.stamp() != stamp_) {
        stale();
        return std::nullopt;
    }
    return file;
}

void DrawEditor::written(const ravelo::DrawWrite& write) {
    switch (write.outcome) {
        case ravelo::WriteOutcome::Written:
            undo_ = write.undo;
            undoButton_->setEnabled(true);
            number_->clear();
            issue_->setModified(false);
            reload_();
            break;
        case ravelo::WriteOutcome::Stale:
            stale();
            break;
        case ravelo::WriteOutcome::Refused:
            refuse(tr("无法写入 %1，文件保持原样。").arg(QString::fromStdString(file_.u8string())));
            break;
    }
}

void DrawEditor::add() {
    reportErrors(window_, [this] {
        const std::optional<ravelo::DrawFileImage> file = readShown();
        if (!file) return;
        const ravelo::EntryCheck entry = ravelo::checkTypedDraw(*file, issue_->text().toStdString(),
                                                                number_->text().toStdString(), x_);
        if (entry.refusal) {
            refuse(
                tr("不能添加“%1 %2”：%3。")
                    .arg(issue_->text(), number_->text(), DrawTexts::refusal(*entry.refusal, x_)));
            return;
        }
        written(ravelo::writeDrawsOnTop(env_, file_, *file, {*entry.draw}));
    });
}

void DrawEditor::paste() {
    reportErrors(window_, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        if (text.trimmed().isEmpty()) {
            refuse(tr("剪贴板中没有文字。请先在网页或表格中复制开奖行。"));
            return;
        }
        const std::optional<ravelo::DrawFileImage> file = readShown();
        if (!file) return;
        const ravelo::PastePlan plan = ravelo::planPaste(*file, text.toStdString(), x_);
        PastePreview preview(plan, fileName(), x_, window_);
        if (preview.exec() != QDialog::Accepted || plan.draws.empty()) return;
        // The preview may have stood open while another program saved the file.
        written(ravelo::writeDrawsOnTop(env_, file_, *file, plan.draws));
    });
}

void DrawEditor::undo() {
    if (!undo_) return;
    reportErrors(window_, [this] {
        const QString name = QString::fromStdString(undo_->file.filename().u8string());
        const ravelo::WriteOutcome outcome = ravelo::undoWrite(env_, *undo_);
        if (outcome == ravelo::WriteOutcome::Refused) {
            refuse(tr("无法写入 %1，文件保持原样。")
                       .arg(QString::fromStdString(undo_->file.u8string())));
            return;
        }
        undo_.reset();
        undoButton_->setEnabled(false);
        reload_();
        if (outcome == ravelo::WriteOutcome::Stale)
            refuse(tr("%1 在上次添加之后已被改动，不能撤销；文件保持现在的内容。").arg(name));
    });
}

void DrawEditor::check() {
    reportErrors(window_, [this] {
        if (file_.empty() || x_ == 0) {
            refuse(tr("请先按“确定”打开一个号码个数有效的数据文件。"));
            return;
        }
        ravelo::DrawFileImage file = ravelo::DrawFileImage::read(env_, file_);
        if (file.stamp() != stamp_) {
            // The rows must be the lines the check names.
            reload_();
            file = ravelo::DrawFileImage::read(env_, file_);
        }
        const bool first = !panel_;
        if (first) {
            panel_ = new DrawCheckPanel(window_);
            connect(panel_, &DrawCheckPanel::lineChosen, this, [this](int line) {
                // Line 1 is the newest draw, the last draw row.
                if (line >= 1 && line <= draws_) emit rowChosen(shape::drawRow(draws_ - line));
            });
        }
        refreshCheck(file);
        // Beside the table's right edge, so that the rows it selects stay in view.
        if (first) {
            const QRect main = window_->geometry();
            panel_->move(std::max(main.left(), main.right() - panel_->width() - 24),
                         main.top() + 60);
        }
        panel_->show();
        panel_->raise();
        panel_->activateWindow();
    });
}

void DrawEditor::refreshCheck(const ravelo::DrawFileImage& file) {
    const std::vector<ravelo::CheckEntry> entries = ravelo::checkDrawFile(file, x_);
    std::vector<DrawCheckPanel::Entry> shown;
    shown.reserve(entries.size());
    int lines = 0, notes = 0;
    for (const ravelo::CheckEntry& entry : entries) {
        QStringList why;
        for (const ravelo::LineProblem& problem : entry.problems)
            why << DrawTexts::problem(problem, x_);
        const QString line = QString::fromStdString(std::string(file.lines()[entry.line - 1]));
        const QString text = entry.note ? tr("第%1行 “%2”（提示）：%3") : tr("第%1行 “%2”：%3");
        shown.push_back({static_cast<int>(entry.line), entry.note,
                         text.arg(entry.line).arg(line, why.join(tr("；")))});
        (entry.note ? notes : lines) += 1;
    }
    const int total = static_cast<int>(file.lines().size());
    QString summary;
    if (entries.empty()) {
        summary = tr("%1 共 %n 行，每一行都能按原意统计。", nullptr, total).arg(fileName());
    } else {
        // Each count its own text, so that each takes its language's number form.
        summary =
            tr("%1 共 %2：%3不能按原意统计，%4。点一条可在表格中选中那一行。")
                .arg(fileName(), tr("%n 行", "lines of the draw file", total),
                     tr("%n 行", "lines of the draw file", lines), tr("%n 条提示", nullptr, notes));
    }
    panel_->setWindowTitle(tr("数据检查 - %1").arg(fileName()));
    panel_->setEntries(summary, shown);
}
