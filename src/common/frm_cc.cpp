/*
 * Shows the central calculation's log and progress in a window: a progress bar above a read-only,
 * unwrapped text box. The constructor attaches the window to CentralCalculation::instance() and
 * the destructor detaches it. Log changes go through logViewChanged, which queues one refresh on
 * the event loop; refresh copies the whole log text and the progress into the widgets.
 */
#include "common/frm_cc.h"
#include "platform/forms.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

frmCC::frmCC() {
    setObjectName(QStringLiteral("frmCC"));
    setWindowTitle(QStringLiteral("Central Calculation"));
    resize(640, 420);

    pbCCProgressBar = new QProgressBar(this);
    pbCCProgressBar->setObjectName(QStringLiteral("pbCCProgressBar"));
    pbCCProgressBar->setRange(0, 100);
    pbCCProgressBar->setValue(0);
    pbCCProgressBar->setTextVisible(false);
    pbCCProgressBar->setToolTip(QStringLiteral("Shows Progress Of Running Task"));

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: white; }"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pbCCProgressBar);
    layout->addWidget(txtMessage, 1);

    CentralCalculation::instance().attachView(this);
    refresh();
}

frmCC::~frmCC() {
    CentralCalculation::instance().detachView(this);
}

void frmCC::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window on the primary screen's free area each time it is shown.
        move(area.center() - rect().center());
    }
    refresh();
    QWidget::showEvent(event);
}

void frmCC::closeEvent(QCloseEvent* event) {
    // Only the window Forms holds as loaded unloads itself, so closing another copy leaves the
    // loaded one in place.
    if (!logViewUnloaded()) Forms::unload<frmCC>();
    event->accept();
}

void frmCC::logViewChanged() {
    // A log line costs no widget work: the box catches up once events run.
    if (refreshPending_) return;
    refreshPending_ = true;
    // The flag stays set until refresh runs, so many changes before the event loop turns cost one
    // refresh.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

bool frmCC::logViewUnloaded() const {
    return !Forms::isLoaded<frmCC>() || &Forms::get<frmCC>() != this;
}

void frmCC::refresh() {
    refreshPending_ = false;
    const CentralCalculation& cc = CentralCalculation::instance();
    QString shown = cc.logText();
    // Example: "a\r\nb\r\n" shows as "a\nb", with no empty last line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (shown.endsWith('\n')) shown.chop(1);
    // Replacing only changed text keeps the user's scroll position when nothing new arrived.
    if (txtMessage->toPlainText() != shown) {
        txtMessage->setPlainText(shown);
        txtMessage->verticalScrollBar()->setValue(txtMessage->verticalScrollBar()->maximum());
    }
    // Example: 99.6 shows 100, 120 shows 100, -3 shows 0.
    pbCCProgressBar->setValue(static_cast<int>(std::lround(std::clamp(cc.progress(), 0.0, 100.0))));
}
