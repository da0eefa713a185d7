#pragma once
// A folder shown a second time at another place (a bind mount), as a share mounted twice shows it;
// unmounted again when the test ends. Mounting needs the right to mount, and a mount namespace of
// the program's own (own_mount_namespace.h) so that no other program sees the mount: a test skips
// where either is refused.
#include "own_mount_namespace.h"
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

class ScopedBindMount {
public:
    // Shows `folder` at `at`, an existing empty folder.
    ScopedBindMount(const QString& folder, const QString& at) : at_(QFile::encodeName(at)) {
        if (!testsupport::inOwnMountNamespace())
            why_ = testsupport::noOwnMountNamespace();
        else if (::mount(QFile::encodeName(folder).constData(), at_.constData(), nullptr, MS_BIND, nullptr) ==
                 0)
            mounted_ = true;
        else
            why_ = "a bind mount is refused here (" + std::string(std::strerror(errno)) + ")";
    }
    ~ScopedBindMount() {
        if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
    }
    ScopedBindMount(const ScopedBindMount&) = delete;
    ScopedBindMount& operator=(const ScopedBindMount&) = delete;

    bool mounted() const { return mounted_; }
    // Why the mount was refused.
    std::string skipReason() const { return why_; }

private:
    QByteArray at_;
    bool mounted_ = false;
    std::string why_;
};

// A disk of its own (a memory-backed file system) mounted at an existing empty folder while the
// test lives; shown again elsewhere by a ScopedBindMount of its folder, it is one disk shown twice.
class ScopedDiskMount {
public:
    // `options` and `flags` as mount(2) takes them for a tmpfs: its size, its top folder's mode.
    explicit ScopedDiskMount(const QString& at, const char* options = "size=4m", unsigned long flags = 0)
        : at_(QFile::encodeName(at)) {
        if (!testsupport::inOwnMountNamespace())
            why_ = testsupport::noOwnMountNamespace();
        else if (::mount("tmpfs", at_.constData(), "tmpfs", flags, options) == 0)
            mounted_ = true;
        else
            why_ = "mounting a disk is refused here (" + std::string(std::strerror(errno)) + ")";
    }
    ~ScopedDiskMount() {
        if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
    }
    ScopedDiskMount(const ScopedDiskMount&) = delete;
    ScopedDiskMount& operator=(const ScopedDiskMount&) = delete;

    bool mounted() const { return mounted_; }
    std::string skipReason() const { return why_; }

private:
    QByteArray at_;
    bool mounted_ = false;
    std::string why_;
};
