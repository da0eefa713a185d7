#pragma once
// Deleting files only inside folders the user chose. One check says which folders no tool may
// clean or empty; one routine removes a file so that no link met on the way, and no folder swapped
// for a link since the files were listed, can take the removal out of the chosen folder.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace deletion {

// The folders of the user's price data that the suite knows (the launcher's, the analysis
// window's, the market viewer's, the editor's); the program installs the source.
void setPriceDataFolders(std::function<QStringList()> source);
QStringList priceDataFolders();

// A path as the file system names it: "\" read as "/", links resolved, no trailing separator;
// empty when nothing is there.
QString canonicalPath(const QString& path);

// True when the text holds CR, LF or another control character (C0, DEL, C1, the line and paragraph
// separators): one such name would become several lines of the files that keep folders and files.
bool holdsControlCharacters(const QString& text);

// True when the path, "\" read as "/", is a full path.
bool isFullPath(const QString& path);

// Why the files of this folder may not be deleted; empty when they may. Refused: a name holding
// control characters, a path that is not a full path, a file-system root, the home folder or a
// folder above it, the program folder and the price-data folders, a folder inside one of them,
// and a folder holding one of them. A folder that does not exist is refused only for its name.
QString folderRefusal(const QString& folder);
inline bool isProtectedFolder(const QString& folder) {
    return !folderRefusal(folder).isEmpty();
}

// A folder chosen for deleting as it was when its files were listed: its canonical path and its
// identity on the disk, so that a folder moved or swapped for a link since then is noticed.
struct ChosenFolder {
    QString path;
    uint64_t device = 0;
    uint64_t inode = 0;
    bool valid() const { return !path.isEmpty(); }
};
// The folder as it stands now; invalid when it is no folder.
ChosenFolder chooseFolder(const QString& folder);

enum class Removal { Trashed, Removed, Refused, Failed };

// Removes the entry `relative` ("name" or "sub/name", "/" between the parts) of the chosen folder.
// The chosen folder must still be the same folder, every folder on the way is opened without
// following links, the entry must be no folder, and a link is removed itself, never what it
// names; otherwise nothing is removed (Refused). `trash` is given the entry's path and moves it to
// the desktop's trash; when it answers false (no trash there) the entry is unlinked from the folder
// opened on the way. Failed: the entry could not be removed.
Removal removeInside(const ChosenFolder& folder, const QString& relative,
                     const std::function<bool(const QString& path)>& trash);

} // namespace deletion
