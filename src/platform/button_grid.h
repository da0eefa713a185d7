#pragma once
// Buttons laid out side by side or in a grid, in the order given (which is also their order on the
// window, so a caller lists them as they are to be read).
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace platform {

// Adds `buttons` side by side to `row` (a new row when none is given) and answers the row.
QHBoxLayout* buttonRow(const std::vector<QWidget*>& buttons, QHBoxLayout* row = nullptr);

// Adds `buttons` one below the other to `column` (a new column when none is given) and answers it.
QVBoxLayout* buttonColumn(const std::vector<QWidget*>& buttons, QVBoxLayout* column = nullptr);

// Lays `buttons` into `grid` left to right from cell (row, column) on, `perLine` (at least 1) to a line.
void buttonGrid(QGridLayout* grid, int row, int column, int perLine, const std::vector<QWidget*>& buttons);

} // namespace platform
