#include "pastepreview.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "drawentry.h"
#include "drawtexts.h"

namespace {

QTableWidget* makeTable(const char* name, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void addRow(QTableWidget* table, const QStringList& cells) {
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

PastePreview::PastePreview(const ravelo::PastePlan& plan, const QString& fileName, int x,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PastePreview"));
    setWindowTitle(tr("粘贴开奖"));
    auto* layout = new QVBoxLayout(this);

    const int adding = static_cast<int>(plan.draws.size());
    auto* summary = new QLabel(
        adding == 0
            ? tr("剪贴板中没有可以加入 %1 的开奖。").arg(fileName)
            : tr("将把 %n 期加到 %1 的最前面（最新的在前）：", nullptr, adding).arg(fileName),
        this);
    summary->setObjectName(QStringLiteral("summary"));
    layout->addWidget(summary);
    QTableWidget* draws = makeTable("draws", {tr("序数"), tr("号码")}, this);
    for (const ravelo::Draw& draw : plan.draws)
        addRow(draws, {QString::fromStdString(draw.issue), QString::fromStdString(draw.number)});
    draws->setVisible(adding > 0);
    layout->addWidget(draws, 2);

    if (!plan.refused.empty()) {
        auto* left = new QLabel(
            tr("未加入的 %n 行：", nullptr, static_cast<int>(plan.refused.size())), this);
        left->setObjectName(QStringLiteral("refusedSummary"));
        layout->addWidget(left);
        QTableWidget* refused = makeTable("refused", {tr("行"), tr("内容"), tr("原因")}, this);
        for (const ravelo::DrawRefusal& refusal : plan.refused)
            addRow(refused, {QString::number(refusal.line), QString::fromStdString(refusal.text),
                             DrawTexts::refusal(refusal, x)});
        refused->resizeColumnsToContents();
        layout->addWidget(refused, 1);
    }
    if (plan.passedOver > 0) {
        auto* passed = new QLabel(
            tr("另有 %n 行空行或标题行，已略过。", nullptr, static_cast<int>(plan.passedOver)),
            this);
        passed->setObjectName(QStringLiteral("passedOver"));
        layout->addWidget(passed);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(adding > 0);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 440);
}
