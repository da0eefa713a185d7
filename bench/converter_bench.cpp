// The data converter: one 25,000-line file of another layout converted into a price file, against
// reading and writing the same days with the price-file loader; and a folder run over 500 files.
#include "bench_support.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/files.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "tools/converter/converter_engine.h"
#include <QDir>
#include <QFile>

namespace {

// Semicolons, date first, no ticker: the layout the converter is there for.
QByteArray otherLayout(int days) {
    // One line per calendar day from 1 January 1930: date as yyyymmdd, then open, high, low, close
    // and volume, separated by semicolons and ended by CRLF.
    QByteArray out;
    // A rough size of each line, so that the buffer seldom grows while the 25,000 lines are
    // appended.
    out.reserve(days * 48);
    double close = 100;
    for (int i = 0; i < days; ++i) {
        const vb::DateSerial d = vb::dateSerial(1930, 1, 1) + i;
        // The step cycles through -3 to +3 every seven days, plus 0.25 each day, so the close
        // climbs 1.75 a week. For example, i = 0 gives 97.25.
        close += (i % 7) - 3 + 0.25;
        out += vb::formatDate(d, "yyyymmdd").toLatin1() + ";" + QByteArray::number(close - 0.5, 'f', 2) +
               ";" + QByteArray::number(close + 1.25, 'f', 2) + ";" +
               QByteArray::number(close - 1.75, 'f', 2) + ";" + QByteArray::number(close, 'f', 2) + ";" +
               QByteArray::number(100000 + (i % 977) * 13) + "\r\n";
    }
    return out;
}

// Folders, settings and a converter engine built once and shared by the three benchmarks.
struct Fixture {
    QString root = bench::folder().path();
    QString in = root + "/in/";
    QString out = root + "/out/";
    QString folderIn = root + "/folder-in/";
    QString folderOut = root + "/folder-out/";
    ConverterSettings settings;
    // Members are initialised in declaration order, so settings must stay declared above engine.
    ConverterEngine engine{settings, centralCalculation(), launcherServices()};
    StatusLineLabel statusLine;
    PriceSeriesSet work, buffer;

    // Writes the 25,000-line input and 500 copies of a 250-line file, named S000 to S499 with
    // three zero-padded digits.
    Fixture() {
        for (const QString& f : {in, out, folderIn, folderOut})
            QDir().mkpath(f);
        platform::writeFileAtomic(in + "ACME.csv", otherLayout(25000));
        const QByteArray small = otherLayout(250);
        for (int i = 0; i < 500; ++i)
            platform::writeFileAtomic(folderIn + QString("S%1.csv").arg(i, 3, 10, QChar('0')), small);
        // The defaults come first; the separator and field kinds set after them replace what the
        // defaults put there.
        settings.setDefaults();
        settings.InputDataTabDeliminator = "SEMICOLONE";
        // The table has nine kinds, so kInputFieldCount must not exceed nine.
        const int16_t kinds[] = {kFieldDate,   kFieldOpen,  kFieldHigh,  kFieldLow,  kFieldClose,
                                 kFieldVolume, kFieldEmpty, kFieldEmpty, kFieldEmpty};
        for (int f = 0; f < kInputFieldCount; ++f)
            settings.inputField(f) = kinds[f];
        // Every status text pumps events and updates a visible label, so the status line's cost is
        // part of what is measured.
        engine.statusListener = [this](const QString& text) {
            platform::pumpEvents();
            statusLine.setText(text);
        };
        statusLine.show();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ConvertFile25000Lines(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.engine.ConvertOneFile(f.in + "ACME.csv", f.out + "ACME.csv", "ACME");
    // A conversion that did not hold all 25,000 records ends the program instead of reporting a
    // time.
    if (f.engine.store.count() != 25000) std::abort();
}
BENCHMARK(BM_ConvertFile25000Lines)->Unit(benchmark::kMillisecond);

// The yardstick: the price-file loader reads the converted file (a status text per record) and the
// same days are written back as price-file lines through a temporary file.
void BM_LoadAndWritePriceFile25000Lines(benchmark::State& state) {
    Fixture& f = fixture();
    // One conversion outside the timing provides the price file that the loop then loads.
    f.engine.ConvertOneFile(f.in + "ACME.csv", f.out + "ACME.csv", "ACME");
    const StatusLine status = [&f](const CountText& text) {
        platform::pumpEvents();
        f.statusLine.setText(text);
    };
    bool odd = false;
    for (auto _ : state) {
        // Two names in turn, so that the loader's buffer never stands in for the file.
        const QString path = f.out + (odd ? "ACME.csv" : "ACME2.csv");
        if (!odd) QFile::copy(f.out + "ACME.csv", path);
        int16_t noGo = 0;
        double workCount = 0, bufferCount = 0;
        // The loader fills f.work and f.buffer and returns its counts through workCount and
        // bufferCount. noGo comes back non-zero when it cannot load.
        centralCalculation().FileLoaderMainControl(path, noGo, "/", 1, 25000, workCount, bufferCount, 1,
                                                   f.work, f.buffer, status);
        if (noGo != 0 || workCount != 25000) std::abort();
        QByteArray out;
        // Rebuilds each day as a price-file line ending in ",0" and CRLF. vb::str's padding is
        // trimmed from every number.
        for (int i = 1; i <= 25000; ++i)
            out += "ACME,D," + vb::formatDate(f.work.DatumK[i], "yyyymmdd").toLatin1() + "," +
                   vb::str(f.work.OpenK[i]).trimmed().toLatin1() + "," +
                   vb::str(f.work.HighK[i]).trimmed().toLatin1() + "," +
                   vb::str(f.work.LowK[i]).trimmed().toLatin1() + "," +
                   vb::str(f.work.CloseK[i]).trimmed().toLatin1() + "," +
                   vb::str(f.work.VolumeK[i]).trimmed().toLatin1() + ",0\r\n";
        // The same file is replaced on every iteration.
        platform::writeFileAtomic(f.out + "BACK.csv", out);
        odd = !odd;
    }
}
BENCHMARK(BM_LoadAndWritePriceFile25000Lines)->Unit(benchmark::kMillisecond);

// Points the settings at the two folders once. Each iteration then sets the input folder and runs
// the convert command over all 500 files.
void BM_ConvertFolder500Files(benchmark::State& state) {
    Fixture& f = fixture();
    f.settings.InputDataFolderCON = f.folderIn;
    f.settings.OutputDataFolder = f.folderOut;
    for (auto _ : state) {
        f.engine.flbInputConverter.setPath(f.folderIn);
        f.engine.cmdConvert_Click();
    }
    // The output folder must end up with exactly 500 files, or the program ends.
    if (QDir(f.folderOut).entryList(QDir::Files).size() != 500) std::abort();
}
BENCHMARK(BM_ConvertFolder500Files)->Unit(benchmark::kMillisecond);

} // namespace

// No prepare step is needed, because the fixture writes its files on first use while the
// application is running.
int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
