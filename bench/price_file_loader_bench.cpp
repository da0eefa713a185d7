// Loading a 25,000-day price file end to end: existence test, clearing both price sets, reading
// and converting every record, the log lines and one status-line text per record.
#include "common/central_calculation.h"
#include "common/frm_cc.h"
#include "platform/forms.h"
#include "platform/status_line_label.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {
QString writePriceFile(const QString& path, int days) {
    QByteArray out;
    out.reserve(days * 56);
    double close = 100;
    for (int i = 0; i < days; ++i) {
        const vb::DateSerial d = vb::dateSerial(1930, 1, 1) + i;
        close += (i % 7) - 3 + 0.25;
        out += "ACME,D," + vb::formatDate(d, "yyyymmdd").toLatin1() + "," +
               QByteArray::number(close - 0.5, 'f', 2) + "," + QByteArray::number(close + 1.25, 'f', 2) +
               "," + QByteArray::number(close - 1.75, 'f', 2) + "," + QByteArray::number(close, 'f', 2) +
               "," + QByteArray::number(100000 + (i % 977) * 13) + ",0\r\n";
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(out);
    return path;
}

struct Fixture {
    QTemporaryDir dir;
    QString a = writePriceFile(dir.path() + "/ACME.csv", 25000);
    QString b = writePriceFile(dir.path() + "/BETA.csv", 25000);
    QString shortA = writePriceFile(dir.path() + "/GAMMA.csv", 2500);
    QString shortB = writePriceFile(dir.path() + "/DELTA.csv", 2500);
    PriceSeriesSet work, buffer;
    double workCount = 0, bufferCount = 0;
    StatusLineLabel statusLine; // the analysis window's status line
    QLabel statusLabel;         // a plain label, for comparison
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void load(Fixture& f, const QString& path, const StatusLine& status, double days = 25000) {
    int16_t noGo = 0;
    centralCalculation().FileLoaderMainControl(path, noGo, "/", 1, 25000, f.workCount, f.bufferCount, 1,
                                               f.work, f.buffer, status);
    if (noGo != 0 || f.workCount != days) std::abort();
}

// Every iteration reads a file from disk (two files in turn, so the buffer never stands in); the
// status line, shown, gets the text of every record.
void loadInTurnWithStatusLine(benchmark::State& state, const QString& first, const QString& second,
                              double days) {
    Fixture& f = fixture();
    f.statusLine.show();
    const StatusLine status = [&f](const CountText& text) {
        platform::pumpEvents();
        f.statusLine.setText(text);
    };
    bool odd = false;
    for (auto _ : state) {
        load(f, odd ? second : first, status, days);
        odd = !odd;
    }
    f.statusLine.hide();
    state.SetBytesProcessed(state.iterations() * QFile(first).size());
}

void BM_LoadPriceFile25000Days(benchmark::State& state) {
    loadInTurnWithStatusLine(state, fixture().a, fixture().b, 25000);
}
BENCHMARK(BM_LoadPriceFile25000Days)->Unit(benchmark::kMillisecond);

// Files of 2,500 days in turn, as a GO for all over a folder loads them.
void BM_LoadPriceFile2500Days(benchmark::State& state) {
    loadInTurnWithStatusLine(state, fixture().shortA, fixture().shortB, 2500);
}
BENCHMARK(BM_LoadPriceFile2500Days)->Unit(benchmark::kMicrosecond);

// The status label takes the newest text once events run, as the service window's log box does:
// the per-record text then costs no widget work.
void BM_LoadPriceFile25000DaysDeferredStatusLabel(benchmark::State& state) {
    Fixture& f = fixture();
    QString latest;
    bool pending = false;
    const StatusLine status = [&](const CountText& text) {
        platform::pumpEvents();
        latest = text.text();
        if (pending) return;
        pending = true;
        QTimer::singleShot(0, &f.statusLabel, [&] {
            pending = false;
            f.statusLabel.setText(latest);
        });
    };
    bool odd = false;
    for (auto _ : state) {
        load(f, odd ? f.b : f.a, status);
        odd = !odd;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_LoadPriceFile25000DaysDeferredStatusLabel)->Unit(benchmark::kMillisecond);

// The same without a status line: what the reading itself costs.
void BM_LoadPriceFile25000DaysNoStatusLine(benchmark::State& state) {
    Fixture& f = fixture();
    bool odd = false;
    for (auto _ : state) {
        load(f, odd ? f.b : f.a, {});
        odd = !odd;
    }
}
BENCHMARK(BM_LoadPriceFile25000DaysNoStatusLine)->Unit(benchmark::kMillisecond);

// The yardstick: the file read whole and each record's numbers converted with std::from_chars into
// the six arrays of both sets, with nothing else (no checks of the runtime's syntax, no dates).
void BM_ReferenceReadWholeFileFromChars(benchmark::State& state) {
    Fixture& f = fixture();
    bool odd = false;
    for (auto _ : state) {
        QFile file(odd ? f.b : f.a);
        odd = !odd;
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        const QByteArray bytes = file.readAll();
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        size_t i = 0;
        while (p < end) {
            double v[7] = {};
            for (int item = 0; item < 9; ++item) {
                const char* stop = p;
                while (stop < end && *stop != ',' && *stop != '\r' && *stop != '\n')
                    ++stop;
                if (item == 2) {
                    int date = 0;
                    std::from_chars(p, stop, date);
                    v[0] = date;
                } else if (item >= 3 && item <= 7) {
                    std::from_chars(p, stop, v[item - 2]);
                }
                p = stop;
                if (p < end && *p == '\r') ++p;
                if (p < end && (*p == ',' || *p == '\n')) ++p;
            }
            ++i;
            for (PriceSeriesSet* set : {&f.work, &f.buffer}) {
                set->DatumK[i] = v[0];
                set->OpenK[i] = v[1];
                set->HighK[i] = v[2];
                set->LowK[i] = v[3];
                set->CloseK[i] = v[4];
                set->VolumeK[i] = v[5];
            }
        }
        if (i != 25000) std::abort();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceReadWholeFileFromChars)->Unit(benchmark::kMillisecond);

// The same path again: the buffer is copied back.
void BM_ReloadSamePriceFile(benchmark::State& state) {
    Fixture& f = fixture();
    load(f, f.a, {});
    for (auto _ : state)
        load(f, f.a, {});
}
BENCHMARK(BM_ReloadSamePriceFile)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Forms::get<frmCC>(); // the service window is loaded, hidden, as after the launcher's start-up
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::destroyAll();
    return 0;
}
