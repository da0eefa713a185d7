#include "analysis/families/volume/master_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "common/price_series.h"
#include "common/refusal.h"
#include "common/settings_file.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace families {

namespace {

constexpr int kNewestSlot = kMasterIndexSlots - 1; // 25000
constexpr int kMaximumLines = kMasterIndexSlots;   // 25,001 lines fill slots 0 to 25000
constexpr qint64 kMaximumLineLength = 1024;

// The prices of one listed file while the button reads it; the loaded prices stay as they are.
struct ListedFilePrices {
    PriceSeriesSet prices;
};
PriceSeriesSet& listedFilePrices(QuintaroAnalysis& mf) {
    return mf.workspace().part<ListedFilePrices>().prices;
}

// Reads one listed file with the price-file loader; false when it could not be read. `days` gets
// its number of days.
bool readListedFile(QuintaroAnalysis& mf, const QString& name, double& days) {
    if (name.isEmpty() || platform::containsPathSyntax(name)) {
        mf.Message(QStringLiteral("Not a file name of the price-file folder : ") + name);
        return false;
    }
    PriceSeriesSet& prices = listedFilePrices(mf);
    int16_t noGo = 0;
    double bufferDays = 0;
    days = 0;
    mf.calculation().FileLoaderMainControl(mf.HistoricDataFolderVSQT + name, noGo, mf.InputDateDeliminator,
                                           mf.VolumeZeroValue, kNewestSlot, days, bufferDays,
                                           mf.FileLoaderConvertDayDateOnOff, prices, prices);
    return noGo == 0;
}

QString masterIndexLine(const MasterIndexArrays& a, size_t k) {
    const QLatin1Char comma(',');
    return vb::str(a.MasterIndexFileCounter[k]) + comma + vb::str(a.MasterIndexAverage1[k]) + comma +
           vb::str(a.MasterIndexAverage2[k]) + comma + vb::str(a.MasterIndexAverage3[k]) + comma +
           vb::str(a.MasterIndexAverage4[k]) + comma + vb::str(a.MasterIndexWeight[k]);
}

// One line of the file as numbers.
using MasterIndexRecord = std::array<double, 6>;

bool parseRecord(const QString& line, MasterIndexRecord& record) {
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() != static_cast<qsizetype>(record.size())) return false;
    for (size_t f = 0; f < record.size(); ++f) {
        bool ok = false;
        record[f] = vb::toNumber(fields[static_cast<qsizetype>(f)], &ok);
        if (!ok) return false;
    }
    // The count is an Integer: it is rounded as the runtime stores it, and must fit.
    record[0] = vb::roundHalfEven(record[0], 0);
    return record[0] >= std::numeric_limits<int16_t>::min() &&
           record[0] <= std::numeric_limits<int16_t>::max();
}

// The records of the file's first kMaximumLines lines (empty lines hold none); false on anything
// unreadable.
bool readRecords(const QString& path, std::vector<MasterIndexRecord>& records) {
    // A folder, a FIFO or a device would block or never end; the lines are read one by one, as
    // many as the index holds.
    QFile file;
    if (!platform::openForReading(path, file, platform::kAnySize)) return false;
    records.clear();
    for (int lines = 0; lines < kMaximumLines && !file.atEnd(); ++lines) {
        const QByteArray bytes = file.readLine(kMaximumLineLength);
        // A line longer than any the button writes is no master index line.
        if (!bytes.endsWith('\n') && !file.atEnd()) return false;
        const QString line = platform::fromFileBytes(bytes).trimmed();
        if (line.isEmpty()) continue;
        MasterIndexRecord record{};
        if (!parseRecord(line, record)) return false;
        records.push_back(record);
    }
    return true;
}

void reportReaderError(QuintaroAnalysis& mf) {
    mf.FileOpenForAppend(mf.ErrorFileName, QStringLiteral("MasterIndexFile Not Found"));
}

} // namespace

QString masterIndexSettingsFile() {
    return platform::programPath(QStringLiteral("\\QuintaroMasterIndexSettings.txt"));
}

QString masterIndexFilePath() {
    const QString settings = masterIndexSettingsFile();
    const QString key = QLatin1String(kMasterIndexFileKey);
    QString name = QLatin1String(kDefaultMasterIndexFile);
    const FileStamp stamp = fileStamp(settings);
    SettingsFileSnapshot file;
    if (stamp.isFile && file.load(settings, stamp)) {
        if (const QString* value = file.value(key); value && !value->trimmed().isEmpty())
            name = value->trimmed();
    } else if (!QFile::exists(settings)) {
        // Made once with the default, so the setting can be found and changed.
        platform::writeLinesAtomic(settings, {key, name});
    }
    return resultFilePath(name);
}

void MasterIndexCalculation_Click(QuintaroAnalysis& mf) {
    if (mainframe::refuseWhileRunning(mf)) return;
    const mainframe::RunScope scope(mf);
    const QString suspended = QStringLiteral("Suspended for this Action");
    mf.Message(suspended);
    MasterIndexArrays& a = masterIndexArrays(mf);
    std::ranges::fill(a.MasterIndexCloseSum, 0.0);
    std::ranges::fill(a.MasterIndexFileCounter, 0);

    const std::vector<double>& close = listedFilePrices(mf).CloseK;
    for (int j = 0; j < mf.fileListerBox.listCount(); ++j) {
        platform::pumpEvents();
        mf.Message(suspended);
        // The events may have changed the list (another folder): the loop ends with it.
        if (j >= mf.fileListerBox.listCount()) break;
        const QString name = mf.fileListerBox.list(j);
        mf.fileListerBox.setListIndex(j);
        double days = 0;
        if (!readListedFile(mf, name, days) || days < kMasterIndexMinimumDays) continue;
        const int n = std::min(lastDay(days), kNewestSlot);
        for (int k = 1; k <= n; ++k) {
            a.MasterIndexCloseSum[size_t(k)] += close[size_t(n + 1 - k)];
            a.MasterIndexFileCounter[size_t(k)] += 1;
        }
    }

    for (size_t i = 1; i <= size_t(kNewestSlot); ++i)
        if (a.MasterIndexFileCounter[i] > 0)
            a.MasterIndexCloseSum[i] = a.MasterIndexCloseSum[i] / a.MasterIndexFileCounter[i];
    const std::vector<int32_t> byAge = a.MasterIndexFileCounter;
    for (size_t k = 1; k <= size_t(kNewestSlot); ++k) {
        const size_t slot = kMasterIndexSlots - k;
        a.MasterIndexFileCounter[slot] = byAge[k];
        a.MasterIndexAverage1[slot] = a.MasterIndexAverage2[slot] = a.MasterIndexAverage3[slot] =
            a.MasterIndexAverage4[slot] = a.MasterIndexCloseSum[k];
        a.MasterIndexWeight[k] = 1;
    }

    // Every taking-part file has a newest day: the slots every one of them covers have its count.
    const int32_t files = a.MasterIndexFileCounter[kNewestSlot];
    QStringList lines;
    for (size_t k = 1; k <= size_t(kNewestSlot); ++k)
        if (a.MasterIndexFileCounter[k] == files) lines << masterIndexLine(a, k);
    const QString path = masterIndexFilePath();
    const bool written = platform::writeLinesAtomic(path, lines);

    mf.Message(QStringLiteral("No Data Loaded"));
    if (mf.fileListerBox.listCount() > 0) mf.fileListerBox.setListIndex(0);
    if (!written) {
        refuse(mf,
               platform::writeFailureText(QStringLiteral("Could Not Write to Result File : ") + path, path));
    }
}

bool MasterIndexFileReader(QuintaroAnalysis& mf) {
    std::vector<MasterIndexRecord> records;
    if (!readRecords(masterIndexFilePath(), records)) {
        reportReaderError(mf);
        return false;
    }
    MasterIndexArrays& a = masterIndexArrays(mf);
    const size_t first = kMasterIndexSlots - records.size();
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t slot = first + i;
        const MasterIndexRecord& r = records[i];
        a.MasterIndexFileCounter[slot] = static_cast<int32_t>(r[0]);
        a.MasterIndexCloseSum[slot] = r[1];
        a.MasterIndexAverage2[slot] = r[2];
        a.MasterIndexAverage3[slot] = r[3];
        a.MasterIndexAverage4[slot] = r[4];
        a.MasterIndexWeight[slot] = r[5];
    }
    for (double& v : a.MasterIndexAverage4)
        if (v == 0) v = 999;
    return true;
}

void MasterIndexCalculation_InSignalProcess(QuintaroAnalysis& mf) {
    MasterIndexArrays& a = masterIndexArrays(mf);
    if (mf.PeriodenCounter < kMasterIndexMinimumDays) {
        a.MasterIndexRatio[0] = 0;
        return;
    }
    const int n = lastDay(mf.PeriodenCounter);
    const double* close = mf.CloseK.data();
    const double* index = a.MasterIndexAverage4.data();
    for (int d = n; d >= 2; --d) {
        const int m = n - d;
        if (index[kNewestSlot - m] == 0 || index[kNewestSlot - 1 - m] == 0 || close[d - 1] == 0) {
            refuse(mf, QStringLiteral(
                           "Master Index Ratio calculation: the master index or the close is 0 at day") +
                           vb::str(d) + QStringLiteral(", no ratio is computed"));
            return;
        }
    }
    for (int d = n; d >= 2; --d) {
        const int m = n - d;
        a.MasterIndexRatio[size_t(d)] =
            (close[d] / index[kNewestSlot - m]) / (close[d - 1] / index[kNewestSlot - 1 - m]);
    }
}

} // namespace families
