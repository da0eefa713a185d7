#pragma once
// The test programs whose tests mount (a folder shown a second time, a memory disk) run in a mount
// namespace of their own in which every mount is private: what they mount is never seen by another
// program and goes with them, so the deletion checks of the test programs running beside them never
// find the mount table changing under them. A program asks for it by being declared with MOUNTS
// (pelmora_test_program, cmake/Pelmora.cmake), which links support/mounting_program.cpp.
#include <string>

namespace testsupport {

// True in the test programs declared with MOUNTS.
bool testProgramMounts();
// Gives the program a mount namespace of its own, with "/" and every mount below it private, so
// that no mount passes between it and the namespace it was copied from. Made at the start of main,
// before any thread starts: a namespace belongs to the thread that makes it (threads started later
// share it), and /proc/self/mountinfo shows the main thread's. False when it is refused.
bool enterOwnMountNamespace();
// True once the program runs in a mount namespace of its own: only then may a test mount.
bool inOwnMountNamespace();
// Why a test may not mount here: the program has no mount namespace of its own.
std::string noOwnMountNamespace();

} // namespace testsupport
