#pragma once
// A file list box: the names of the files of one folder that match a pattern, sorted, with one
// selected entry. FileListBox is plain data; FileListBoxView (file_list_box_view.h) shows it and
// reports the user's clicks, keys and focus.
#include <QString>
#include <QStringList>
#include <functional>

class FileListBox {
public:
    // The folder to list. "\" counts as a separator as "/" does; a trailing separator is allowed.
    // The list is read at once and nothing is selected.
    void setPath(const QString& folder);
    const QString& path() const { return path_; }
    // Wildcard patterns ("*", "?") separated by ";", matched without regard to case; "*.*" matches
    // every name. The list is read again.
    void setPattern(const QString& pattern);
    const QString& pattern() const { return pattern_; }
    // Reads the folder again; nothing is selected afterwards.
    void refresh();

    // The regular files of the folder (no hidden ones) whose names match, sorted by name without
    // regard to case. A missing folder lists nothing.
    int listCount() const { return static_cast<int>(names_.size()); }
    QString list(int index) const;
    const QStringList& names() const { return names_; }

    // -1 when nothing is selected.
    int listIndex() const { return listIndex_; }
    // Selects entry `index` and raises onClick, as a user's click would, also when it was selected
    // already; -1 clears the selection without a click. Any other index changes nothing: false.
    bool setListIndex(int index);
    // Moves the selection without a click (a view following its own current row).
    bool select(int index);
    // The selected name, or empty.
    QString fileName() const { return list(listIndex_); }
    // The full path of entry `index` in the listed folder, or empty outside the list.
    QString filePath(int index) const;
    // The listed folder with "/" separators and without a trailing one.
    const QString& folder() const { return folder_; }

    // The click handler of the box's owner.
    std::function<void()> onClick;
    // Tells a view that the names or the selection changed.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void read();
    void changed() {
        if (listener_) listener_();
    }

    QString path_;
    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList names_;
    int listIndex_ = -1;
    std::function<void()> listener_;
};
