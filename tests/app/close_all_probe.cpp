// The suite as main() starts it, for a test that runs it as a child process: it runs one window's long
// operation, named by the first argument, and a control that ends windows (Close All, "Exit this
// module", "Bye Bye") is clicked during it, queued as a click that comes meanwhile; or every window is
// unloaded while a window's own message box is open; or the test clicks on the screen, where the
// probe runs on an X display. It prints what happened, one line each, and ends when the program
// ends. A second argument names the folder for the case's files (by default one that goes with the
// program), so that the test can read them afterwards.
#include "../launcher/launcher_logic_fixture.h"
#include "../launcher/loopback_quote_server.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "common/launcher_services.h"
#include "event_loop_runs.h"
#include "launcher/form1.h"
#include "launcher/quote_servers.h"
#include "other_writer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/quit.h"
#include "platform/rich_text_file.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "real_clicks.h"
#include "suite_wiring.h"
#include "test_support.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/form2.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/portfolio/journal_files.h"
#include "viewers/word_pad/frm_pelmora_word.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void say(const QByteArray& line) {
    say(line.constData());
}

// Whether the operation runs, and whether the ending control came while it did.
bool gInOperation = false;
bool gCameDuring = false;

void controlComes() {
    gCameDuring = gInOperation;
}

// Scripted file dialogs and answers; with `realBoxes`, the message boxes are the program's own, each
// with its event loop: `inBox` runs at the first turn of that loop, `afterBox` once the box returned.
class ProbeDialogs : public ScriptedDialogs {
public:
    bool realBoxes = false;
    std::function<void()> inBox;
    std::function<void()> afterBox;

    MsgAnswer messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        if (!realBoxes) return ScriptedDialogs::messageBox(text, buttons, icon, title);
        if (inBox) QTimer::singleShot(0, inBox);
        const MsgAnswer answer = QtDialogs().messageBox(text, buttons, icon, title);
        if (afterBox) afterBox();
        return answer;
    }
};

struct Probe {
    QString folder;
    ProbeDialogs answers;
    std::unique_ptr<OtherWriter> otherWriter;
    std::unique_ptr<LoopbackQuoteServer> quoteServer;
};

// One long operation: `prepare` sets up its window before the event loop runs, `start` clicks it and
// returns when the operation has, `end` clicks the control named `control` during it (none: the
// case's own boxes act).
struct Case {
    const char* name;
    std::function<void(Probe&)> prepare;
    std::function<void()> start;
    std::function<void()> end;
    const char* control = "Close All";
};

// A click on a button as the cases of Close All give it: the button's own click.
std::function<void()> clickOf(std::function<QAbstractButton*()> button) {
    return [button = std::move(button)] {
        if (QAbstractButton* b = button()) b->click();
    };
}

// The entry `item` of the menu `menu` of a window's menu bar, opened and chosen with real clicks.
void realMenuClick(QMainWindow& window, QMenu* menu, QAction* item) {
    if (!realMenuClick(window.menuBar(), menu, item)) say("the menu did not open");
}

// "Exit this module" of the analysis window's File menu, with real clicks.
void exitAnalysisWindow() {
    if (!Forms::isLoaded<frmZZMainframe>()) return;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    realMenuClick(mf, mf.mFile, mf.mExit);
}

QAbstractButton* wordPadCloseAll() {
    return Forms::get<frmPelmoraWord>().cmdCloseAll;
}

void showWordPadBeside() {
    showWordPad();
}

// Creates the account "Alpha" in the folder "portfolios" of the probe's folder; answers that folder.
QString createAlphaPortfolio(Probe& p, portfolio::PortfolioJournal& j) {
    const QString saving = p.folder + "/portfolios";
    QDir().mkpath(saving);
    p.answers.answer(saving);
    j.cmdSetPortfoliosSavingPath_Click();
    j.txtAccountName.text = "Alpha";
    j.txtAccountName_Change();
    j.cmdCreatePortfolio_Click();
    return saving;
}

void preparePriceFolder(Probe& p, frmZZMainframe& mf, int files) {
    const QString data = p.folder + "/prices";
    QDir().mkpath(data);
    for (int f = 0; f < files; ++f)
        writeAll(data + QStringLiteral("/F%1.csv").arg(f, 3, 10, QLatin1Char('0')), wavyPriceFile(1500, f));
    mf.HistoricDataFolderVSQT = data + "/";
    mf.fileListerBox.setPath(data);
}

frmZZMainframe& analysisWindow() {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    // The start-up's profile load and information boxes are done before the test's operation.
    mf.completeStartUp();
    return mf;
}

// A save that waits for another writer of its file until Close All has come through.
void otherWriterOf(Probe& p, const QString& file) {
    platform::setOtherWriterPatience(std::chrono::minutes(5));
    p.otherWriter = std::make_unique<OtherWriter>(file);
    if (!p.otherWriter->locked()) say("the other writer could not lock the file");
    p.answers.answer(file);
}

// The word pad's save waits for another writer of its file, and the user clicks Close All on the
// screen: the window stands framed and exposed before the save starts, the probe says where Close
// All is once the wait has begun ("waiting for the other writer: Close All at <window> <x> <y>", the
// X window and the place in it), and the other writer finishes once the click has come through. The
// probe says what the save is to write ("the note: <size> <SHA-256>"), for the test to find it whole.
void prepareWordPadForAClickOnTheScreen(Probe& p) {
    showWordPad();
    frmPelmoraWord& w = Forms::get<frmPelmoraWord>();
    w.RichTextBox1->setPlainText("my note");
    const QByteArray note = RichTextFile::toRtf(*w.RichTextBox1->document());
    say("the note: " + QByteArray::number(note.size()) + ' ' +
        QCryptographicHash::hash(note, QCryptographicHash::Sha256).toHex());
    otherWriterOf(p, p.folder + "/note.doc");
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(60000);
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!w.windowHandle() || !w.windowHandle()->isExposed()) say("the word pad was not shown");
    QObject::connect(w.cmdCloseAll, &QAbstractButton::clicked, w.cmdCloseAll, [&p] {
        controlComes();
        if (p.otherWriter) p.otherWriter->release();
    });
    // The only pump of the save is the wait's.
    const QPointer<frmPelmoraWord> window(&w);
    platform::setPumpHook([window] {
        if (!gInOperation || !window) return;
        const QPoint at = window->cmdCloseAll->mapTo(window.data(), window->cmdCloseAll->rect().center());
        say(QByteArray("waiting for the other writer: Close All at ") + QByteArray::number(window->winId()) +
            ' ' + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()));
        platform::setPumpHook({});
    });
}

// The launcher alone, as the program starts, with a symbol list and quote servers on loopback that
// read each request and never answer it.
void prepareSilentDownload(Probe& p) {
    p.quoteServer = std::make_unique<LoopbackQuoteServer>([](const QByteArray&, int) {
        QuoteAnswer silent;
        silent.never = true;
        return silent;
    });
    writeQuoteServerAddresses(
        {p.quoteServer->address("/q.csv"), "", "", p.quoteServer->address("/fundamentals/")});
    useDownloadFolders(launcherSettings(), p.folder);
    launcherSettings().TimeOutInSecounds = 600;
    writeAll(p.folder + "/Symbols.csv", "abc,xyz\r\n");
    Form1& w = Forms::get<Form1>();
    w.show();
    w.ReadSymbolList(p.folder + "/Symbols.csv");
}

// The analysis window alone (the launcher's "Quintaro" unloads the launcher), with a real
// walk-forward test over a year of days of one file.
void prepareWalkForward(Probe& p) {
    frmZZMainframe& mf = analysisWindow();
    preparePriceFolder(p, mf, 1); // weekdays from Monday 4 January 2010 on
    mf.RWFTRealWalkForwardTestOnOff = 1;
    mf.RWFTStartDay = "6";
    mf.RWFTStartMonth = "1";
    mf.RWFTStartYear = "2014";
    mf.RWFTEndDay = "31";
    mf.RWFTEndMonth = "12";
    mf.RWFTEndYear = "2014";
    mf.RollBackTestStartDate = vb::dateSerial(2014, 1, 6);
    mf.RollBackTestEndDate = vb::dateSerial(2014, 12, 31);
    mf.txtTickerName->setText("F000");
    mf.show();
}

// A window alone whose operation fails with a message box of its own (the program's box, the
// window's child): every window is unloaded at the box's first turn of its loop, as the shut-down
// after a download unloads them, and the box is closed at the next turn. The probe says whether the
// window lived on until its box had returned and when it was freed.
template <class W> void unloadEveryWindowWhileTheBoxIsOpen(Probe& p, W& window) {
    QApplication::setActiveWindow(&window);
    p.answers.realBoxes = true;
    const QPointer<W> alive(&window);
    QObject::connect(&window, &QObject::destroyed, [] { say("the window was freed"); });
    p.answers.inBox = [alive] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !alive || box->parentWidget() != alive.data()) say("the box is no child of its window");
        controlComes();
        launcherServices().UnloadAllForms();
        QMetaObject::invokeMethod(
            box, [box] { static_cast<QDialog*>(box)->reject(); }, Qt::QueuedConnection);
    };
    p.answers.afterBox = [alive] {
        say(alive ? "the window outlived its box" : "the window was freed in its box");
    };
}

// The portfolio alone with the account "Alpha" and a position log of 20,000 rows, whose save takes a
// while and lets events through between its rows.
void preparePortfolioWithALargeLog(Probe& p) {
    frmPelmoraPortfolio& w = Forms::get<frmPelmoraPortfolio>();
    portfolio::PortfolioJournal& j = w.journal();
    createAlphaPortfolio(p, j);
    FlexGrid& log = j.MSFGPositionLog;
    log.setRows(20001);
    for (int r = 1; r <= 20000; ++r) {
        log.setText(r, 0, QString::number(r));
        log.setText(r, 1, QStringLiteral("Alpha"));
    }
    j.txtSelectAccountNamePosition.text = "Alpha";
    w.sync();
    w.show();
}

// The word pad alone with a note whose save waits for another writer of its file.
void prepareWordPadSave(Probe& p) {
    showWordPad();
    Forms::get<frmPelmoraWord>().RichTextBox1->setPlainText("my note");
    otherWriterOf(p, p.folder + "/note.doc");
}

// The market viewer alone, whose save of its settings waits for another writer of the file.
void prepareMarketViewerSave(Probe& p) {
    viewers::showMarketViewer();
    otherWriterOf(p, p.folder + "/profile.csv");
}

// The saves of the cases, clicked as their window's own control.
void savePositionLog() {
    Forms::get<frmPelmoraPortfolio>().cmdSavePositionLog->click();
}

void saveNote() {
    Forms::get<frmPelmoraWord>().mSave->trigger();
}

void saveMarketViewerSettings() {
    Forms::get<frmPelmoraMarketViewer>().cmdSaveSettingsVMV->click();
}

const Case kCases[] = {
    {"go-for-all-exit-all-modules",
     [](Probe& p) {
         frmZZMainframe& mf = analysisWindow();
         preparePriceFolder(p, mf, 40);
         mf.show();
     },
     [] { Forms::get<frmZZMainframe>().cmdGoForAll->click(); },
     // "Exit all modules" of the analysis window's menu.
     [] {
         if (Forms::isLoaded<frmZZMainframe>()) Forms::get<frmZZMainframe>().mExitAllModules->trigger();
     },
     "Exit all modules"},
    {"go-for-all-close-all-in-another-window",
     [](Probe& p) {
         frmZZMainframe& mf = analysisWindow();
         preparePriceFolder(p, mf, 40);
         mf.show();
         showWordPadBeside();
     },
     [] { Forms::get<frmZZMainframe>().cmdGoForAll->click(); }, clickOf(wordPadCloseAll)},
    {"portfolio-log-save",
     [](Probe& p) {
         preparePortfolioWithALargeLog(p);
         showWordPadBeside();
     },
     savePositionLog, clickOf(wordPadCloseAll)},
    {"portfolio-log-save-close-box", preparePortfolioWithALargeLog, savePositionLog,
     [] { closeBoxClick(&Forms::get<frmPelmoraPortfolio>()); }, "close box"},
    {"word-pad-save-waiting-for-another-writer", prepareWordPadSave, saveNote, clickOf(wordPadCloseAll)},
    {"word-pad-save-waiting-for-another-writer-close-box", prepareWordPadSave, saveNote,
     [] { closeBoxClick(&Forms::get<frmPelmoraWord>()); }, "close box"},
    {"word-pad-save-waiting-for-another-writer-cancel", prepareWordPadSave, saveNote,
     [] { realClick(Forms::get<frmPelmoraWord>().cmdCancelThisModule); }, "Cancel"},
    {"word-pad-save-waiting-for-another-writer-exit-this-module", prepareWordPadSave, saveNote,
     [] {
         frmPelmoraWord& w = Forms::get<frmPelmoraWord>();
         realMenuClick(w, w.mFile, w.mExitThisModule);
     },
     "Exit this module"},
    {"word-pad-save-waiting-for-another-writer-clicked-on-the-screen",
     prepareWordPadForAClickOnTheScreen,
     saveNote,
     {}},
    {"market-viewer-save-settings-waiting-for-another-writer", prepareMarketViewerSave,
     saveMarketViewerSettings, clickOf([] {
         return static_cast<QAbstractButton*>(Forms::get<frmPelmoraMarketViewer>().cmdCloseAllVMV);
     })},
    {"market-viewer-save-settings-waiting-for-another-writer-close-box", prepareMarketViewerSave,
     saveMarketViewerSettings, [] { closeBoxClick(&Forms::get<frmPelmoraMarketViewer>()); }, "close box"},
    {"market-viewer-save-settings-waiting-for-another-writer-cancel", prepareMarketViewerSave,
     saveMarketViewerSettings, [] { realClick(Forms::get<frmPelmoraMarketViewer>().cmdCancel); }, "Cancel"},
    {"market-viewer-load-data",
     [](Probe& p) {
         frmPelmoraMarketViewer& w = viewers::showMarketViewer();
         const QString data = p.folder + "/market";
         QDir().mkpath(data);
         for (int f = 0; f < 200; ++f)
             writeAll(data + QStringLiteral("/M%1.csv").arg(f, 3, 10, QLatin1Char('0')),
                      wavyPriceFile(1500, f));
         w.viewer.settings.historicDataFolder = data + "/";
         w.viewer.fileList.setPattern(w.viewer.settings.fileExtension);
         w.viewer.fileList.setPath(data + "/");
         showWordPadBeside();
     },
     [] { Forms::get<frmPelmoraMarketViewer>().cmdLoadData->click(); }, clickOf(wordPadCloseAll)},
    {"conversion",
     [](Probe& p) {
         const QString in = p.folder + "/in/", out = p.folder + "/out/";
         QDir().mkpath(in);
         QDir().mkpath(out);
         for (int i = 0; i < 300; ++i)
             writeAll(in + QStringLiteral("S%1.csv").arg(i, 3, 10, QLatin1Char('0')),
                      "S,D,20050301,10,11,9,10.5,1000,0\r\n");
         Form2& w = Forms::get<Form2>();
         w.show();
         ConverterEngine& engine = w.engine();
         engine.settings.InputDataFolderCON = in;
         engine.settings.OutputDataFolder = out;
         engine.flbInputConverter.setPath(in);
     },
     [] { Forms::get<Form2>().cmdConvert->click(); },
     clickOf([] { return Forms::get<Form2>().findChild<QAbstractButton*>("cmdCloseAll"); })},
    {"download",
     [](Probe& p) {
         // Each symbol's quotes come a while after they were asked for.
         p.quoteServer = std::make_unique<LoopbackQuoteServer>([](const QByteArray&, int) {
             QuoteAnswer a;
             a.body = "Date,Open,High,Low,Close,Volume,Adj Close\n7-Jan-05,2,3,1,2,100,2\n";
             a.delayMs = 100;
             return a;
         });
         writeQuoteServerAddresses({p.quoteServer->address("/q.csv"), "", ""});
         useDownloadFolders(launcherSettings(), p.folder);
         QStringList symbols;
         for (int i = 0; i < 40; ++i)
             symbols << QStringLiteral("s%1").arg(i);
         writeAll(p.folder + "/Symbols.csv", (symbols.join(',') + "\r\n").toLatin1());
         Form1& w = Forms::get<Form1>();
         w.show();
         w.ReadSymbolList(p.folder + "/Symbols.csv");
         showWordPadBeside();
     },
     [] { Forms::get<Form1>().cmdDownLoadAllSelectedSymbols->click(); }, clickOf(wordPadCloseAll)},
    {"evaluator-pool-export",
     [](Probe& p) {
         frmZZSignalEvaluator& se = signalEvaluatorOf(analysisWindow());
         FlexGrid& pool = se.MSFGPool;
         pool.setRows(20001);
         for (int r = 1; r <= 20000; ++r)
             for (int c = 0; c < pool.cols(); ++c)
                 pool.setText(r, c, QString::number(r * 100 + c));
         p.answers.answer(p.folder + "/pool.csv");
         se.show();
     },
     [] { Forms::get<frmZZSignalEvaluator>().cmdExportPoolLog->click(); },
     clickOf([] { return static_cast<QAbstractButton*>(Forms::get<frmZZSignalEvaluator>().cmdCloseAll); })},
    {"go-for-all-exit-this-module",
     [](Probe& p) {
         frmZZMainframe& mf = analysisWindow();
         preparePriceFolder(p, mf, 40);
         mf.show();
     },
     [] { Forms::get<frmZZMainframe>().cmdGoForAll->click(); }, exitAnalysisWindow, "Exit this module"},
    {"walk-forward-exit-this-module", prepareWalkForward,
     [] { Forms::get<frmZZMainframe>().cmdGoForOne->click(); }, exitAnalysisWindow, "Exit this module"},
    {"download-bye-bye", prepareSilentDownload,
     [] { Forms::get<Form1>().cmdDownLoadAllSelectedSymbols->click(); },
     [] { realClick(Forms::get<Form1>().cmdEndPLM); }, "Bye Bye"},
    {"download-fundamentals-bye-bye", prepareSilentDownload,
     [] { Forms::get<Form1>().cmdDownloadFundamentals->click(); },
     [] { realClick(Forms::get<Form1>().cmdEndPLM); }, "Bye Bye"},
    {"word-pad-failure-box-while-every-window-is-unloaded",
     [](Probe& p) {
         showWordPad();
         frmPelmoraWord& w = Forms::get<frmPelmoraWord>();
         w.RichTextBox1->setPlainText("my note");
         // A folder that does not exist: the save fails and says so in a box.
         p.answers.answer(p.folder + "/missing/note.doc");
         unloadEveryWindowWhileTheBoxIsOpen(p, w);
     },
     saveNote,
     {},
     "Unload of every window"},
    {"portfolio-failure-box-while-every-window-is-unloaded",
     [](Probe& p) {
         frmPelmoraPortfolio& w = Forms::get<frmPelmoraPortfolio>();
         portfolio::PortfolioJournal& j = w.journal();
         const QString saving = createAlphaPortfolio(p, j);
         // A folder where the position log goes: the save fails and says so in a box.
         const QString log = portfolio::positionLogPath(saving + "/", "Alpha");
         QFile::remove(log);
         QDir().mkpath(log);
         j.txtSelectAccountNamePosition.text = "Alpha";
         w.sync();
         w.show();
         unloadEveryWindowWhileTheBoxIsOpen(p, w);
     },
     savePositionLog,
     {},
     "Unload of every window"},
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    // The program ends with its last window, however it goes.
    platform::endWithTheLastWindow();
    const Case* chosen = nullptr;
    for (const Case& c : kCases)
        if (argc > 1 && QLatin1String(argv[1]) == QLatin1String(c.name)) chosen = &c;
    if (!chosen) {
        if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("--list"))
            for (const Case& c : kCases)
                say(c.name);
        return 2;
    }
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) return 3;
    platform::setProgramFolder(programFolder.path());
    Probe probe;
    probe.folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : programFolder.path();
    setDialogs(&probe.answers);
    wireSuite();
    chosen->prepare(probe);

    std::unique_ptr<QueuedIntoWork> ending;
    QTimer::singleShot(0, [&] {
        if (chosen->end)
            ending = std::make_unique<QueuedIntoWork>(
                [&] {
                    controlComes();
                    chosen->end();
                },
                [&] {
                    if (probe.otherWriter) probe.otherWriter->release();
                });
        say("operation started");
        gInOperation = true;
        chosen->start();
        gInOperation = false;
        ending.reset();
        say(QByteArray(chosen->control) +
            (gCameDuring ? " came during the operation" : " did not come during the operation"));
        say("operation returned");
    });
    const int rc = QApplication::exec();
    say("event loop ended");
    setDialogs(nullptr);
    Forms::destroyAll();
    return rc;
}
