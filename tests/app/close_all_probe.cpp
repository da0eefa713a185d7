// The suite as main() starts it, for a test that runs it as a child process: it runs one window's long
// operation, named by the first argument, and Close All is clicked during it, queued as a click that
// comes meanwhile. It prints what happened, one line each, and ends when the program ends.
#include "../launcher/launcher_logic_fixture.h"
#include "../launcher/loopback_quote_server.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "event_loop_runs.h"
#include "launcher/form1.h"
#include "launcher/quote_servers.h"
#include "other_writer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/quit.h"
#include "suite_wiring.h"
#include "test_support.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/form2.h"
#include "viewers/market_viewer/frm_pelmora_market_viewer.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include "viewers/word_pad/frm_pelmora_word.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

struct Probe {
    QString folder;
    ScriptedDialogs answers;
    std::unique_ptr<OtherWriter> otherWriter;
    std::unique_ptr<LoopbackQuoteServer> quoteServer;
};

// One long operation: `prepare` sets up its window before the event loop runs, `start` clicks it and
// returns when the operation has, `closeAll` names the Close All clicked during it.
struct Case {
    const char* name;
    std::function<void(Probe&)> prepare;
    std::function<void()> start;
    std::function<QAbstractButton*()> closeAll;
};

QAbstractButton* wordPadCloseAll() {
    return Forms::get<frmPelmoraWord>().cmdCloseAll;
}

void showWordPadBeside() {
    showWordPad();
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

const Case kCases[] = {
    {"go-for-all-exit-all-modules",
     [](Probe& p) {
         frmZZMainframe& mf = analysisWindow();
         preparePriceFolder(p, mf, 40);
         mf.show();
     },
     [] { Forms::get<frmZZMainframe>().cmdGoForAll->click(); },
     // "Exit all modules" of the analysis window's menu.
     [] { return static_cast<QAbstractButton*>(nullptr); }},
    {"go-for-all-close-all-in-another-window",
     [](Probe& p) {
         frmZZMainframe& mf = analysisWindow();
         preparePriceFolder(p, mf, 40);
         mf.show();
         showWordPadBeside();
     },
     [] { Forms::get<frmZZMainframe>().cmdGoForAll->click(); }, wordPadCloseAll},
    {"portfolio-log-save",
     [](Probe& p) {
         frmPelmoraPortfolio& w = Forms::get<frmPelmoraPortfolio>();
         portfolio::PortfolioJournal& j = w.journal();
         const QString saving = p.folder + "/portfolios";
         QDir().mkpath(saving);
         p.answers.answer(saving);
         j.cmdSetPortfoliosSavingPath_Click();
         j.txtAccountName.text = "Alpha";
         j.txtAccountName_Change();
         j.cmdCreatePortfolio_Click();
         FlexGrid& log = j.MSFGPositionLog;
         log.setRows(20001);
         for (int r = 1; r <= 20000; ++r) {
             log.setText(r, 0, QString::number(r));
             log.setText(r, 1, QStringLiteral("Alpha"));
         }
         j.txtSelectAccountNamePosition.text = "Alpha";
         w.sync();
         w.show();
         showWordPadBeside();
     },
     [] { Forms::get<frmPelmoraPortfolio>().cmdSavePositionLog->click(); }, wordPadCloseAll},
    {"word-pad-save-waiting-for-another-writer",
     [](Probe& p) {
         showWordPad();
         Forms::get<frmPelmoraWord>().RichTextBox1->setPlainText("my note");
         otherWriterOf(p, p.folder + "/note.doc");
     },
     [] { Forms::get<frmPelmoraWord>().mSave->trigger(); }, wordPadCloseAll},
    {"market-viewer-save-settings-waiting-for-another-writer",
     [](Probe& p) {
         viewers::showMarketViewer();
         otherWriterOf(p, p.folder + "/profile.csv");
     },
     [] { Forms::get<frmPelmoraMarketViewer>().cmdSaveSettingsVMV->click(); },
     [] { return static_cast<QAbstractButton*>(Forms::get<frmPelmoraMarketViewer>().cmdCloseAllVMV); }},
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
     [] { Forms::get<frmPelmoraMarketViewer>().cmdLoadData->click(); }, wordPadCloseAll},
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
     [] { return Forms::get<Form2>().findChild<QAbstractButton*>("cmdCloseAll"); }},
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
     [] { Forms::get<Form1>().cmdDownLoadAllSelectedSymbols->click(); }, wordPadCloseAll},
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
     [] { return static_cast<QAbstractButton*>(Forms::get<frmZZSignalEvaluator>().cmdCloseAll); }},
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
    probe.folder = programFolder.path();
    setDialogs(&probe.answers);
    wireSuite();
    chosen->prepare(probe);

    bool inOperation = false;
    bool cameDuring = false;
    std::unique_ptr<QueuedIntoWork> closeAll;
    QTimer::singleShot(0, [&] {
        const auto click = [&] {
            cameDuring = inOperation;
            if (QAbstractButton* button = chosen->closeAll())
                button->click();
            else if (Forms::isLoaded<frmZZMainframe>())
                Forms::get<frmZZMainframe>().mExitAllModules->trigger();
        };
        closeAll = std::make_unique<QueuedIntoWork>(click, [&] {
            if (probe.otherWriter) probe.otherWriter->release();
        });
        say("operation started");
        inOperation = true;
        chosen->start();
        inOperation = false;
        closeAll.reset();
        say(cameDuring ? "Close All came during the operation"
                       : "Close All did not come during the operation");
        say("operation returned");
    });
    const int rc = QApplication::exec();
    say("event loop ended");
    setDialogs(nullptr);
    Forms::destroyAll();
    return rc;
}
