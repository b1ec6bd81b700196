#include "drawcheckpanel.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

DrawCheckPanel::DrawCheckPanel(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("DrawCheckPanel"));
    setWindowTitle(tr("数据检查"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("entries"));
    layout->addWidget(list_, 1);
    auto choose = [this](QListWidgetItem* item) {
        if (item) emit lineChosen(item->data(Qt::UserRole).toInt());
    };
    connect(list_, &QListWidget::itemClicked, this, choose);
    connect(list_, &QListWidget::itemActivated, this, choose);
    resize(560, 360);
}

void DrawCheckPanel::setEntries(const QString& summary, const std::vector<Entry>& entries) {
    summary_->setText(summary);
    list_->clear();
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text, list_);
        item->setData(Qt::UserRole, entry.line);
        if (entry.note) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
}
