#include "own_mount_namespace.h"
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

namespace {
bool entered = false;
std::string missing = "the program was not declared with MOUNTS";

void refused(const char* step) {
    missing = std::string(step) + " is refused here (" + std::strerror(errno) + ")";
}
} // namespace

// The programs declared with MOUNTS link the definition that says so; every other one mounts
// nothing and stays in the namespace it was started in.
__attribute__((weak)) bool testProgramMounts() {
    return false;
}

bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        refused("unshare");
        return false;
    }
    // A copied mount stays a peer of the one it was copied from until it is made private: a mount
    // made below it would still show in the other namespace, and one made there would show here.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        refused("making its mounts private");
        return false;
    }
    entered = true;
    return true;
}

bool inOwnMountNamespace() {
    return entered;
}

std::string noOwnMountNamespace() {
    return "no mount namespace of its own: " + missing +
           "; without one its mounts would show in the other programs";
}

} // namespace testsupport
