#pragma once
// The launcher's symbol list: its entries in file order, each with its tick (a ticked entry is a
// selected one), and one current entry. Loaded from and saved to a symbol-list file.
#include <QString>
#include <QStringList>
#include <vector>

struct LauncherContext;

struct SymbolEntry {
    QString text;
    bool ticked = false;
};

class SymbolList {
public:
    static constexpr int kMaxSymbols = 32000;

    const std::vector<SymbolEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const QString& text(int index) const { return entries_[static_cast<size_t>(index)].text; }
    bool ticked(int index) const { return entries_[static_cast<size_t>(index)].ticked; }
    void setTicked(int index, bool ticked);
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index); // -1 for none; out-of-range indexes are ignored
    // The ticked entries in list order.
    QStringList tickedSymbols() const;

    // The file a list-file name stands for: "Specify" (the setting's default) and an empty name
    // stand for no file (empty); a relative name lies in the program folder, never in the working
    // folder the program happens to run in.
    static QString listFilePath(const QString& name);

    // ReadSymbolList: replaces the list by the valid items of the file and ticks them all.
    void ReadSymbolList(const QString& path, LauncherContext& ctx);
    // WriteSymbolList: writes the non-empty entries, upper-cased, in list order, then loads the
    // file again. The file is replaced as a whole; when that fails the old file and the list stay
    // and false is returned.
    bool WriteSymbolList(const QString& path, LauncherContext& ctx);
    // ValidateSymbol: false (and the errors flag set) for an item with a control character, or one
    // that could reach outside a folder when it becomes part of a file name.
    static bool ValidateSymbol(const QString& item, bool& errorsFlag, LauncherContext& ctx);

    // "Add Symbol": a non-empty text is added upper-cased at the end and becomes current.
    void addSymbol(const QString& text);
    // "Delete Symbol": removes the current entry; false when there is none.
    bool deleteCurrent();
    // "Select All" / "Select None": with an empty list nothing changes and false is returned.
    bool selectAll(LauncherContext& ctx);
    bool selectNone(LauncherContext& ctx);

    void clear();

private:
    std::vector<SymbolEntry> entries_;
    int current_ = -1;
};

// A symbol may become part of a file name: it holds no path separator, ":", "..", nor control
// character.
bool isBareSymbolName(const QString& symbol);
// Upper case as the list files keep it: ASCII and the accented letters of the single-byte set.
QString symbolUpper(const QString& text);
