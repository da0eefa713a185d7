/*
 * Backs the per-run storage. A zero-filled double series lives in an anonymous private mapping of
 * whole pages, released in the destructor. Signal arrays keep one byte code per day and translate
 * between codes and their one or two texts. All ten signal arrays of a run can be emptied
 * together.
 */
#include "analysis/run/run_data.h"
#include <algorithm>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace mainframe {

ZeroPagedSeries::ZeroPagedSeries(size_t size) : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, at least one: with 4096-byte pages, 1000 doubles (8000 bytes) map
    // 8192, and size 0 still maps 4096, so mmap never gets a zero length.
    bytes_ = std::max<size_t>((size * sizeof(double) + page - 1) / page * page, page);
    // Anonymous pages read as zero and are backed by memory only when written.
    void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<double*>(p);
}

ZeroPagedSeries::~ZeroPagedSeries() {
    munmap(data_, bytes_);
}

SignalArray::SignalArray(std::string_view firstText, std::string_view secondText)
    : codes_(kSignalArraySize, Empty) {
    // Slot 0 stays empty, so texts_ can be indexed by code directly.
    texts_[1] = QString::fromLatin1(firstText.data(), static_cast<qsizetype>(firstText.size()));
    texts_[2] = QString::fromLatin1(secondText.data(), static_cast<qsizetype>(secondText.size()));
}

QString SignalArray::text(int day) const {
    const Code c = code(day);
    return c == Empty ? QString() : texts_[c];
}

bool SignalArray::holds(int day, QStringView text) const {
    const Code c = code(day);
    return c == Empty ? text.isEmpty() : text == texts_[c];
}

bool SignalArray::setText(int day, QStringView text) {
    Code c;
    if (text.isEmpty())
        c = Empty;
    else if (text == texts_[1])
        c = First;
    else if (!texts_[2].isEmpty() && text == texts_[2])
        c = Second;
    else
        return false;
    set(day, c);
    return true;
}

void SignalArray::clear() {
    // Only up to used_, the high-water mark raised by set and writableUpTo, so later elements are
    // already Empty.
    std::fill(codes_.begin(), codes_.begin() + used_, Empty);
    used_ = 0;
}

void SignalArrays::clear() {
    for (SignalArray* a :
         {&OpenLongBuySignal, &CloseLongSellSignal, &OpenShortSellSignal, &CloseShortBuySignal,
          &OpenLongBuyExecute, &CloseLongSellExecute, &OpenShortSellExecute, &CloseShortBuyExecute,
          &LongPositionStatus, &ShortPositionStatus})
        a->clear();
}

} // namespace mainframe
