#pragma once
// The result filter window: its grid MSFGFilter holds the filter rows that the evaluation reads
// (Filter Topic, On Off, Operator, Value, Remarks), whether the window is shown or not.
#include "platform/flex_grid.h"
#include <QWidget>

class QLabel;

class zzFrmFilter : public QWidget {
    Q_OBJECT
public:
    zzFrmFilter();

    // Empties the grid to its header row.
    void HeaderMSFGFilterCalculation();
    // The window's status line.
    void FilterUserMessage(const QString& text);

    FlexGrid MSFGFilter{2, 5};
    QLabel* lblFilterUserMessage = nullptr;

signals:
    void messageShown(const QString& text);
};
