/*
 * Builds a fixed 420 by 200 window of two centred labels: the product name in bold at triple size
 * above the suite name.
 */
#include "analysis/window/frm_zz_splash_screen.h"
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

frmZZSplashScreen::frmZZSplashScreen() {
    setObjectName("frmZZSplashScreen");
    setWindowTitle("Quintaro");
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel("Quintaro(R)", this);
    QFont big = name->font();
    // Scaled from the label's inherited point size, so a 9-point default becomes 27 points.
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* suite = new QLabel("Pelmora Analysis", this);
    suite->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(suite);
    resize(420, 200);
}
