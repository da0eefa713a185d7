#include "own_mount_namespace.h"

// Linked into the test programs declared with MOUNTS: their main gives them a mount namespace of
// their own before anything else.
bool testsupport::testProgramMounts() {
    return true;
}
