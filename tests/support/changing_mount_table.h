#pragma once
// A mount table that changes while the deletion check reads it, as under another program's heavy
// mount activity: a memory disk of the test's own is mounted or unmounted each time the check has
// just read the table, at the first `times` reads (at every read with kEveryRead). Mounting needs
// the right to mount and a mount namespace of the program's own (own_mount_namespace.h), so that no
// other program sees the changes: a test skips where either is refused.
#include "common/deletion_guard.h"
#include "own_mount_namespace.h"
#include "platform/trash.h"
#include <QFile>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <sys/mount.h>

class ChangingMountTable {
public:
    static constexpr int kEveryRead = INT_MAX;

    // Changes the table by a disk mounted at `seat`, an existing empty folder: from the first time
    // the check reaches `from` on, or from now when unset.
    ChangingMountTable(const QString& seat, int times, std::optional<deletion::testing::Moment> from = {})
        : seat_(QFile::encodeName(seat)), left_(times), started_(!from) {
        if (!testsupport::inOwnMountNamespace()) {
            why_ = testsupport::noOwnMountNamespace();
            return;
        }
        // A change the check has not read yet: its next look at the table reads it.
        if (!toggle()) {
            why_ = "mounting a disk is refused here (" + std::string(std::strerror(errno)) + ")";
            return;
        }
        deletion::testing::setHook([this, from](deletion::testing::Moment moment, const QString&) {
            if (!started_) {
                // Once more at the start, so that the check's next look reads the table again.
                if (moment == *from) started_ = toggle();
                return;
            }
            if (moment != deletion::testing::Moment::MountTableRead || left_ == 0) return;
            if (left_ != kEveryRead) --left_;
            if (toggle()) ++changes_;
        });
    }
    ~ChangingMountTable() {
        deletion::testing::setHook({});
        if (mounted_) ::umount2(seat_.constData(), MNT_DETACH);
    }
    ChangingMountTable(const ChangingMountTable&) = delete;
    ChangingMountTable& operator=(const ChangingMountTable&) = delete;

    // False when the disk could not be mounted; skipReason() says why.
    bool usable() const { return why_.empty(); }
    std::string skipReason() const { return why_; }
    // How many times the table changed while the check was reading it.
    int changesWhileRead() const { return changes_; }

private:
    bool toggle() {
        const bool done = mounted_ ? ::umount2(seat_.constData(), MNT_DETACH) == 0
                                   : ::mount("tmpfs", seat_.constData(), "tmpfs", 0, "size=64k") == 0;
        if (done) mounted_ = !mounted_;
        return done;
    }

    QByteArray seat_;
    int left_;
    bool started_;
    bool mounted_ = false;
    int changes_ = 0;
    std::string why_;
};

// The desktop's trash, whose check finds the mount table changing as it reads it, at its first
// `times` reads; `changes` gets how many times it changed.
inline deletion::Trash trashWhileTheMountTableChanges(const QString& seat, int times, int* changes) {
    return [seat, times, changes](const platform::TrashEntry& entry) {
        const ChangingMountTable changing(seat, times);
        const platform::TrashResult result = platform::moveToTrashAt(entry);
        *changes = changing.changesWhileRead();
        return result;
    };
}
