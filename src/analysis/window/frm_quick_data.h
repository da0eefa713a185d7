#pragma once
// The floating quick-data window: the prices of the bar under the cursor over ScreenMain. It opens
// at the position kept in QuickLeft and QuickTop (twips); "Fix form" stores its present position
// there, so the next saved profile keeps it.
#include <QWidget>

class QLabel;
class QPushButton;
class QuintaroAnalysis;

class frmQuickData : public QWidget {
    Q_OBJECT
public:
    // The analysis window of the program (Forms), or the given one.
    frmQuickData();
    explicit frmQuickData(QuintaroAnalysis& mf);

    void Form_Load();
    void FixQuickDataPosition();
    // The analysis object whose variables it reads and writes.
    const QuintaroAnalysis& analysis() const { return mf_; }

    QPushButton* cmdFixForm = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblOpen = nullptr;
    QLabel* lblHigh = nullptr;
    QLabel* lblLow = nullptr;
    QLabel* lblClose = nullptr;
    QLabel* lblVolume = nullptr;
    QLabel* lblChangeInProcentFromLastClose = nullptr;
    QLabel* lblRelativeDifferenceFromLastClose = nullptr;
    QLabel* lblValue = nullptr;
    QLabel* lblTimePeriodesForwardFromToday = nullptr;
    QLabel* lblTimePeriodesBackFromToday = nullptr;

private:
    QuintaroAnalysis& mf_;
};
