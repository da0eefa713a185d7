#include "platform/flex_grid.h"
#include "platform/shared_text.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

namespace {

const QString& emptyText() {
    static const QString empty;
    return empty;
}

bool validColor(int qbIndex) {
    return qbIndex >= -1 && qbIndex <= 15;
}

} // namespace

// Outside the unnamed namespace: FlexGrid::SortScratch, of a class every file may use, holds them.
struct FlexGridSortKey {
    const QString* text;
    double value;
    bool numeric;
};

namespace {

using SortKey = FlexGridSortKey;

// Numbers compare as numbers only when both cells read as numbers; any other pair as text.
bool keyLess(const SortKey& a, const SortKey& b) {
    if (a.numeric && b.numeric) return a.value < b.value;
    return QString::compare(*a.text, *b.text, Qt::CaseSensitive) < 0;
}

// Bottom-up merge sort of row positions. The mixed number/text comparison is not a strict weak
// order for every mix of cells (it can be cyclic), which std::stable_sort does not allow; a plain
// merge sort stays well defined for any comparison and keeps equal rows in their order.
template <typename Less> void stableMergeSort(std::vector<int>& order, std::vector<int>& buffer, Less less) {
    const size_t n = order.size();
    buffer.resize(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < hi)
                buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
}

// Copies `text` into `cell`'s own memory when that holds it and no one shares it.
bool copiedIntoCell(QString& cell, QStringView text) {
    if (!cell.isDetached() || cell.capacity() < text.size()) return false;
    cell.resize(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), reinterpret_cast<char16_t*>(cell.data()));
    return true;
}

// Four Latin-1 characters as four UTF-16 ones: each byte into the low byte of a 16-bit lane.
uint64_t widenedFour(const char* in) {
    uint32_t v = 0;
    std::memcpy(&v, in, 4);
    const uint64_t x = v;
    return (x & 0xFF) | ((x & 0xFF00) << 8) | ((x & 0xFF0000) << 16) | ((x & 0xFF000000) << 24);
}

// Widens n Latin-1 characters into out, four at a time where there are four, each group read and
// written whole: a text's length changes from cell to cell, and a loop per character would end at
// a place the processor mostly cannot foresee. Groups may overlap; nothing is read or written
// outside the n characters.
void widenLatin1(char16_t* out, const char* in, qsizetype n) {
    static_assert(std::endian::native == std::endian::little, "the lanes are the characters in order");
    const auto put = [&](qsizetype at) {
        const uint64_t chars = widenedFour(in + at);
        std::memcpy(out + at, &chars, 8);
    };
    if (n < 4) {
        // One to three characters: the first, the middle and the last are all of them.
        if (n > 0) {
            out[0] = static_cast<unsigned char>(in[0]);
            out[n / 2] = static_cast<unsigned char>(in[n / 2]);
            out[n - 1] = static_cast<unsigned char>(in[n - 1]);
        }
        return;
    }
    // The first and the last four cover up to eight characters, with the four after the first and
    // the four before the last up to sixteen.
    qsizetype at = 0;
    for (; n - at > 16; at += 4)
        put(at);
    put(at);
    put(n - 4);
    if (n - at > 8) {
        put(at + 4);
        put(n - 8);
    }
}

bool copiedIntoCell(QString& cell, QLatin1StringView text) {
    if (!cell.isDetached() || cell.capacity() < text.size()) return false;
    // A cell mostly takes a text as long as the one it held (the same column of the row before).
    if (cell.size() != text.size()) cell.resize(text.size());
    widenLatin1(reinterpret_cast<char16_t*>(cell.data()), text.data(), text.size());
    return true;
}

// Header stamps come from one count for every grid of the program, on every thread.
std::atomic<uint64_t> gHeaderStamps{0};

} // namespace

struct FlexGrid::SortScratch {
    std::vector<SortKey> keys;
    std::vector<int> perm;
    std::vector<int> merge;
    std::vector<QString> held;
    std::vector<int8_t> heldFore;
    std::vector<int8_t> heldBack;
    std::vector<char> placed;
};

FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols)
    : fixedRows_(std::max(fixedRows, 0)), fixedCols_(std::max(fixedCols, 0)) {
    reshape(std::max(rows, 0), std::max(cols, 0));
    headerChanged();
}

void FlexGrid::headerChanged() {
    headerStamp_ = gHeaderStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void FlexGrid::copyContent(const FlexGrid& other) {
    // The copy takes texts: the rows the original holds as values are made first.
    other.makeRows();
    forgetWaiting();
    rows_ = other.rows_;
    cols_ = other.cols_;
    fixedRows_ = other.fixedRows_;
    fixedCols_ = other.fixedCols_;
    row_ = other.row_;
    col_ = other.col_;
    cells_.assign(other.cells_.begin(),
                  other.cells_.begin() + static_cast<std::ptrdiff_t>(other.fore_.size()));
    fore_ = other.fore_;
    back_ = other.back_;
    colWidths_ = other.colWidths_;
    headerChanged();
}

void FlexGrid::moveContent(FlexGrid& other) {
    rows_ = std::exchange(other.rows_, 0);
    cols_ = std::exchange(other.cols_, 0);
    fixedRows_ = other.fixedRows_;
    fixedCols_ = other.fixedCols_;
    row_ = std::exchange(other.row_, 0);
    col_ = std::exchange(other.col_, 0);
    cells_ = std::exchange(other.cells_, {});
    fore_ = std::exchange(other.fore_, {});
    back_ = std::exchange(other.back_, {});
    colWidths_ = std::exchange(other.colWidths_, {});
    waiting_ = std::exchange(other.waiting_, {});
    waitingRows_ = std::exchange(other.waitingRows_, 0);
    nextSlot_ = std::exchange(other.nextSlot_, 0);
    rowValues_ = std::exchange(other.rowValues_, {});
    headerChanged();
    other.headerChanged();
}

FlexGrid::FlexGrid(const FlexGrid& other) {
    copyContent(other);
}

FlexGrid::FlexGrid(FlexGrid&& other) noexcept {
    moveContent(other);
}

FlexGrid::~FlexGrid() {
    if (gone_) gone_();
}

FlexGrid& FlexGrid::operator=(const FlexGrid& other) {
    if (this == &other) return *this;
    copyContent(other);
    changed(true);
    return *this;
}

FlexGrid& FlexGrid::operator=(FlexGrid&& other) {
    if (this == &other) return *this;
    moveContent(other);
    changed(true);
    return *this;
}

void FlexGrid::setRows(int rows) {
    reshape(std::max(rows, 0), cols_);
    changed(true);
}

void FlexGrid::setCols(int cols) {
    reshape(rows_, std::max(cols, 0));
    changed(true);
}

void FlexGrid::setFixedRows(int n) {
    fixedRows_ = std::max(n, 0);
    changed(true);
}

void FlexGrid::setFixedCols(int n) {
    fixedCols_ = std::max(n, 0);
    changed(true);
}

void FlexGrid::reshape(int rows, int cols) {
    // Rows added or cut below the header leave it as it is.
    if (cols != cols_ || (rows == 0) != (rows_ == 0)) headerChanged();
    if (waitingRows_ != 0) {
        // Rows cut drop their values; the rest are made before a new column count moves them.
        dropWaitingFrom(rows);
        if (cols != cols_) makeRows();
    }
    if (cols == cols_) {
        const size_t size = static_cast<size_t>(rows) * cols;
        const size_t before = fore_.size();
        // Cells of rows taken away stay behind the grid as they are; rows added take them again and
        // empty them then, just before they are mostly written again.
        if (size > before) emptyCells(before, std::min(size, cells_.size()));
        if (cells_.size() < size) cells_.resize(size);
        fore_.resize(size, -1);
        back_.resize(size, -1);
    } else {
        // A new column count changes every row's place in the contiguous store.
        std::vector<QString> cells(static_cast<size_t>(rows) * cols);
        std::vector<int8_t> fore(cells.size(), -1);
        std::vector<int8_t> back(cells.size(), -1);
        const int keepRows = std::min(rows, rows_);
        const int keepCols = std::min(cols, cols_);
        for (int r = 0; r < keepRows; ++r) {
            for (int c = 0; c < keepCols; ++c) {
                const size_t from = index(r, c);
                const size_t to = static_cast<size_t>(r) * cols + c;
                cells[to] = std::move(cells_[from]);
                fore[to] = fore_[from];
                back[to] = back_[from];
            }
        }
        cells_.swap(cells);
        fore_.swap(fore);
        back_.swap(back);
        colWidths_.resize(cols, -1);
    }
    rows_ = rows;
    cols_ = cols;
    // The current cell stays inside the grid, as the control keeps it.
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
}

const QString& FlexGrid::text(int row, int col) const {
    if (!contains(row, col)) return emptyText();
    makeRow(row);
    return cells_[index(row, col)];
}

void FlexGrid::emptyCell(QString& cell) {
    if (cell.isDetached())
        cell.truncate(0);
    else
        cell = QString();
}

void FlexGrid::emptyCells(size_t first, size_t last) const {
    // Each cell's memory lies elsewhere in the heap, mostly out of the caches when a row is added:
    // the memory of the cells a few ahead is asked for early, so that the waits overlap.
    constexpr size_t kAhead = 6;
    for (size_t i = first; i < last; ++i) {
        if (i + kAhead < last) __builtin_prefetch(cells_[i + kAhead].data_ptr().d_ptr());
        emptyCell(cells_[i]);
    }
}

void FlexGrid::writeText(QString& cell, const QString& text) {
    if (&text == &cell) return;
    // A cell that shares the text's memory, and views the same characters of it, holds the text
    // already: an assignment would only count the sharing up and down again (the same newest day
    // and the same signal texts in the same column, row after row and run after run).
    if (platform::holdsSameText(cell, text)) return;
    // No text reads as an empty one: the cell keeps its memory for the next, and a cell that holds
    // none stays as it is.
    if (text.isEmpty()) {
        if (cell.isEmpty()) return;
        if (cell.isDetached()) {
            cell.truncate(0);
            return;
        }
    }
    if (!copiedIntoCell(cell, QStringView(text))) cell = text;
}

void FlexGrid::writeText(QString& cell, QLatin1StringView text) {
    if (!copiedIntoCell(cell, text)) {
        // Room for a few more characters: the next text written into the cell, after a sort has
        // moved the rows, is mostly no longer than a slot of the allocator holds anyway.
        QString made;
        made.reserve((text.size() + 7) & ~qsizetype(7));
        made.append(text);
        cell = std::move(made);
    }
}

bool FlexGrid::setText(int row, int col, const QString& text) {
    if (!contains(row, col)) return false;
    makeRow(row);
    if (row == 0) headerChanged();
    writeText(cells_[index(row, col)], text);
    changed(false);
    return true;
}

bool FlexGrid::setText(int row, int col, QLatin1StringView text) {
    if (!contains(row, col)) return false;
    makeRow(row);
    if (row == 0) headerChanged();
    writeText(cells_[index(row, col)], text);
    changed(false);
    return true;
}

size_t FlexGrid::addRowPlaces() {
    const size_t first = fore_.size();
    const size_t end = first + static_cast<size_t>(cols_);
    if (rows_ == 0) headerChanged();
    if (cells_.size() < end) cells_.resize(end);
    fore_.resize(end, -1);
    back_.resize(end, -1);
    ++rows_;
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    return first;
}

int FlexGrid::appendRow(std::span<const CellText> texts, int foreQb, int backQb) {
    const int row = rows_;
    writeRow(addRowPlaces(), texts, foreQb, backQb);
    changed(true);
    return row;
}

void FlexGrid::writeRow(size_t first, std::span<const CellText> texts, int foreQb, int backQb) const {
    const size_t end = first + static_cast<size_t>(cols_);
    const bool setFore = validColor(foreQb);
    const bool setBack = validColor(backQb);
    const auto fore = static_cast<int8_t>(foreQb);
    const auto back = static_cast<int8_t>(backQb);
    const size_t given = std::min(texts.size(), end - first);
    // Each cell is written once: emptied only where no text is given. Its memory lies elsewhere in
    // the heap, mostly out of the caches: that of every cell of the row is asked for first, so that
    // the waits overlap.
    for (size_t i = first; i < first + given; ++i)
        __builtin_prefetch(cells_[i].data_ptr().d_ptr());
    for (size_t c = 0; c < given; ++c) {
        const size_t i = first + c;
        QString& cell = cells_[i];
        const CellText& text = texts[c];
        if (!text.given) {
            emptyCell(cell);
            continue;
        }
        // Characters mostly go into the cell's own memory, here rather than by a call per cell.
        if (text.string)
            writeText(cell, *text.string);
        else if (!copiedIntoCell(cell, text.latin1))
            writeText(cell, text.latin1);
        if (setFore) fore_[i] = fore;
        if (setBack) back_[i] = back;
    }
    emptyCells(first + given, end);
}

void FlexGrid::setRowValues(std::unique_ptr<RowValues> values) {
    makeRows();
    rowValues_ = std::move(values);
}

int FlexGrid::appendRowOfValues(int foreQb, int backQb) {
    const int row = rows_;
    // The row's places, as appendRow takes them; its cells keep what they hold until it is made.
    addRowPlaces();
    waiting_.resize(static_cast<size_t>(rows_));
    waiting_[static_cast<size_t>(row)] = {static_cast<int32_t>(nextSlot_++), foreQb, backQb};
    ++waitingRows_;
    changed(true);
    return row;
}

bool FlexGrid::rowWaits(int row) const {
    return row >= 0 && static_cast<size_t>(row) < waiting_.size() &&
           waiting_[static_cast<size_t>(row)].slot >= 0;
}

void FlexGrid::makeWaitingRow(int row) const {
    WaitingRow& waiting = waiting_[static_cast<size_t>(row)];
    const auto slot = static_cast<size_t>(waiting.slot);
    const int fore = waiting.fore;
    const int back = waiting.back;
    waiting.slot = -1;
    const std::span<const CellText> texts = rowValues_->rowTexts(slot);
    // The row is made in the cells a sort left in its place, which held another row's texts: a cell
    // too small for its number gets room for any number at once, so that no later run, with the
    // rows sorted the same way, finds a cell too small again.
    const size_t first = index(row, 0);
    const size_t given = std::min(texts.size(), static_cast<size_t>(cols_));
    for (size_t c = 0; c < given; ++c) {
        const CellText& text = texts[c];
        QString& cell = cells_[first + c];
        if (!text.given || text.string || (cell.isDetached() && cell.capacity() >= text.latin1.size()))
            continue;
        QString room;
        room.reserve(std::max<qsizetype>(text.latin1.size(), vb::kNumberTextSize));
        cell = std::move(room);
    }
    writeRow(first, texts, fore, back);
    if (--waitingRows_ == 0) {
        waiting_.clear();
        nextSlot_ = 0;
    }
}

void FlexGrid::makeRows() const {
    for (size_t row = 0; waitingRows_ != 0 && row < waiting_.size(); ++row)
        if (waiting_[row].slot >= 0) makeWaitingRow(static_cast<int>(row));
}

void FlexGrid::dropWaitingFrom(int row) {
    const size_t from = static_cast<size_t>(std::max(row, 0));
    for (size_t r = from; r < waiting_.size(); ++r)
        if (waiting_[r].slot >= 0) --waitingRows_;
    if (from < waiting_.size()) waiting_.resize(from);
    if (waitingRows_ == 0) forgetWaiting();
}

void FlexGrid::forgetWaiting() {
    waiting_.clear();
    waitingRows_ = 0;
    nextSlot_ = 0;
}

int FlexGrid::foreColor(int row, int col) const {
    if (!contains(row, col)) return -1;
    makeRow(row);
    return fore_[index(row, col)];
}

int FlexGrid::backColor(int row, int col) const {
    if (!contains(row, col)) return -1;
    makeRow(row);
    return back_[index(row, col)];
}

bool FlexGrid::setForeColor(int row, int col, int qbIndex) {
    if (!contains(row, col) || !validColor(qbIndex)) return false;
    makeRow(row);
    fore_[index(row, col)] = static_cast<int8_t>(qbIndex);
    changed(false);
    return true;
}

bool FlexGrid::setBackColor(int row, int col, int qbIndex) {
    if (!contains(row, col) || !validColor(qbIndex)) return false;
    makeRow(row);
    back_[index(row, col)] = static_cast<int8_t>(qbIndex);
    changed(false);
    return true;
}

bool FlexGrid::setCell(int row, int col, const QString& text, int foreQb, int backQb) {
    if (!contains(row, col)) return false;
    makeRow(row);
    const size_t i = index(row, col);
    if (validColor(foreQb)) fore_[i] = static_cast<int8_t>(foreQb);
    if (validColor(backQb)) back_[i] = static_cast<int8_t>(backQb);
    return setText(row, col, text);
}

bool FlexGrid::setCell(int row, int col, QLatin1StringView text, int foreQb, int backQb) {
    if (!contains(row, col)) return false;
    makeRow(row);
    const size_t i = index(row, col);
    if (validColor(foreQb)) fore_[i] = static_cast<int8_t>(foreQb);
    if (validColor(backQb)) back_[i] = static_cast<int8_t>(backQb);
    return setText(row, col, text);
}

int FlexGrid::colWidth(int col) const {
    return col >= 0 && col < cols_ ? colWidths_[static_cast<size_t>(col)] : -1;
}

void FlexGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= cols_) return;
    colWidths_[static_cast<size_t>(col)] = width < 0 ? -1 : width;
    changed(true);
}

void FlexGrid::clear() {
    headerChanged();
    // Every cell is emptied: rows waiting to be made need not be.
    forgetWaiting();
    emptyCells(0, fore_.size());
    std::fill(fore_.begin(), fore_.end(), int8_t(-1));
    std::fill(back_.begin(), back_.end(), int8_t(-1));
    changed(false);
}

int FlexGrid::addRow() {
    reshape(rows_ + 1, cols_);
    changed(true);
    return rows_ - 1;
}

void FlexGrid::removeRow(int row) {
    if (row < 0 || row >= rows_) return;
    if (row == 0) headerChanged();
    // A row waiting to be made leaves with its values unmade; the rows below move up with theirs.
    if (static_cast<size_t>(row) < waiting_.size()) {
        if (waiting_[static_cast<size_t>(row)].slot >= 0) --waitingRows_;
        waiting_.erase(waiting_.begin() + row);
        if (waitingRows_ == 0) forgetWaiting();
    }
    const auto first = static_cast<std::ptrdiff_t>(index(row, 0));
    const auto end = static_cast<std::ptrdiff_t>(fore_.size());
    // The row's cells go behind the grid, emptied when a row added takes them again.
    std::rotate(cells_.begin() + first, cells_.begin() + first + cols_, cells_.begin() + end);
    fore_.erase(fore_.begin() + first, fore_.begin() + first + cols_);
    back_.erase(back_.begin() + first, back_.begin() + first + cols_);
    --rows_;
    row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    changed(true);
}

void FlexGrid::sort(int col, SortOrder order) {
    if (col < 0 || col >= cols_) return;
    const int first = std::min(fixedRows_, rows_);
    const int n = rows_ - first;
    if (n < 2) return;
    // Without fixed rows the header row is sorted with the others.
    if (first == 0) headerChanged();
    makeRows();

    if (!sortScratch_) sortScratch_ = std::make_unique<SortScratch>();
    SortScratch& scratch = *sortScratch_;
    std::vector<SortKey>& keys = scratch.keys;
    keys.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QString& cell = cells_[index(first + i, col)];
        bool numeric = false;
        const double value = vb::toNumber(cell, &numeric);
        keys[static_cast<size_t>(i)] = {&cell, value, numeric};
    }
    std::vector<int>& perm = scratch.perm;
    perm.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        perm[static_cast<size_t>(i)] = i;
    if (order == SortOrder::Ascending)
        stableMergeSort(perm, scratch.merge, [&](int a, int b) { return keyLess(keys[a], keys[b]); });
    else
        stableMergeSort(perm, scratch.merge, [&](int a, int b) { return keyLess(keys[b], keys[a]); });

    // Move whole rows (texts and colours) into their new places along the permutation's cycles,
    // with one row held aside: no second copy of the grid is touched.
    std::vector<QString>& held = scratch.held;
    std::vector<int8_t>& heldFore = scratch.heldFore;
    std::vector<int8_t>& heldBack = scratch.heldBack;
    std::vector<char>& placed = scratch.placed;
    held.resize(static_cast<size_t>(cols_));
    heldFore.resize(static_cast<size_t>(cols_));
    heldBack.resize(static_cast<size_t>(cols_));
    placed.assign(static_cast<size_t>(n), 0);
    auto at = [&](int dataRow) { return index(first + dataRow, 0); };
    for (int start = 0; start < n; ++start) {
        if (placed[static_cast<size_t>(start)] || perm[static_cast<size_t>(start)] == start) continue;
        const size_t s0 = at(start);
        for (int c = 0; c < cols_; ++c) {
            held[c] = std::move(cells_[s0 + c]);
            heldFore[c] = fore_[s0 + c];
            heldBack[c] = back_[s0 + c];
        }
        int to = start;
        for (;;) {
            placed[static_cast<size_t>(to)] = 1;
            const int from = perm[static_cast<size_t>(to)];
            const size_t dst = at(to);
            if (from == start) {
                for (int c = 0; c < cols_; ++c) {
                    cells_[dst + c] = std::move(held[c]);
                    fore_[dst + c] = heldFore[c];
                    back_[dst + c] = heldBack[c];
                }
                break;
            }
            const size_t src = at(from);
            // Rows come from all over the grid: fetch the next one while this one moves.
            const auto* next = reinterpret_cast<const char*>(&cells_[at(perm[static_cast<size_t>(from)])]);
            for (size_t off = 0; off < cols_ * sizeof(QString); off += 64)
                __builtin_prefetch(next + off);
            for (int c = 0; c < cols_; ++c) {
                cells_[dst + c] = std::move(cells_[src + c]);
                fore_[dst + c] = fore_[src + c];
                back_[dst + c] = back_[src + c];
            }
            to = from;
        }
    }
    changed(false);
}

int FlexGrid::findColumnByHeader(const QString& header) const {
    if (rows_ < 1) return -1;
    makeRow(0);
    for (int c = 0; c < cols_; ++c)
        if (cells_[index(0, c)] == header) return c;
    return -1;
}

void FlexGrid::endUpdate() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0 || !pendingChange_) return;
    const bool shape = pendingShape_;
    pendingChange_ = false;
    pendingShape_ = false;
    if (listener_) listener_(shape);
}

void FlexGrid::changed(bool shape) {
    if (updateDepth_ > 0) {
        pendingChange_ = true;
        pendingShape_ = pendingShape_ || shape;
        return;
    }
    if (listener_) listener_(shape);
}
