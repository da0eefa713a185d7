#pragma once
// The evaluator windows' part in a setting profile load: the result filter takes the profile's
// filter file, and the signal evaluator window shows the loaded settings (loaded, refreshed,
// repainted and unloaded again).
namespace evaluator {

void joinProfileActivation();

} // namespace evaluator
