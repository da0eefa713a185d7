/*
 * One LauncherState for the whole program, built on first call.
 */
#include "launcher/launcher_state.h"

LauncherState& launcherState() {
    static LauncherState state;
    return state;
}
