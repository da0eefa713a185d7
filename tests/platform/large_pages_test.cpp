#include "platform/large_pages.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The flags of the mapping that holds `address` ("rd wr mr ... hg ..."), and whether it is the heap;
// no flags when no mapping holds it.
struct Mapping {
    QStringList flags;
    bool heap = false;
};
Mapping mappingHolding(const void* address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    const auto at = reinterpret_cast<quintptr>(address);
    bool holding = false;
    Mapping m;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype blank = line.indexOf(' ');
        if (dash > 0 && blank > dash && !line.startsWith("VmFlags")) {
            bool ok = false;
            const quintptr from = line.left(dash).toULongLong(&ok, 16);
            const quintptr to = line.mid(dash + 1, blank - dash - 1).toULongLong(&ok, 16);
            if (ok && from <= at && at < to) {
                holding = true;
                m.heap = line.contains("[heap]");
            }
        } else if (holding && line.startsWith("VmFlags:")) {
            m.flags = QString::fromLatin1(line.mid(8)).split(' ', Qt::SkipEmptyParts);
            return m;
        }
    }
    return {};
}

bool systemOffersLargePages() {
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}

} // namespace

// Working memory made after the start-up call lies in heap asked to be backed by large pages, and
// is written and read back like any other memory; later calls change nothing.
TEST(LargePages, MemoryMadeAfterTheStartUpCallLiesInAdvisedHeap) {
    platform::preferLargePages();
    std::vector<std::unique_ptr<std::vector<double>>> series;
    for (int i = 0; i < 40; ++i) {
        series.push_back(std::make_unique<std::vector<double>>(25001));
        (*series.back())[25000] = i;
    }
    platform::preferLargePages();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ((*series[size_t(i)])[25000], i);
        EXPECT_EQ((*series[size_t(i)])[0], 0.0);
    }
    if (!systemOffersLargePages()) GTEST_SKIP() << "the system offers no large pages";
    for (int i : {0, 39}) {
        const Mapping m = mappingHolding(series[size_t(i)]->data());
        if (!m.heap) GTEST_SKIP() << "the allocator serves these blocks outside the heap";
        EXPECT_TRUE(m.flags.contains(QStringLiteral("hg"))) << i << ": " << m.flags.join(' ').toStdString();
    }
}

namespace {
// The process's resident memory in bytes.
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}
} // namespace

// Memory touched ahead is kept by the heap: day series made afterwards take pages that are resident
// already instead of faulting fresh ones in, and they still start all zero.
TEST(LargePages, WorkingMemoryTouchedAheadServesTheSeriesMadeLater) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator keeps no freed memory for reuse";
#endif
    platform::preferLargePages();
    constexpr std::size_t kTouched = std::size_t{48} << 20;
    platform::touchWorkingMemory(kTouched);
    const double before = residentBytes();
    ASSERT_GT(before, 0);
    // About 32 MB of series of 25,001 values, written through.
    std::vector<std::unique_ptr<std::vector<double>>> series;
    for (int i = 0; i < 160; ++i) {
        series.push_back(std::make_unique<std::vector<double>>(25001));
        EXPECT_EQ((*series.back())[12345], 0.0);
        std::fill(series.back()->begin(), series.back()->end(), double(i));
    }
    const double grown = residentBytes() - before;
    EXPECT_LT(grown, 8.0 * (1 << 20)) << "resident memory grew by " << grown / (1 << 20) << " MB";
}
