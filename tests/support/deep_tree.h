#pragma once
// Folder trees far deeper than a path may be long: made and removed one folder at a time through
// open folders, never by a path from the top, and never through a link.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace deep_tree {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Below the existing folder `top`: a chain of `depth` folders named `folder`, each holding a file
// `file` with `content`. False when a step failed.
inline bool makeChain(const QString& top, int depth, const QByteArray& folder, const QByteArray& file,
                      const QByteArray& content) {
    int at = ::open(QFile::encodeName(top).constData(), kFolderFlags);
    for (int level = 0; at >= 0 && level < depth; ++level) {
        const int below = ::mkdirat(at, folder.constData(), 0700) == 0
                              ? ::openat(at, folder.constData(), kFolderFlags)
                              : -1;
        ::close(at);
        at = below;
        if (at < 0) break;
        const int fd = ::openat(at, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool written =
            fd >= 0 && ::write(fd, content.constData(), static_cast<size_t>(content.size())) ==
                           static_cast<ssize_t>(content.size());
        if (fd >= 0) ::close(fd);
        if (!written) {
            ::close(at);
            return false;
        }
    }
    if (at < 0) return false;
    ::close(at);
    return true;
}

// Removes `top` and everything below it, however deep: it steps down into the first sub-folder
// left, removes the files of a folder without sub-folders, and steps back up to remove that folder.
// False when something could not be removed.
inline bool removeTree(const QString& top) {
    int at = ::open(QFile::encodeName(top).constData(), kFolderFlags);
    if (at < 0) return false;
    std::vector<QByteArray> names; // the folders stepped into, from the top down
    for (;;) {
        const int listed = ::dup(at);
        DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0) ::close(listed);
            ::close(at);
            return false;
        }
        QByteArray sub;
        bool removed = true;
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                if (sub.isEmpty()) sub = name;
            } else if (::unlinkat(at, e->d_name, 0) != 0) {
                removed = false;
            }
        }
        ::closedir(dir);
        if (!removed) {
            ::close(at);
            return false;
        }
        if (!sub.isEmpty()) {
            const int below = ::openat(at, sub.constData(), kFolderFlags);
            ::close(at);
            if (below < 0) return false;
            at = below;
            names.push_back(sub);
            continue;
        }
        if (names.empty()) {
            ::close(at);
            return ::rmdir(QFile::encodeName(top).constData()) == 0;
        }
        const int above = ::openat(at, "..", kFolderFlags);
        ::close(at);
        if (above < 0 || ::unlinkat(above, names.back().constData(), AT_REMOVEDIR) != 0) {
            if (above >= 0) ::close(above);
            return false;
        }
        names.pop_back();
        at = above;
    }
}

} // namespace deep_tree
