// What every family of the main control's family table must keep, checked over each of its rows, so
// that a family added to the table is checked with the others: its run on its own gives what it
// gives in the chain, a short file after a long one and a file after another of the same length
// give what a fresh run gives, two analysis objects share nothing, "GO ... for all" gets every
// system's row per file in the chain's order, and the series a family's parts share within a pass
// give what each part computes on its own. Each family switch of no row (kRowlessFamilySwitches) is
// run on through the chain, for the properties that do not take a row: a short file after a long
// one, a file after another of the same length, two analysis objects.
#include "analysis/control/family_switches.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/run/quintaro_analysis.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include "weekday_price_file.h"
#include <QByteArrayView>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using mainframe::FamilyEntry;

// The status texts and the beeps of an analysis object.
class BeepingReporter : public RecordingReporter {
public:
    void beep() override { ++beeps; }
    uint64_t beeps = 0;
};

// A picture as its form, its size and two digests of its bytes: two runs drew the same picture when
// these match. Keeping the picture itself would share its pixels with the screen, and the next run's
// clearing of the screen would then copy them whole.
struct PictureDigest {
    QImage::Format format = QImage::Format_Invalid;
    QSize size;
    size_t first = 0, second = 0;
    bool operator==(const PictureDigest&) const = default;
};
PictureDigest digestOf(const QImage& image) {
    const QByteArrayView bytes(image.constBits(), image.sizeInBytes());
    return {image.format(), image.size(), qHash(bytes, 0), qHash(bytes, 0x9e3779b97f4a7c15u)};
}

// What a family's run leaves for the rest of the program to see: its status texts, its result rows,
// the four chart screens, the ten signal arrays, the value labels, its error lines and its beeps.
struct Seen {
    QStringList texts;
    std::vector<QStringList> rows;
    std::vector<PictureDigest> screens;
    std::vector<std::vector<uint8_t>> marks;
    QStringList labels;
    QString errors;
    uint64_t beeps = 0;
};

void expectSame(const Seen& a, const Seen& b, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(firstDifference(a.texts, b.texts), "");
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t r = 0; r < a.rows.size(); ++r)
        EXPECT_EQ(firstDifference(a.rows[r], b.rows[r]), "") << "result row " << r + 1;
    ASSERT_EQ(a.screens.size(), b.screens.size());
    for (size_t k = 0; k < a.screens.size(); ++k)
        EXPECT_TRUE(a.screens[k] == b.screens[k]) << "screen " << k;
    ASSERT_EQ(a.marks.size(), b.marks.size());
    for (size_t k = 0; k < a.marks.size(); ++k)
        EXPECT_TRUE(a.marks[k] == b.marks[k]) << "signal array " << k;
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.errors.toStdString(), b.errors.toStdString());
    EXPECT_EQ(a.beeps, b.beeps);
}

// A row as a test takes it: with its two switches on, and the further switches of its family
// (FamilyEntry::furtherSwitches) as the settings start (most of them off) or on too, so that what a
// family runs only behind one of those is checked as well.
struct RowCase {
    const FamilyEntry* row;
    bool furtherOn;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.row->entry << (c.furtherOn ? " with its further switches on" : "");
}

// Every row of both tables (the chain's families and those built like them that it never runs), and
// again with its further switches on where it has any.
std::vector<RowCase> everyFamily() {
    std::vector<RowCase> cases;
    for (std::span<const FamilyEntry> table : {mainframe::familyEntries(), mainframe::unchainedFamilies()})
        for (const FamilyEntry& row : table) {
            cases.push_back({&row, false});
            if (!row.furtherSwitches.empty()) cases.push_back({&row, true});
        }
    return cases;
}

std::string rowName(const FamilyEntry& row) {
    return std::string(row.entry) + " (" + row.family + ")";
}

// The days of a price history: bars that swing around a slow rise; `lifted` moves them to another
// level with another swing, so that a long file differs from a short one on every day. The days are
// weekdays from 2 January 2012 on, or from `laterBy` weekdays after it: then every date differs too,
// in its month and its weekday, for what reads the calendar.
struct PriceShape {
    double phase = 0;
    bool lifted = false;
    int laterBy = 0;
};
std::vector<vb::DateSerial> datesOf(int days, PriceShape shape) {
    return weekdaysFrom(nthWeekday(vb::dateSerial(2012, 1, 2), 1 + shape.laterBy), days);
}
PriceBar barOf(int day, PriceShape shape) {
    const double c = 100 + 8 * std::sin(day / 5.0 + shape.phase) + 3 * std::sin(day / 1.7) + 0.05 * day +
                     (shape.lifted ? 40 + 20 * std::sin(day / 37.0) : 0);
    const double up = 1 + 0.8 * std::sin(day * 0.9), down = 1 + 0.7 * std::cos(day * 1.3);
    return {c - 0.3 * std::sin(day * 2.1), c + up, c - down, c, 1000.0 + (day * 37) % 97};
}

// One analysis object of its own, as a row's test needs several.
struct Object {
    BeepingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis& operator*() { return *analysis; }
};

class FamilyTableTest : public ProgramFolderTest {
protected:
    FamilyTableTest() { prepare(*mf); }

    void prepare(QuintaroAnalysis& a) {
        // Files of its own for each object: the files the program's windows share are not compared.
        const QString own = QString::number(++objects);
        a.ErrorFileName = folder.path() + "/errors" + own + ".log";
        a.ActualTradeConditionsFile = folder.path() + "/conditions" + own + ".csv";
        a.DrawStaticTradingSignalsOnOff = 1;
        a.UserControlledSortAndRankMasterOnOff = 0;
    }

    // A switch member on, as its settings entry counts on (-1 for a Boolean).
    static void switchOn(QuintaroAnalysis& a, mainframe::SettingSwitch member) {
        if (!member) return;
        int16_t* address = &(a.*member);
        for (const mainframe::FamilySwitch& s : mainframe::familySwitches())
            if (mainframe::variableRef(a, s.variable->id).integer == address) {
                *address = s.variable->type == mainframe::VarType::Boolean ? -1 : 1;
                return;
            }
        *address = 1;
    }
    static void switchOn(QuintaroAnalysis& a, const FamilyEntry& row, bool furtherOn) {
        switchOn(a, row.indicatorSwitch);
        switchOn(a, row.systemsSwitch);
        if (furtherOn)
            for (const mainframe::FurtherSwitch& s : row.furtherSwitches)
                switchOn(a, s.member);
    }

    // `days` bars of `shape` as the new file of `a`: the whole price history is replaced.
    static void load(QuintaroAnalysis& a, int days, PriceShape shape) {
        for (std::vector<double>* v : {&a.DatumK, &a.OpenK, &a.HighK, &a.LowK, &a.CloseK, &a.VolumeK})
            std::fill(v->begin(), v->end(), 0.0);
        const std::vector<vb::DateSerial> dates = datesOf(days, shape);
        a.PeriodenCounter = days;
        for (int d = 1; d <= days; ++d) {
            const PriceBar b = barOf(d, shape);
            a.DatumK[d] = dates[size_t(d - 1)];
            a.OpenK[d] = b.open;
            a.HighK[d] = b.high;
            a.LowK[d] = b.low;
            a.CloseK[d] = b.close;
            a.VolumeK[d] = b.volume;
        }
    }

    // Runs `step` on `a` from empty screens, signal arrays, result grid and error file.
    Seen run(QuintaroAnalysis& a, BeepingReporter& r, const std::function<void(QuintaroAnalysis&)>& step) {
        r.shown.clear();
        r.beeps = 0;
        FlexGrid& grid = evaluation::evaluatorOf(a).MSFGSignalEvaluator;
        grid.setRows(1);
        a.signalArrays.clear();
        for (PictureBox* s : {&a.ScreenMain, &a.ScreenVolume, &a.ScreenIndicator, &a.ScreenIndicator2})
            s->cls();
        writeAll(a.ErrorFileName, "");
        // A position a system carries from run to run by design starts, in every run compared, as
        // after the window's start-up: none.
        writeAll(a.ActualTradeConditionsFile, "");
        step(a);
        Seen seen;
        seen.texts = r.shown;
        for (int row = 1; row < grid.rows(); ++row) {
            QStringList cells;
            for (int c = 0; c < grid.cols(); ++c)
                cells << grid.text(row, c);
            seen.rows.push_back(cells);
        }
        for (const PictureBox* s : {&a.ScreenMain, &a.ScreenVolume, &a.ScreenIndicator, &a.ScreenIndicator2})
            seen.screens.push_back(digestOf(s->image()));
        const mainframe::SignalArrays& sa = a.signalArrays;
        for (const mainframe::SignalArray* s :
             {&sa.OpenLongBuySignal, &sa.CloseLongSellSignal, &sa.OpenShortSellSignal,
              &sa.CloseShortBuySignal, &sa.OpenLongBuyExecute, &sa.CloseLongSellExecute,
              &sa.OpenShortSellExecute, &sa.CloseShortBuyExecute, &sa.LongPositionStatus,
              &sa.ShortPositionStatus})
            seen.marks.emplace_back(s->data(), s->data() + s->usedEnd());
        for (int label = 0; label < int(ValueLabel::Count); ++label)
            seen.labels << a.valueLabel(ValueLabel(label)).text;
        seen.errors = QString::fromLatin1(readAll(a.ErrorFileName));
        seen.beeps = r.beeps;
        return seen;
    }
    Seen runFamily(QuintaroAnalysis& a, BeepingReporter& r, const FamilyEntry& row) {
        return run(a, r, [&row](QuintaroAnalysis& x) { mainframe::runFamily(x, row); });
    }

    // Price files in a data folder of the program folder, listed as the analysis's price files; a
    // click on a listed file selects it, as the window's list does.
    void listPriceFiles(const std::vector<std::pair<QString, QByteArray>>& files) {
        ::listPriceFiles(*mf, folder.path(), files);
    }
    // Loads `file` of the listed ones by a run of the chain with every family switched off.
    void loadListed(const QString& file) {
        mainframe::setEveryFamilySwitch(*mf, false);
        mf->aFileName = file;
        mf->CurrentPriceFilePath = mf->HistoricDataFolderVSQT + file;
        mainframe::MainControl(*mf);
    }

    int objects = 0;
    ScopedScriptedDialogs dialogs;
    BeepingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis* mf = analysis.get();
};

// A family run on its own, one after another in the table's order on an object that has only loaded
// the file, gives the result rows and status texts it gives in the chain with every family switched
// on: no family depends on what another, or a step around the families, left behind.
TEST_F(FamilyTableTest, EachFamilyOnItsOwnGivesWhatItGivesInTheChain) {
    listPriceFiles({{"AAA.csv", wavyPriceFile(300, 0)}});
    mainframe::setEveryFamilySwitch(*mf, true);
    mf->aFileName = "AAA.csv";
    mf->CurrentPriceFilePath = mf->HistoricDataFolderVSQT + mf->aFileName;
    const Seen chain = run(*mf, reporter, mainframe::MainControl);
    ASSERT_TRUE(!chain.texts.isEmpty() &&
                chain.texts.last().startsWith("Main Control calculation, Completed."));

    Object own;
    prepare(*own);
    (*own).HistoricDataFolderVSQT = mf->HistoricDataFolderVSQT;
    (*own).fileListerBox.setPath(folder.path() + "/data");
    mainframe::setEveryFamilySwitch(*own, false);
    (*own).aFileName = "AAA.csv";
    (*own).CurrentPriceFilePath = mf->CurrentPriceFilePath;
    mainframe::MainControl(*own);
    mainframe::setEveryFamilySwitch(*own, true);

    std::vector<QStringList> rows;
    qsizetype next = 0; // where the next family's texts may start among the chain's
    for (const FamilyEntry& row : mainframe::familyEntries()) {
        SCOPED_TRACE(rowName(row));
        const Seen alone = runFamily(*own, own.reporter, row);
        rows.insert(rows.end(), alone.rows.begin(), alone.rows.end());
        if (alone.texts.isEmpty()) continue;
        qsizetype at = next;
        while (at + alone.texts.size() <= chain.texts.size() &&
               chain.texts.mid(at, alone.texts.size()) != alone.texts)
            ++at;
        ASSERT_LE(at + alone.texts.size(), chain.texts.size())
            << "its texts, from \"" << alone.texts.first().toStdString() << "\", are not the chain's";
        next = at + alone.texts.size();
    }
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.size(), chain.rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(firstDifference(rows[r], chain.rows[r]), "") << "result row " << r + 1;
}

// "GO ... for all" with every family and its systems on: for each file the pool gets the row of
// every system each family runs on that file, in the chain's order.
TEST_F(FamilyTableTest, GoForAllGivesEverySystemsRowPerFileInChainOrder) {
    const QStringList files = {"AAA.csv", "BBB.csv"};
    listPriceFiles({{files[0], wavyPriceFile(260, 0)}, {files[1], wavyPriceFile(260, 1.3)}});
    mainframe::setEveryFamilySwitch(*mf, true);
    mf->WritePoolLogOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 0; // the markers would redraw the indicator screens
    FlexGrid& pool = evaluation::evaluatorOf(*mf).MSFGPool;
    const auto column = [&](int row, const char* header) {
        return pool.text(row, pool.findColumnByHeader(QLatin1String(header)));
    };
    std::vector<QStringList> perFile;
    reporter.onMessage = [&](const QString& text) {
        if (!text.startsWith("Main Control calculation, Completed.")) return;
        QStringList rows;
        for (int r = 1; r < pool.rows(); ++r)
            rows << column(r, "Ticker") + " " + column(r, "SystemName");
        perFile.push_back(rows);
    };
    mainframe::GoForAllMainControl(*mf);
    reporter.onMessage = nullptr;
    ASSERT_EQ(perFile.size(), size_t(files.size()));

    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(files[f].toStdString());
        loadListed(files[f]);
        mainframe::setEveryFamilySwitch(*mf, true);
        QStringList want;
        for (const FamilyEntry& row : mainframe::familyEntries()) {
            const Seen alone = runFamily(*mf, reporter, row);
            const FlexGrid& results = evaluation::evaluatorOf(*mf).MSFGSignalEvaluator;
            const int name = results.findColumnByHeader(QStringLiteral("SystemName"));
            for (const QStringList& cells : alone.rows)
                want << files[f] + " " + cells[name];
        }
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(perFile[size_t(f)].join(", ").toStdString(), want.join(", ").toStdString());
    }
}

// One way of running what a case takes, on the file its object was given last; `what` is how a
// failure names it.
struct Way {
    const char* what;
    std::function<Seen(Object&)> run;
};

// The properties that every case keeps, whatever it takes: a family's row (EveryFamily) or a family
// switch of no row (EveryRowlessSwitch). A case makes objects with its switches on, gives an object
// a price file and runs it in each of its ways, the first of them as the chain runs it.
class EveryCase : public FamilyTableTest {
protected:
    virtual std::unique_ptr<Object> object() = 0;
    virtual void give(Object& o, int days, PriceShape shape) = 0;
    virtual std::vector<Way> ways() = 0;

    // Whatever a long file left in a family's series or carried values is gone where the next,
    // shorter file's run reads it: the short file's run shows, in each way, what it showed before the
    // long one.
    void expectAShortFileAfterALongOneGivesWhatAFreshRunGives() {
        const std::vector<Way> all = ways();
        auto o = object();
        give(*o, 300, {});
        std::vector<Seen> fresh;
        for (const Way& way : all)
            fresh.push_back(way.run(*o));
        give(*o, 3000, {0, true});
        for (const Way& way : all)
            way.run(*o);
        give(*o, 300, {});
        for (size_t w = 0; w < all.size(); ++w)
            expectSame(fresh[w], all[w].run(*o), std::string("the short file again") + all[w].what);
    }

    // A file of the same length as the last one, with every day and price changed, keeps the day
    // count and the spans of the last run: whatever the family kept from that run must still be made
    // again. The second file's run shows, in each way, what a fresh object shows for it.
    void expectAFileAfterAnotherOfTheSameLengthGivesWhatAFreshRunGives() {
        const std::vector<Way> all = ways();
        const PriceShape first{}, second{0.7, true, 43};
        auto fresh = object();
        give(*fresh, 300, second);
        std::vector<Seen> freshRuns;
        for (const Way& way : all)
            freshRuns.push_back(way.run(*fresh));

        auto o = object();
        for (size_t w = 0; w < all.size(); ++w) {
            give(*o, 300, first);
            all[w].run(*o);
            give(*o, 300, second);
            expectSame(freshRuns[w], all[w].run(*o), std::string("the second file") + all[w].what);
        }
    }

    // Two analysis objects with other files: what a family computes and carries belongs to the object
    // that ran it. The second object runs in turn with the first and also after each status text of
    // the first object's run, in the middle of it, where the first's series are still to be read by
    // its later parts; neither object's run changes by it.
    void expectTwoAnalysisObjectsShareNothing() {
        const Way pass = ways().front();
        auto mine = object(), theirs = object(), alone = object();
        give(*mine, 300, {});
        give(*theirs, 220, {1.3, false});
        give(*alone, 220, {1.3, false});
        const Seen first = pass.run(*mine);
        const Seen other = pass.run(*theirs);
        expectSame(first, pass.run(*mine), "the first object in turn");
        expectSame(other, pass.run(*alone), "the second object in turn");

        Seen inside;
        int interruptions = 0;
        mine->reporter.onMessage = [&](const QString&) {
            ++interruptions;
            inside = pass.run(*theirs);
        };
        expectSame(first, pass.run(*mine), "the first object, interrupted");
        mine->reporter.onMessage = nullptr;
        if (interruptions > 0) expectSame(other, inside, "the second object inside the first's run");
        // Two files, two sets of result rows: else the checks above would show nothing.
        if (!first.rows.empty()) {
            EXPECT_NE(first.rows, other.rows);
        }
    }
};

// The tests that take each row on its own: one test per row, named by its entry, and one more with its
// further switches on, named "..._FurtherSwitchesOn".
class EveryFamily : public EveryCase, public ::testing::WithParamInterface<RowCase> {
protected:
    const FamilyEntry& row() const { return *GetParam().row; }
    std::unique_ptr<Object> object() override {
        auto o = std::make_unique<Object>();
        prepare(**o);
        switchOn(**o, row(), GetParam().furtherOn);
        return o;
    }
    void give(Object& o, int days, PriceShape shape) override { load(*o, days, shape); }
    // A pass of the family, and its parts each on its own (where each computes all its series).
    std::vector<Way> ways() override;
};

std::string entryName(const ::testing::TestParamInfo<RowCase>& info) {
    return std::string(info.param.row->entry) + (info.param.furtherOn ? "_FurtherSwitchesOn" : "");
}

// The chart step, then the systems (while their switch is on), each computing all it needs: no pass
// is open, so no series is taken from another part.
void eachPartOnItsOwn(QuintaroAnalysis& a, const FamilyEntry& row) {
    if (row.chart) row.chart(a);
    if (row.systems && (!row.systemsSwitch || a.*row.systemsSwitch != 0)) row.systems(a);
}

std::vector<Way> EveryFamily::ways() {
    return {{"", [this](Object& o) { return runFamily(*o, o.reporter, row()); }},
            {", each part on its own", [this](Object& o) {
                 return run(*o, o.reporter, [this](QuintaroAnalysis& a) { eachPartOnItsOwn(a, row()); });
             }}};
}

TEST_P(EveryFamily, AShortFileAfterALongOneGivesWhatAFreshRunGives) {
    SCOPED_TRACE(rowName(row()));
    expectAShortFileAfterALongOneGivesWhatAFreshRunGives();
}

TEST_P(EveryFamily, AFileAfterAnotherOfTheSameLengthGivesWhatAFreshRunGives) {
    SCOPED_TRACE(rowName(row()));
    expectAFileAfterAnotherOfTheSameLengthGivesWhatAFreshRunGives();
}

TEST_P(EveryFamily, TwoAnalysisObjectsShareNothing) {
    SCOPED_TRACE(rowName(row()));
    expectTwoAnalysisObjectsShareNothing();
}

// A pass of a family (its chart step and its systems) shares series among its parts; each must
// still give what it gives on its own, outside any pass: with the family's switches on, with its
// chart switched off and on a shorter file after a longer one.
TEST_P(EveryFamily, SeriesSharedWithinAPassGiveWhatEachPartGivesOnItsOwn) {
    SCOPED_TRACE(rowName(row()));
    auto o = object();
    const auto alike = [&](const std::string& what) {
        const Seen pass = runFamily(**o, o->reporter, row());
        const Seen alone = run(**o, o->reporter, [this](QuintaroAnalysis& a) { eachPartOnItsOwn(a, row()); });
        expectSame(pass, alone, what);
    };
    load(**o, 700, {0, true});
    alike("the family's switches on");
    if (row().indicatorSwitch) {
        (**o).*row().indicatorSwitch = 0;
        alike("the chart switched off");
        switchOn(**o, row().indicatorSwitch);
    }
    load(**o, 260, {});
    (**o).RightEdgeFreeSpace = 3;
    alike("a shorter file");
}

INSTANTIATE_TEST_SUITE_P(FamilyTable, EveryFamily, ::testing::ValuesIn(everyFamily()), entryName);

// A family switch of no row (kRowlessFamilySwitches), as the properties take it: on, with every other
// family switch off. No row runs what it switches, so the case runs the whole chain (MainControl) over
// the file, which reaches it in whichever step reads it (a step around the families, or none): what
// that step keeps from one run, file or object to another shows as it does for a family's row.
struct RowlessCase {
    mainframe::FamilySwitch declared;
};
void PrintTo(const RowlessCase& c, std::ostream* os) {
    *os << c.declared.member();
}

std::vector<RowlessCase> everyRowlessSwitch() {
    auto probe = std::make_unique<mainframe::MainframeVariables>();
    std::vector<RowlessCase> cases;
    for (const mainframe::FurtherSwitch& s : mainframe::kRowlessFamilySwitches)
        for (const mainframe::FamilySwitch& declared : mainframe::familySwitches())
            if (mainframe::variableRef(*probe, declared.variable->id).integer == &((*probe).*s.member))
                cases.push_back({declared});
    return cases;
}

std::string switchName(const ::testing::TestParamInfo<RowlessCase>& info) {
    return std::string(info.param.declared.member());
}

class EveryRowlessSwitch : public EveryCase, public ::testing::WithParamInterface<RowlessCase> {
protected:
    std::unique_ptr<Object> object() override {
        auto o = std::make_unique<Object>();
        QuintaroAnalysis& a = **o;
        prepare(a);
        a.HistoricDataFolderVSQT = folder.path() + "/data/";
        mainframe::setEveryFamilySwitch(a, false);
        mainframe::setSwitches(a, std::span(&GetParam().declared, 1), true);
        // The chart takes the whole file, as a row's run takes every day it is given.
        a.PeriodenToAnalyseOnOff = 0;
        return o;
    }
    // The file is written with the days and prices that load() puts in place, named by them, so that
    // objects given the same file read the same name.
    void give(Object& o, int days, PriceShape shape) override {
        const QString name = QString("D%1P%2L%3S%4.csv")
                                 .arg(days)
                                 .arg(qRound(shape.phase * 10))
                                 .arg(int(shape.lifted))
                                 .arg(shape.laterBy);
        QDir().mkpath(folder.path() + "/data");
        writeAll(
            folder.path() + "/data/" + name,
            weekdayPriceFile("SYM", datesOf(days, shape), [shape](int day) { return barOf(day, shape); }));
        (*o).aFileName = name;
        (*o).CurrentPriceFilePath = (*o).HistoricDataFolderVSQT + name;
    }
    // A run over the file its object read last takes it from the loader's buffer (docs/caches.md),
    // without the loader's text per record; those texts are the loader's, not the switch's step's.
    std::vector<Way> ways() override {
        return {{"", [this](Object& o) {
                     Seen seen = run(*o, o.reporter, mainframe::MainControl);
                     // A file the chain did not go through would show the same in every run.
                     EXPECT_TRUE(!seen.texts.isEmpty() &&
                                 seen.texts.last().startsWith("Main Control calculation, Completed."));
                     seen.texts.removeIf(
                         [](const QString& text) { return text.startsWith("File Loader - Line number : "); });
                     return seen;
                 }}};
    }
};

TEST_P(EveryRowlessSwitch, AShortFileAfterALongOneGivesWhatAFreshRunGives) {
    expectAShortFileAfterALongOneGivesWhatAFreshRunGives();
}

TEST_P(EveryRowlessSwitch, AFileAfterAnotherOfTheSameLengthGivesWhatAFreshRunGives) {
    expectAFileAfterAnotherOfTheSameLengthGivesWhatAFreshRunGives();
}

TEST_P(EveryRowlessSwitch, TwoAnalysisObjectsShareNothing) {
    expectTwoAnalysisObjectsShareNothing();
}

INSTANTIATE_TEST_SUITE_P(FamilyTable, EveryRowlessSwitch, ::testing::ValuesIn(everyRowlessSwitch()),
                         switchName);

} // namespace
