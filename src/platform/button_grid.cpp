#include "platform/button_grid.h"
#include <QGridLayout>
#include <QHBoxLayout>

namespace platform {

QHBoxLayout* buttonRow(const std::vector<QWidget*>& buttons, QHBoxLayout* row) {
    if (!row) row = new QHBoxLayout;
    for (QWidget* button : buttons)
        row->addWidget(button);
    return row;
}

void buttonGrid(QGridLayout* grid, int row, int column, int perLine, const std::vector<QWidget*>& buttons) {
    int index = 0;
    for (QWidget* button : buttons) {
        grid->addWidget(button, row + index / perLine, column + index % perLine);
        ++index;
    }
}

} // namespace platform
