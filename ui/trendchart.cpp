#include "trendchart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "messageboxes.h"
#include "tally.h"
#include "tallyshape.h"
#include "trendline.h"

namespace {

const QColor kLineBlue(0, 102, 204);
const QColor kHitOrange(255, 140, 0);
const QColor kLongestRed(204, 51, 51);
const QColor kAverageGreen(51, 153, 51);

QString figure(double value) { return QString::number(value, 'f', 2); }

// The smallest of 1, 2 or 5 times a power of ten, 1 at least, that reaches `wanted`.
double niceStep(double wanted) {
    const double base = std::max(1.0, std::pow(10.0, std::floor(std::log10(wanted))));
    for (const double nice : {1.0, 2.0, 5.0})
        if (base * nice >= wanted) return base * nice;
    return 10 * base;
}

// Whole-number ticks from 0 to above `top`, about five of them; a little room below 0,
// so that the hit markers on the 0 line show whole.
void setMissRange(QValueAxis* axis, int top) {
    top = std::max(top, 1);
    const double step = niceStep(top / 5.0);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(-top * 0.04, std::ceil((top + 1) / step) * step);
}

// The wheel zooms about the pointer, a drag with the left button pans.
class TrendView : public QChartView {
public:
    TrendView(QChart* chart, TrendChart* owner) : QChartView(chart), owner_(owner) {
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const double notches = event->angleDelta().y() / 120.0;
        if (notches == 0) return;
        reportErrors(owner_, [&] {
            owner_->zoom(std::pow(0.8, notches), chart()->mapToValue(event->position()).x());
        });
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QChartView::mousePressEvent(event);
        dragX_ = event->position().x();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || !dragX_)
            return QChartView::mouseMoveEvent(event);
        const double width = std::max(chart()->plotArea().width(), 1.0);
        const auto [from, to] = owner_->shownRange();
        reportErrors(owner_,
                     [&] { owner_->pan((*dragX_ - event->position().x()) * (to - from) / width); });
        dragX_ = event->position().x();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QChartView::mouseReleaseEvent(event);
        dragX_.reset();
        setCursor(Qt::OpenHandCursor);
        event->accept();
    }

private:
    TrendChart* owner_;
    std::optional<double> dragX_;
};

QLineSeries* referenceLine(const char* name, const QColor& colour) {
    auto* line = new QLineSeries;
    line->setObjectName(QLatin1String(name));
    QPen pen(colour);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    line->setPen(pen);
    return line;
}

}  // namespace

ChartWindow::ChartWindow(const QString& baseName, QWidget* parent)
    : QWidget(parent, Qt::Window), baseName_(baseName) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 480);
}

QChart* ChartWindow::chart() const { return view_->chart(); }

void ChartWindow::setChartView(QChartView* view) {
    view_ = view;
    view_->setObjectName(QStringLiteral("chartView"));
    auto* save = new QPushButton(tr("保存图片"), this);
    save->setObjectName(QStringLiteral("savePng"));
    connect(save, &QPushButton::clicked, this,
            [this] { reportErrors(this, [this] { savePngAs(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
}

bool ChartWindow::savePng(const QString& path) {
    if (view_->grab().save(path, "PNG")) return true;
    showErrorReport(this, tr("无法将图片保存为“%1”。").arg(path));
    return false;
}

void ChartWindow::savePngAs() {
    QFileDialog dialog(this, tr("保存图片"), QDir::home().filePath(baseName_ + ".png"),
                       tr("PNG 图片(*.png)"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    savePng(dialog.selectedFiles().first());
}

TrendChart::TrendChart(const ravelo::Ttally& tally, const ravelo::GroupStats& stats,
                       QWidget* parent)
    : ChartWindow(tr("走势图-%1").arg(QString::fromStdString(stats.numbers)), parent),
      tally_(tally),
      group_(QString::fromStdString(stats.numbers)),
      stats_(stats) {
    setObjectName(QStringLiteral("TrendChart"));
    setWindowTitle(tr("走势图 %1").arg(group_));

    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);

    line_ = new QLineSeries;
    line_->setObjectName(QStringLiteral("misses"));
    line_->setName(tr("遗漏"));
    // Bevel joins: round ones cost a curve per point of a dense line.
    line_->setPen(QPen(kLineBlue, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    hits_ = new QScatterSeries;
    hits_->setObjectName(QStringLiteral("hits"));
    hits_->setName(tr("出现"));
    hits_->setColor(kHitOrange);
    hits_->setBorderColor(kHitOrange);
    hits_->setMarkerSize(kMarkerSize);
    longest_ = referenceLine("longest", kLongestRed);
    average_ = referenceLine("average", kAverageGreen);

    xAxis_ = new QCategoryAxis;
    xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis_->setTitleText(tr("期号"));
    yAxis_ = new QValueAxis;
    yAxis_->setLabelFormat(QStringLiteral("%d"));
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    for (QXYSeries* series :
         {static_cast<QXYSeries*>(line_), static_cast<QXYSeries*>(hits_),
          static_cast<QXYSeries*>(longest_), static_cast<QXYSeries*>(average_)}) {
        chart_->addSeries(series);
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
    }

    setChartView(new TrendView(chart_, this));
    auto* hint = new QLabel(tr("滚轮缩放，拖动平移"), this);
    static_cast<QBoxLayout*>(layout()->itemAt(1)->layout())->insertWidget(0, hint);
    // Laid out while the window is: a box waits until that is over.
    connect(chart_, &QChart::plotAreaChanged, this,
            [this] { reportErrorsLater(this, [this] { redraw(); }); });

    loadSeries();
    const double end = stats_.draws + 0.5;
    showRange(end - kFirstShown, end);
}

TrendChart::~TrendChart() = default;

void TrendChart::loadSeries() {
    history_.reset();
    chart_->setTitle(tr("%1 走势图").arg(group_));
    const double first = 0.5, last = stats_.draws + 0.5;
    longest_->setName(tr("最大遗漏 %1").arg(stats_.longestMiss));
    longest_->replace(
        QList<QPointF>{{first, double(stats_.longestMiss)}, {last, double(stats_.longestMiss)}});
    if (stats_.averageMiss) {
        average_->setName(tr("平均遗漏 %1").arg(figure(*stats_.averageMiss)));
        average_->replace(
            QList<QPointF>{{first, *stats_.averageMiss}, {last, *stats_.averageMiss}});
    } else {
        average_->setName(tr("平均遗漏 -"));
        average_->clear();
    }
    setMissRange(yAxis_, stats_.longestMiss);
}

void TrendChart::follow(const std::optional<ravelo::GroupStats>& stats) {
    if (!stats) {
        close();
        return;
    }
    const bool atEnd = to_ >= stats_.draws;
    const double span = to_ - from_;
    stats_ = *stats;
    loadSeries();
    // A view of the newest draws stays on the newest draws.
    if (atEnd)
        showRange(stats_.draws + 0.5 - span, stats_.draws + 0.5);
    else
        showRange(from_, to_);
}

std::pair<double, double> TrendChart::shownRange() const { return {from_, to_}; }

void TrendChart::showRange(double from, double to) {
    const double first = 0.5, last = std::max(stats_.draws, 1) + 0.5;
    const double whole = last - first;
    const double span = std::clamp(to - from, std::min(10.0, whole), whole);
    from = std::clamp(from, first, last - span);
    from_ = from;
    to_ = from + span;
    xAxis_->setRange(from_, to_);
    redraw();
}

void TrendChart::zoom(double factor, double aboutX) {
    aboutX = std::clamp(aboutX, from_, to_);
    showRange(aboutX - (aboutX - from_) * factor, aboutX + (to_ - aboutX) * factor);
}

void TrendChart::pan(double draws) { showRange(from_ + draws, to_ + draws); }

void TrendChart::redraw() {
    const int width = static_cast<int>(chart_->plotArea().width());
    if (width < 1) return;  // not laid out yet: plotAreaChanged comes back here
    // A bucket of two pixel columns gives its lowest and highest point: one point a
    // pixel column, which a line 1.5 pixels wide draws as densely as it can be seen.
    const int columns = std::max(1, width / 2);
    // One draw beyond each edge, so that the line runs on out of view.
    const long long first = std::max(static_cast<long long>(std::floor(from_)) - 2, 0LL);
    const long long last =
        std::min(static_cast<long long>(std::ceil(to_)) + 1, static_cast<long long>(stats_.draws));
    std::vector<ravelo::TrendPoint> points;
    if (!history_ && last - first <= kDirectDraws) {
        // A short range, read straight from the table: so opening costs the same at any
        // length of history.
        std::vector<int> shown = ravelo::missCounts(tally_, stats_.column,
                                                    ravelo::shape::drawRow(static_cast<int>(first)),
                                                    ravelo::shape::drawRow(static_cast<int>(last)));
        points = ravelo::TrendLine(std::move(shown)).reduce(0, last - first, columns);
        for (ravelo::TrendPoint& p : points) p.index += static_cast<int>(first);
    } else {
        if (!history_) {
            history_ = std::make_unique<ravelo::TrendLine>(
                ravelo::missCounts(tally_, stats_.column, stats_.draws));
        }
        points = history_->reduce(first, last, columns);
    }
    QList<QPointF> line, hits;
    line.reserve(static_cast<qsizetype>(points.size()));
    const double pixelsPerDraw = width / std::max(to_ - from_, 1.0);
    const double markerGap = kMarkerSize / pixelsPerDraw;
    double lastMarker = -1e300;
    for (const ravelo::TrendPoint& p : points) {
        const double x = ravelo::shape::drawRow(p.index);
        line.append(QPointF(x, p.value));
        if (p.value == 0 && x - lastMarker >= markerGap) {
            hits.append(QPointF(x, 0));
            lastMarker = x;
        }
    }
    line_->replace(line);
    hits_->replace(hits);
    labelIssues(from_, to_);
}

// Issue labels at round row numbers, about one per 100 pixels.
void TrendChart::labelIssues(double from, double to) {
    for (const QString& label : xAxis_->categoriesLabels()) xAxis_->remove(label);
    const int columns = std::max(1, static_cast<int>(chart_->plotArea().width()));
    const double step = niceStep(std::max(1.0, (to - from) / std::max(1, columns / 100)));
    xAxis_->setStartValue(from);
    QStringList seen;
    for (double x = std::ceil(from / step) * step; x <= to; x += step) {
        const int row = static_cast<int>(x);
        if (row < ravelo::shape::kFirstDrawRow || row > ravelo::shape::lastDrawRow(stats_.draws))
            continue;
        QString issue = QString::fromStdString(tally_.cell(ravelo::shape::kIssueCol, row));
        if (issue.isEmpty() || seen.contains(issue)) continue;  // labels must differ
        seen << issue;
        xAxis_->append(issue, row);
    }
}

CurrentMissChart::CurrentMissChart(const std::vector<ravelo::GroupStats>& stats, QWidget* parent)
    : ChartWindow(tr("当前遗漏图"), parent) {
    setObjectName(QStringLiteral("CurrentMissChart"));
    setWindowTitle(tr("当前遗漏图"));
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setTitle(tr("当前遗漏图"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    setChartView(new QChartView(chart_));
    connect(chart_, &QChart::plotAreaChanged, this, &CurrentMissChart::fitLabels);
    follow(stats);
}

void CurrentMissChart::follow(const std::vector<ravelo::GroupStats>& stats) {
    if (stats.empty()) {
        close();
        return;
    }
    QStringList groups;
    for (const ravelo::GroupStats& s : stats) groups << QString::fromStdString(s.numbers);
    // The same groups: their bars take the new figures in place, which spares the chart
    // building its series, axes and labels again after every reload.
    if (bars_ && groups_ && groups_->categories() == groups && bars_->count() == 2) {
        QBarSet* current = bars_->barSets().at(0);
        QBarSet* longest = bars_->barSets().at(1);
        int top = 1;
        for (int i = 0; i < static_cast<int>(stats.size()); ++i) {
            if (current->at(i) != stats[i].currentMiss) current->replace(i, stats[i].currentMiss);
            if (longest->at(i) != stats[i].longestMiss) longest->replace(i, stats[i].longestMiss);
            top = std::max(top, stats[i].longestMiss);
        }
        for (QAbstractAxis* axis : chart_->axes(Qt::Vertical))
            if (auto* y = qobject_cast<QValueAxis*>(axis)) setMissRange(y, top);
        fitLabels();  // the figures may have grown wider
        return;
    }
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    auto* current = new QBarSet(tr("当前遗漏"));
    current->setColor(kLineBlue);
    current->setLabelColor(Qt::black);
    auto* longest = new QBarSet(tr("最大遗漏"));
    longest->setColor(kLongestRed);
    longest->setLabelColor(Qt::black);
    int top = 1;
    for (const ravelo::GroupStats& s : stats) {
        *current << s.currentMiss;
        *longest << s.longestMiss;
        top = std::max(top, s.longestMiss);
    }
    auto* bars = new QBarSeries;
    bars->setObjectName(QStringLiteral("bars"));
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->append(current);
    bars->append(longest);
    chart_->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(groups);
    x->setTruncateLabels(false);
    auto* y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    setMissRange(y, top);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    bars_ = bars;
    groups_ = x;
    // Never so narrow that an upright label would not fit its column.
    int narrowest = static_cast<int>(groups.size()) * kMinColumn + kAroundPlot;
    if (const QScreen* shown = screen())
        narrowest = std::min(narrowest, shown->availableSize().width());
    setMinimumWidth(narrowest);
    fitLabels();
}

// A group's label stands upright in its column when it is wider than that, in a smaller
// font when even that is too wide; the bars' figures stand upright too where they do not
// fit across, and go where they would overlap (the axis tells the values then). Qt's own
// slanted labels run over the plot's ends and are dropped there.
void CurrentMissChart::fitLabels() {
    if (!bars_ || !groups_ || groups_->count() == 0) return;
    const double width =
        chart_->plotArea().width() > 0 ? chart_->plotArea().width() : chart_->size().width() * 0.85;
    const double column = width / groups_->count();

    QFont font = groups_->labelsFont();
    font.setPixelSize(kLabelPixels);
    int widest = 0;
    for (const QString& group : groups_->categories())
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(group));
    int angle = 0;
    if (widest + 6 > column) {
        angle = -90;
        // Upright, a label takes its height across: smaller until it fits.
        while (font.pixelSize() > 6 && QFontMetrics(font).height() + kLabelRoom > column)
            font.setPixelSize(font.pixelSize() - 1);
    }
    if (groups_->labelsAngle() != angle) groups_->setLabelsAngle(angle);
    if (groups_->labelsFont() != font) groups_->setLabelsFont(font);

    // Each group's two bars share the middle half of its column.
    const double apart = column * bars_->barWidth() / bars_->count();
    QFont figures = bars_->barSets().first()->labelFont();
    figures.setPixelSize(kLabelPixels);
    int widestFigure = 0;
    for (const QBarSet* set : bars_->barSets())
        for (int i = 0; i < set->count(); ++i)
            widestFigure = std::max(
                widestFigure, QFontMetrics(figures).horizontalAdvance(QString::number(set->at(i))));
    const bool across = widestFigure + 4 <= apart;
    const bool upright = !across && QFontMetrics(figures).height() + 2 <= apart;
    if (bars_->isLabelsVisible() != (across || upright)) bars_->setLabelsVisible(across || upright);
    if (bars_->labelsAngle() != (upright ? -90 : 0)) bars_->setLabelsAngle(upright ? -90 : 0);
    for (QBarSet* set : bars_->barSets())
        if (set->labelFont() != figures) set->setLabelFont(figures);
}
