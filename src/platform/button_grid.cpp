/*
 * Adds widgets to layouts in the order given. Rows and columns share one template, which makes the
 * layout when none is passed; the grid places each widget from its position in the list.
 */
#include "platform/button_grid.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace platform {

namespace {
template <class Line> Line* addInOrder(const std::vector<QWidget*>& buttons, Line* line) {
    if (!line) line = new Line;
    for (QWidget* button : buttons)
        line->addWidget(button);
    return line;
}
} // namespace

QHBoxLayout* buttonRow(const std::vector<QWidget*>& buttons, QHBoxLayout* row) {
    return addInOrder(buttons, row);
}

QVBoxLayout* buttonColumn(const std::vector<QWidget*>& buttons, QVBoxLayout* column) {
    return addInOrder(buttons, column);
}

void buttonGrid(QGridLayout* grid, int row, int column, int perLine, const std::vector<QWidget*>& buttons) {
    int index = 0;
    for (QWidget* button : buttons) {
        // Position / perLine gives the line and position % perLine the column. For example, with
        // perLine 3 the fifth button (position 4) goes to cell (row+1, column+1).
        grid->addWidget(button, row + index / perLine, column + index % perLine);
        ++index;
    }
}

} // namespace platform
