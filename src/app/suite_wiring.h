#pragma once
// Joins the modules of the suite that do not know each other: which window opens which, the
// switches the converter shares with the cleaner, the folders no tool may delete in, and the
// launcher's symbol list as the converter's; and the wheel rule of every window's combo and number
// boxes.
void wireSuite();
