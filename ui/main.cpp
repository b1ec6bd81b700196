#include "main.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "centring.h"
#include "cycle.h"
#include "draweditor.h"
#include "drawfile.h"
#include "drawfilewatcher.h"
#include "editor.h"
#include "groupcharts.h"
#include "hlp.h"
#include "qtpath.h"
#include "rapidfirebutton.h"
#include "settings.h"
#include "tallygrid.h"
#include "tallyshape.h"
#include "uifont.h"
#include "uipalette.h"

// The button pictures live in this static library; they must be registered by hand.
static void initResources() { Q_INIT_RESOURCE(ui); }

namespace {

constexpr int kMinClientWidth = 750;
constexpr int kMinClientHeight = 380;
// How long the first cycle of a window shown maximized waits for the window manager's
// size; each size that comes meanwhile starts the wait again.
constexpr int kMaximizeWaitMs = 100;

// The table's own colours, the same on every desktop theme. Misses are pale silver and
// hits white on a bright blue by design, below the contrast the other texts keep.
const QColor kWhite(255, 255, 255);
const QColor kHeaderBlue(0, 102, 204);
const QColor kSkyBlue(166, 202, 240);
const QColor kStripeBlue(215, 228, 242);
const QColor kHitBlue(51, 153, 255);
const QColor kSilver(192, 192, 192);
const QColor kBlue(0, 0, 255);

// A parameter field: no border but a flat line along the bottom; entering it leaves its
// text unselected. Painted by hand: a style sheet would cost start-up time.
class ParameterEdit : public QLineEdit {
public:
    explicit ParameterEdit(QWidget* parent) : QLineEdit(parent) { setFrame(false); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
    }
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

// The default button: the style marks it as default whether focused or not, so the focus
// gets a frame of its own.
class DefaultButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        QStyleOptionButton button;
        initStyleOption(&button);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // A click gives the focus too; it shows then as well.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
        focus.backgroundColor = palette().color(QPalette::Button);
        QStylePainter painter(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
};

QFrame* makePanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// The two images of a button's strip, normal on the left, disabled on the right.
QIcon stripIcon(const QString& resource) {
    const QPixmap strip(resource);
    const int side = strip.height();
    QIcon icon;
    icon.addPixmap(strip.copy(0, 0, side, side), QIcon::Normal);
    icon.addPixmap(strip.copy(side, 0, side, side), QIcon::Disabled);
    return icon;
}

QToolButton* makeImageButton(const char* name, const QString& hint, const QString& strip,
                             const QRect& geometry, QWidget* parent) {
    auto* button = new RapidFireButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setIcon(stripIcon(strip));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // Held down: a click after 400 ms, then one every 100 ms.
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    return button;
}

QLineEdit* makeField(const char* name, const QString& label, int spacing, const QRect& geometry,
                     QWidget* parent) {
    auto* edit = new ParameterEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setAlignment(Qt::AlignCenter);
    // Chinese input would bypass the key filter.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);

    auto* caption = new QLabel(label, parent);
    caption->setObjectName(QLatin1String(name) + QStringLiteral("_EditLabel"));
    caption->setBuddy(edit);
    caption->adjustSize();
    caption->move(geometry.left() - spacing - caption->width(),
                  geometry.top() + (geometry.height() - caption->height()) / 2);
    return edit;
}

QRadioButton* makeRadio(const char* name, const QString& text, const QRect& geometry,
                        QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

Tmain_::Tmain_(ravelo::Env& env, std::filesystem::path dataFolder, QWidget* parent)
    : QWidget(parent), env_(env), dataFolder_(std::move(dataFolder)) {
    initResources();
    setObjectName(QStringLiteral("main_"));
    setWindowTitle(QStringLiteral("Ravelo"));
    setFont(uiFont(13));
    // The table's colours are its own; the window around it keeps to the same white.
    setPalette(uiPalette());
    setAutoFillBackground(true);
    setMinimumSize(kMinClientWidth, kMinClientHeight);

    createControls();
    // The table follows its draw file when the file is edited outside.
    drawFile_ = new DrawFileWatcher(env_, this);
    connect(drawFile_, &DrawFileWatcher::changed, this, &Tmain_::drawFileChanged);

    // Centred on the desktop when restored.
    resize(kMinClientWidth, kMinClientHeight);
    keepFrameCentred(*this);
    // Boxes, dialogs and charts come up over the window.
    centreWindowsOn(*this);

    reportErrors(this, [this] { FormCreate(); });
    Timer1->start();
}

Tmain_::~Tmain_() { FormDestroy(); }

void Tmain_::createControls() {
    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);

    RzPanel1 = makePanel("RzPanel1", this);
    RzPanel1->setFixedHeight(50);
    bands->addWidget(RzPanel1);
    RzPanel2 = makePanel("RzPanel2", this);
    bands->addWidget(RzPanel2, 1);

    btn_open = makeImageButton("btn_open", tr("打开"), QStringLiteral(":/images/btn_open.xpm"),
                               {12, 14, 23, 22}, RzPanel1);
    btn_help = makeImageButton("btn_help", tr("帮助"), QStringLiteral(":/images/btn_help.xpm"),
                               {41, 14, 23, 22}, RzPanel1);
    LabeledEdit1 = makeField("LabeledEdit1", tr("X="), 3, {180, 14, 26, 22}, RzPanel1);
    LabeledEdit2 = makeField("LabeledEdit2", tr("模式="), 3, {275, 14, 26, 22}, RzPanel1);
    LabeledEdit3 = makeField("LabeledEdit3", tr("×"), 10, {330, 14, 26, 22}, RzPanel1);
    RButton1 = makeRadio("RButton1", tr("顺序"), {376, 16, 49, 18}, RzPanel1);
    RButton2 = makeRadio("RButton2", tr("间隔"), {439, 16, 49, 18}, RzPanel1);
    auto* order = new QButtonGroup(this);
    order->addButton(RButton1);
    order->addButton(RButton2);
    Button1 = new DefaultButton(tr("确定"), RzPanel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(510, 13, 60, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    // The window's default button: Enter in a field confirms, as in a dialog.
    Button1->setDefault(true);

    auto* lower = new QVBoxLayout(RzPanel2);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    RzStringGrid1 = new TallyGrid(tally_, RzPanel2);
    RzStringGrid1->setObjectName(QStringLiteral("RzStringGrid1"));
    RzStringGrid1->setCellPainter([this](QPainter& painter, const QRect& rect, int col, int row) {
        RzStringGrid1DrawCell(painter, rect, col, row);
    });
    lower->addWidget(RzStringGrid1, 1);
    charts_ = new GroupCharts(tally_, RzStringGrid1, this, env_.usableProcessors());
    RzPanel3 = makePanel("RzPanel3", RzPanel2);
    RzPanel3->setFixedHeight(30);
    lower->addWidget(RzPanel3);

    Label1 = new QLabel(tr("Ravelo 号码分组统计"), RzPanel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label2 = new QLabel(RzPanel3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Label2 keeps 14 pixels to the right edge and grows to the left.
    auto* status = new QHBoxLayout(RzPanel3);
    status->setContentsMargins(12, 7, 14, 0);
    status->setSpacing(0);
    status->addWidget(Label1, 0, Qt::AlignTop);
    // Adding draws and the check of the draw file, between the caption and the clock.
    drawEditor_ = new DrawEditor(env_, tally_, this, [this] { Button1Click(); });
    drawEditor_->pasteOn(RzStringGrid1);
    connect(drawEditor_, &DrawEditor::rowChosen, this, &Tmain_::selectDrawRow);
    status->addSpacing(16);
    status->addWidget(drawEditor_->bar(), 0, Qt::AlignVCenter);
    status->addStretch(1);
    status->addWidget(Label2, 0, Qt::AlignTop);

    resizeCycle_ = new QTimer(this);
    resizeCycle_->setSingleShot(true);
    connect(resizeCycle_, &QTimer::timeout, this, &Tmain_::FormResize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    setTabOrder(LabeledEdit1, Button1);
    setTabOrder(Button1, LabeledEdit2);
    setTabOrder(LabeledEdit2, LabeledEdit3);
    setTabOrder(LabeledEdit3, RButton1);
    setTabOrder(RButton1, RButton2);
    setTabOrder(RButton2, RzStringGrid1);

    for (QLineEdit* field : {LabeledEdit1, LabeledEdit2, LabeledEdit3}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &Tmain_::LabeledEdit1Change);
        connect(field, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    }
    connect(Button1, &QPushButton::clicked, this, &Tmain_::Button1Click);
    connect(btn_open, &QToolButton::clicked, this, &Tmain_::btn_openClick);
    connect(btn_help, &QToolButton::clicked, this,
            [this] { reportErrors(this, [this] { btn_helpClick(); }); });
    // Every second: one box for a clock that cannot be shown, not one a tick.
    connect(Timer1, &QTimer::timeout, this,
            [this] { reportErrorsLater(this, [this] { Timer1Timer(); }); });
}

void Tmain_::FormCreate() {
    ravelo::setUpFixedColumns(tally_);
    settings_ = std::make_unique<ravelo::Settings>(env_, ravelo::settingsFile(dataFolder_));
    const ravelo::CycleInput fields = settings_->parameters();
    LabeledEdit1->setText(QString::fromStdString(fields.xText));
    LabeledEdit2->setText(QString::fromStdString(fields.aText));
    LabeledEdit3->setText(QString::fromStdString(fields.bText));
    const bool sequential = fields.order == ravelo::Order::Sequential;
    RButton1->setChecked(sequential);
    RButton2->setChecked(!sequential);
    if (settings_->readProblem()) {
        // Once the loop runs, so that the box comes over the window.
        const QString text =
            tr("%1\n\n输入框显示的是默认值。在您按下“确定”之前，set.ini 保持原样。")
                .arg(errorText(*settings_->readProblem()));
        QTimer::singleShot(0, this, [this, text] { showErrorReport(this, text); });
    }
}

void Tmain_::FormDestroy() {
    // The grid and the charts read the table while they live, so they go before the table.
    delete charts_;
    charts_ = nullptr;
    delete RzStringGrid1;
    RzStringGrid1 = nullptr;
    settings_.reset();
}

void Tmain_::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes from the window system come in bursts while an edge is dragged, and a window
    // shown maximized gets its size from the window manager after the first showing: the
    // cycle runs once the burst is over, at the last size. A size the program sets is
    // laid out at once.
    const bool awaitingMaximized = !cycledOnce_ && windowState().testFlag(Qt::WindowMaximized);
    if (event->spontaneous() || awaitingMaximized) {
        // Until the window manager has sent a size, wait for it a little.
        resizeCycle_->start(event->spontaneous() ? 0 : kMaximizeWaitMs);
        return;
    }
    resizeCycle_->stop();
    FormResize();
}

void Tmain_::FormResize() {
    const QSize before = size();
    if (before.width() < kMinClientWidth || before.height() < kMinClientHeight) {
        resize(before.expandedTo(QSize(kMinClientWidth, kMinClientHeight)));
        if (size() != before) return;  // the corrected size comes back through here
    }
    const QScopedValueRollback<bool> automatic(automatic_, true);
    Button1->click();
}

void Tmain_::Button1Click() {
    // A press of the user's own confirms the fields, whatever set.ini could be read.
    if (!automatic_ && settings_) settings_->confirmedByUser();
    if (cycleRunning_) {
        cycleAgain_ = true;
        againLoudly_ = againLoudly_ || !warnings_.muted;
        return;
    }
    const QScopedValueRollback<bool> running(cycleRunning_, true);
    cycledOnce_ = true;
    const bool calledQuietly = warnings_.muted;
    bool quiet = calledQuietly;
    do {
        // A cycle asked for again by a change on disk alone, say while this one's warning
        // was up, is as quiet as that change's own: the warning is not shown twice.
        const QScopedValueRollback<bool> mute(warnings_.muted, quiet);
        cycleAgain_ = false;
        againLoudly_ = false;
        ravelo::CycleInput input;
        input.xText = LabeledEdit1->text().toStdString();
        input.aText = LabeledEdit2->text().toStdString();
        input.bText = LabeledEdit3->text().toStdString();
        input.order = RButton1->isChecked() ? ravelo::Order::Sequential : ravelo::Order::Interval;
        if (!settings_) return;  // the window could not open its settings
        reportErrors(this, [&] {
            tally_.setWidth(width());
            ravelo::confirmCycle(env_, dataFolder_, input, tally_, warnings_, *settings_, &memo_);
        });
        // Whatever the cycle did, as far as it got, the watch and the charts follow it;
        // they allocate, and nothing may escape into the event loop.
        const ravelo::CycleResult& result = memo_.last();
        reportErrors(this, [&] {
            drawFile_->follow(result.drawFile, result.stamp);
            charts_->cycleDone(result);
            drawEditor_->shown(result, input.xText);
        });
        emit cycleFinished();
        quiet = calledQuietly || !againLoudly_;
    } while (cycleAgain_);
}

void Tmain_::drawFileChanged() {
    // The view stays where the user left it, unless it showed the newest draws, which it
    // goes on showing.
    QScrollBar* rows = RzStringGrid1->verticalScrollBar();
    QScrollBar* cols = RzStringGrid1->horizontalScrollBar();
    const bool newest = rows->value() == rows->maximum();
    const int row = rows->value();
    const int col = cols->value();
    {
        // A rejected layout was warned of when its texts were confirmed, and a new file
        // does not change that verdict: no box pops up over the editor on each save.
        const QScopedValueRollback<bool> quiet(warnings_.muted, true);
        const QScopedValueRollback<bool> automatic(automatic_, true);
        Button1Click();
    }
    if (!newest) rows->setValue(row);
    cols->setValue(col);
}

void Tmain_::selectDrawRow(int row) {
    const QModelIndex index = RzStringGrid1->model()->index(row - 1, 0);
    RzStringGrid1->setCurrentIndex(index);
    RzStringGrid1->selectRow(row - 1);
    RzStringGrid1->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The grid paints no selection: a note at the row shows which one it is.
    const QRect cell = RzStringGrid1->cellRect(0, row);
    QToolTip::showText(RzStringGrid1->mapToGlobal(cell.bottomLeft()),
                       tr("第%1期").arg(QString::fromStdString(tally_.cell(0, row))), RzStringGrid1,
                       {}, 3000);
}

void Tmain_::LabeledEdit1Change() { Button1->setEnabled(true); }

bool Tmain_::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == LabeledEdit1 || watched == LabeledEdit2 || watched == LabeledEdit3)) {
        bool dropped = true;  // a key that cannot be looked at is not typed
        reportErrors(this, [&] {
            dropped = LabeledEdit1KeyPress(*static_cast<QLineEdit*>(watched),
                                           *static_cast<QKeyEvent*>(event));
        });
        return dropped;
    }
    return QWidget::eventFilter(watched, event);
}

bool Tmain_::focusNextPrevChild(bool next) {
    QWidget* const from = focusWidget();
    const bool moved = QWidget::focusNextPrevChild(next);
    QRadioButton* const chosen = RButton1->isChecked() ? RButton1 : RButton2;
    QRadioButton* const other = chosen == RButton1 ? RButton2 : RButton1;
    if (!moved || focusWidget() != other || !chosen->isChecked()) return moved;
    // Coming from the chosen one, Tab goes on past the other; coming from outside, to it.
    if (from == chosen) return QWidget::focusNextPrevChild(next);
    chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Tmain_::LabeledEdit1KeyPress(const QLineEdit& sender, const QKeyEvent& key) const {
    if (key.key() == Qt::Key_Backspace) return false;
    // Keys that type no character (moving, deleting, shortcuts such as paste) pass.
    const QString typed = key.text();
    if (typed.isEmpty() || !typed.front().isPrint()) return false;
    for (const QChar ch : typed)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return true;
    // At most two typed characters; a longer text from the settings stays whole.
    const qsizetype kept = sender.text().size() - sender.selectedText().size();
    return kept + typed.size() > 2;
}

void Tmain_::btn_openClick() {
    reportErrors(this, [this] {
        // The dialog knows folders by their text only: one whose name Qt cannot give back
        // as the same bytes would open on another folder.
        const std::optional<QString> folder = qtPath(dataFolder_);
        if (!folder) {
            showErrorReport(this, tr("无法打开文件对话框：数据文件夹的名称含有系统编码无法表示的"
                                     "字节，对话框会显示另一个文件夹。\n%1")
                                      .arg(shownPath(dataFolder_)));
            return;
        }
        // A new dialog each time: a kept one would start with the last name typed, to which
        // the next typing appends, and keep its name completer's list.
        QFileDialog OpenDialog1(this, tr("打开..."), QDir(*folder).absolutePath(),
                                tr("数据文件(*.dat)"));
        OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1.setFileMode(QFileDialog::ExistingFile);
        OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
        const bool accepted = OpenDialog1.exec() == QDialog::Accepted;
        const QStringList files = OpenDialog1.selectedFiles();
        if (!accepted || files.isEmpty()) return;
        // A file the dialog shows in a folder of such a name is not the file on disk.
        const std::optional<std::filesystem::path> chosen = fromQtPath(files.first());
        if (!chosen || !env_.stamp(*chosen).exists) {
            showErrorReport(this, tr("无法启动文本编辑器：文件的路径含有系统编码无法表示的字节，"
                                     "编辑器会打开另一个文件。\n%1")
                                      .arg(files.first()));
            return;
        }
        startTextEditor(files.first(), [window = QPointer<Tmain_>(this)](const QString& message) {
            if (window) showErrorReport(window, message);
        });
    });
}

void Tmain_::btn_helpClick() {
    if (help_) help_->showCentred();
}

void Tmain_::Timer1Timer() {
    // The default locale is the system's: the weekday is named in the user's language.
    Label2->setText(QLocale().toString(QDateTime::currentDateTime(),
                                       QStringLiteral("yyyy-MM-dd dddd hh:mm:ss")));
}

void Tmain_::RzStringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row) const {
    const int rows = tally_.rowCount();
    const QString text = TallyModel::shownText(tally_, col, row);

    QColor background = kWhite;
    QColor pen = palette().color(QPalette::WindowText);
    if (ravelo::shape::paintsAsHeader(row, rows)) {
        background = kHeaderBlue;
        pen = kWhite;
    }
    if (ravelo::shape::paintsAsStatistics(row, rows)) background = kSkyBlue;
    const bool drawRow = ravelo::shape::paintsAsDraw(row, rows);
    if (ravelo::shape::isGroupCol(col) && drawRow) {
        if (row % 2 == 1) background = kStripeBlue;
        if (tally_.isHit(col, row)) {
            background = kHitBlue;
            pen = kWhite;
        } else {
            pen = kSilver;
        }
    }
    if (col == ravelo::shape::kNumberCol && drawRow) pen = kBlue;

    // A text wider than its column is narrowed to fit (its tooltip shows it as it is). Most
    // are a few digits, which need no measuring where the widest digits fit.
    if (digitWidth_ < 0) {
        const QFontMetrics metrics(font());
        for (char d = '0'; d <= '9'; ++d)
            digitWidth_ = std::max(digitWidth_, metrics.horizontalAdvance(QLatin1Char(d)));
    }
    const bool digits =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    const bool fits = digits && text.size() * digitWidth_ <= rect.width() - 2;
    painter.setFont(fits ? font() : fittingFont(font(), text, rect.width() - 2));
    painter.fillRect(rect, background);
    painter.setPen(pen);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, text);
}
