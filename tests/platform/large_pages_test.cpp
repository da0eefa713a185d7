#include "platform/large_pages.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The flags of the heap's mapping ("rd wr mr ... hg ..."), or nothing when the process has no heap.
QStringList heapFlags() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    bool inHeap = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.contains("[heap]"))
            inHeap = true;
        else if (inHeap && line.startsWith("VmFlags:"))
            return QString::fromLatin1(line.mid(8)).split(' ', Qt::SkipEmptyParts);
    }
    return {};
}

bool systemOffersLargePages() {
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return mode.open(QIODevice::ReadOnly) && !mode.readAll().contains("[never]");
}

} // namespace

// Working memory made between two calls lies in heap asked to be backed by large pages, and is
// written and read back like any other memory.
TEST(LargePages, MemoryMadeBetweenTwoCallsLiesInAdvisedHeap) {
    platform::preferLargePages();
    std::vector<std::unique_ptr<std::vector<double>>> series;
    for (int i = 0; i < 40; ++i) {
        series.push_back(std::make_unique<std::vector<double>>(25001));
        (*series.back())[25000] = i;
    }
    platform::preferLargePages();
    platform::preferLargePages();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ((*series[size_t(i)])[25000], i);
        EXPECT_EQ((*series[size_t(i)])[0], 0.0);
    }
    if (!systemOffersLargePages()) GTEST_SKIP() << "the system offers no large pages";
    const QStringList flags = heapFlags();
    if (flags.isEmpty()) GTEST_SKIP() << "no heap mapping in this process";
    EXPECT_TRUE(flags.contains(QStringLiteral("hg"))) << flags.join(' ').toStdString();
}
