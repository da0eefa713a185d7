// Every window of the suite opens whole within a screen of 1600 x 1000 free pixels, however large
// its contents make it and wherever it was placed.
#include "every_window.h"
#include "launcher/about/about_boxes.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/whole_on_screen.h"
#include "suite_wiring.h"
#include "test_support.h"
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <typeinfo>

namespace {

class WindowsOnTheScreen : public ProgramFolderTest {
protected:
    void SetUp() override {
        wireSuite();
        // The launcher's first start shows the about box modally: it is closed at once.
        setAboutModalRunner([](QDialog& box) { box.reject(); });
        before_ = platform::testing::forceAvailableArea(kArea);
    }
    void TearDown() override {
        Forms::destroyAll();
        setAboutModalRunner({});
        platform::testing::forceAvailableArea(before_);
    }
    static QString placeOf(const QWidget& w) {
        const QRect f = w.frameGeometry();
        return QStringLiteral("%1 at %2,%3 size %4 x %5")
            .arg(w.objectName())
            .arg(f.x())
            .arg(f.y())
            .arg(f.width())
            .arg(f.height());
    }
    // Shows the window of type W as its show path does and notes it when it does not stand whole
    // within the screen.
    template <class W> void open(QStringList& opened, QStringList& notWhole) {
        W* w = Forms::load<W>();
        ASSERT_NE(w, nullptr) << typeid(W).name();
        w->show();
        w->raise();
        QApplication::processEvents();
        opened << placeOf(*w);
        if (!w->isVisible() || !kArea.contains(w->frameGeometry())) notWhole << placeOf(*w);
        w->hide();
        // Placed near the screen's bottom right corner and shown again: moved in whole.
        w->move(kArea.right() - 100, kArea.bottom() - 50);
        w->show();
        QApplication::processEvents();
        if (!w->isVisible() || !kArea.contains(w->frameGeometry())) notWhole << "again: " + placeOf(*w);
        w->hide();
    }
    template <class... W> void openEach(WindowList<W...>, QStringList& opened, QStringList& notWhole) {
        (open<W>(opened, notWhole), ...);
    }

    static inline const QRect kArea{0, 0, 1600, 1000};
    ScopedScriptedDialogs dialogs;
    std::optional<QRect> before_;
};

TEST_F(WindowsOnTheScreen, EveryWindowOpensWholeWithinTheScreen) {
    QStringList opened;
    QStringList notWhole;
    openEach(EveryWindow{}, opened, notWhole);
    EXPECT_TRUE(notWhole.isEmpty()) << notWhole.join("; ").toStdString();
    // Windows that showing the others opened as well stand whole too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !kArea.contains(w->frameGeometry())) ADD_FAILURE() << placeOf(*w).toStdString();
    // Each window was tried, at the size it opened with.
    EXPECT_EQ(opened.size(), 43) << opened.join("; ").toStdString();
}

} // namespace
