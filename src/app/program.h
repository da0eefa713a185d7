#pragma once
// The suite's two programs as their main() runs them, once the application is made: the program
// folder, the joins between the modules, the first window and the event loop, which ends with the
// last window. Each answers the event loop's exit code.

// `pelmora`: starts at the launcher, after its start-up.
int runFromTheLauncher();
// `pelmora-commander`: starts at the command window.
int runFromTheCommander();
