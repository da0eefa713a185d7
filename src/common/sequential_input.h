#pragma once
// Reading a text file item by item, as the runtime's comma-separated input does: an item ends at a
// comma or a line end (CR LF, CR or LF, each one end), blanks around it are dropped, and an item
// that begins with a double quote runs to the next double quote (it may hold commas and line
// ends); text after the closing quote up to the item's end is dropped. A blank line is one empty
// item. Works on the file's bytes without copying them.
#include <QString>
#include <string_view>

class SequentialItemReader {
public:
    explicit SequentialItemReader(std::string_view bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // True when every byte has been read: the runtime's EOF.
    bool atEnd() const { return p_ == end_; }
    // Reads the next item; false (and no item) at the end of the data.
    bool next(std::string_view& item);

private:
    const char* p_;
    const char* end_;
};

// The number an item spells in the runtime's syntax (blanks around it, sign, digits with one ".",
// exponent by E or D); the same rules as vb::toNumber. An empty item reads as 0, as the runtime's
// input into a numeric variable does. False when the item is no number.
bool numberFromItem(std::string_view item, double& value);

inline QString itemText(std::string_view item) {
    return QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
}

// The last item of a file read item by item (an auto-load file: the last item counts); empty when
// the file cannot be read.
QString lastItemOfFile(const QString& path);
// The line an auto-load file holds for a profile path: the path itself, in quotes when it holds a
// comma, so that the item reader gives it back whole.
QString autoLoadProfileLine(const QString& path);
