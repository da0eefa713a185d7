#pragma once
// A file made immutable, as "chattr +i" makes it: nobody, the super-user included, may remove,
// rename or link it while the attribute is set. The guard clears the attribute when it goes, so the
// test's folder can be removed.
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class ScopedImmutableFile {
public:
    explicit ScopedImmutableFile(const QString& path) : path_(QFile::encodeName(path)) {
        error_ = setImmutable(true);
        set_ = error_.isEmpty();
    }
    ~ScopedImmutableFile() {
        if (set_) setImmutable(false);
    }
    ScopedImmutableFile(const ScopedImmutableFile&) = delete;
    ScopedImmutableFile& operator=(const ScopedImmutableFile&) = delete;

    // Empty once the file is immutable; otherwise why it could not be made so (no right to set the
    // attribute, or a file system without it).
    const QString& error() const { return error_; }

private:
    QString setImmutable(bool on) const {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
        QString why;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) why = QString::fromLocal8Bit(std::strerror(errno));
        }
        ::close(fd);
        return why;
    }

    QByteArray path_;
    QString error_;
    bool set_ = false;
};
