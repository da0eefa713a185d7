/*
 * Builds a small top-level tool window of price labels and a "Fix form" button, bound for its
 * lifetime to one analysis object. Its position is read from and written to that object's
 * QuickLeft and QuickTop, converting pixels and twips through kTwipsPerPixel.
 */
#include "analysis/window/frm_quick_data.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

frmQuickData::frmQuickData() : frmQuickData(QuintaroAnalysis::programAnalysis()) {}

// With no parent and Qt::Tool it is a top-level tool window; mf_ is a reference, so the analysis
// window unloads it in its own destructor.
frmQuickData::frmQuickData(QuintaroAnalysis& mf) : QWidget(nullptr, Qt::Tool), mf_(mf) {
    setObjectName("frmQuickData");
    setWindowTitle("QuickData");
    auto* layout = new QVBoxLayout(this);
    const auto label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        layout->addWidget(l);
        return l;
    };
    lblDate = label("lblDate", "Date :");
    lblOpen = label("lblOpen", "Open :");
    lblHigh = label("lblHigh", "High :");
    lblLow = label("lblLow", "Low :");
    lblClose = label("lblClose", "Close :");
    lblVolume = label("lblVolume", "Volume :");
    lblChangeInProcentFromLastClose = label("lblChangeInProcentFromLastClose", "Change :");
    lblRelativeDifferenceFromLastClose = label("lblRelativeDifferenceFromLastClose", "Change :");
    lblValue = label("lblValue", "Value : 000'000'000'000");
    lblTimePeriodesForwardFromToday = label("lblTimePeriodesForwardFromToday", "TPFFTD : 00000");
    lblTimePeriodesBackFromToday = label("lblTimePeriodesBackFromToday", "TPBFTD : 00000");
    cmdFixForm = new QPushButton("Fix form", this);
    cmdFixForm->setObjectName("cmdFixForm");
    layout->addWidget(cmdFixForm);
    connect(cmdFixForm, &QPushButton::clicked, this, &frmQuickData::FixQuickDataPosition);
    // Called last, after the layout holds every label, so the move applies to the finished window.
    Form_Load();
}

void frmQuickData::Form_Load() {
    // Reading back a position stored by FixQuickDataPosition divides the same factor out, so the
    // window reopens at the pixel it was fixed at.
    move(static_cast<int>(std::lround(mf_.QuickLeft / kTwipsPerPixel)),
         static_cast<int>(std::lround(mf_.QuickTop / kTwipsPerPixel)));
}

void frmQuickData::FixQuickDataPosition() {
    // Only the stored variables change; the position reaches a file when a profile is next saved.
    mf_.QuickLeft = x() * kTwipsPerPixel;
    mf_.QuickTop = y() * kTwipsPerPixel;
}
