#pragma once
// The evaluator windows' part in a setting profile load: the result filter takes the profile's
// filter file, and the signal evaluator window shows the loaded settings (loaded, refreshed,
// repainted and unloaded again).
#include <QString>

namespace evaluator {

// The question a profile load asks before it closes an evaluator whose trade log holds rows.
QString profileLoadQuestion(int tradeLogRows);

void joinProfileActivation();

} // namespace evaluator
