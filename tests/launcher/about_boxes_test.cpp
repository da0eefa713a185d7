/*
 * Checks the launcher's about boxes. Form4 shows the version texts, module list and disclaimer and
 * returns an AboutAnswer; frmZZAbout shows the version. The fixture saves
 * launcherServices().BeepOnOff and resets the beep count before each test, then restores the
 * switch and destroys all Forms afterwards. ScopedScriptedAboutBoxes takes queued button clicks
 * and records which boxes were shown and how often the program was ended.
 */
#include "common/launcher_services.h"
#include "launcher/about/about_boxes.h"
#include "launcher/about/form4.h"
#include "launcher/about/frm_zz_about.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "scripted_about_boxes.h"
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AboutBoxesTest : public ::testing::Test {
protected:
    AboutBoxesTest() : savedBeep_(launcherServices().BeepOnOff) { platform::resetBeepCount(); }
    ~AboutBoxesTest() override {
        launcherServices().BeepOnOff = savedBeep_;
        Forms::destroyAll();
    }

private:
    int16_t savedBeep_;
};

TEST_F(AboutBoxesTest, Form4LoadSetsTheVersionTextsThatOutliveIt) {
    // Clearing the texts first proves that the flash's load of Form4 fills them, and that they
    // stay after the form is unloaded.
    aboutVersionTexts() = {};
    flashAboutPelmora();
    EXPECT_FALSE(Forms::isLoaded<Form4>());
    EXPECT_EQ(aboutVersionTexts().VersionNumberString, "Version number: 1.0.0.0.");
    EXPECT_EQ(aboutVersionTexts().VersionDateString, "Last change: 12. December 2026");

    Form4& box = Forms::get<Form4>();
    EXPECT_EQ(box.windowTitle(), "About Pelmora & included modules");
    // SkipEmptyParts drops blank lines, so only module lines are counted.
    const QStringList modules = box.txtModuleComponents->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(modules.size(), 15);
    EXPECT_EQ(modules, aboutModuleLines());
    EXPECT_TRUE(modules.first().contains("Pelmora"));
    EXPECT_TRUE(modules[1].contains("pelmoraConverter"));
    EXPECT_TRUE(modules.last().contains("pelmoraQuintaro"));
    EXPECT_TRUE(box.lblDisclaimer->text().contains("own risk"));
    EXPECT_EQ(box.OKButtonAbout->text(), "OK - I Accept");
    EXPECT_EQ(box.Command1->text(), "I Do NOT Accept Terms and Condition");
}

TEST_F(AboutBoxesTest, EachButtonClosesForm4WithItsAnswer) {
    ScopedScriptedAboutBoxes boxes;
    const std::pair<const char*, AboutAnswer> cases[] = {{"OKButtonAbout", AboutAnswer::Accepted},
                                                         {"CancelButton", AboutAnswer::Closed},
                                                         {"Command1", AboutAnswer::Declined}};
    for (const auto& [button, expected] : cases) {
        boxes.clicks.push_back(button);
        EXPECT_EQ(showAboutPelmora(), expected) << button;
        EXPECT_FALSE(Forms::isLoaded<Form4>()) << button;
    }
    // Only declining the terms ends the program.
    EXPECT_EQ(boxes.programEnds, 1);
    EXPECT_EQ(boxes.shown, QStringList({"Form4", "Form4", "Form4"}));
}

TEST_F(AboutBoxesTest, Form4RunsModallyInItsOwnEventLoop) {
    // A zero-delay timer fires only once the dialog's own modal event loop is running, so it finds
    // the box as the active modal widget and can click OK.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<Form4*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isModal());
        box->OKButtonAbout->click();
    });
    EXPECT_EQ(showAboutPelmora(), AboutAnswer::Accepted);
}

TEST_F(AboutBoxesTest, QuintaroAboutBoxShowsTheVersionAndBeepsEvenWithBeepOff) {
    flashAboutPelmora();
    // Beep is switched off, yet showing the box is expected to beep once.
    launcherServices().BeepOnOff = 0;
    platform::resetBeepCount();
    ScopedScriptedAboutBoxes boxes;
    QString shownVersion;
    // The runner stands in for the modal loop: it reads the caption and version labels, then
    // closes the box with Cancel.
    setAboutModalRunner([&](QDialog& dialog) {
        auto& box = static_cast<frmZZAbout&>(dialog);
        shownVersion = box.lblVersionCaption->text() + " " + box.lblVersion->text();
        box.CancelButton->click();
    });
    showAboutQuintaro();
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_EQ(shownVersion, "Version: Version number: 1.0.0.0.");
    EXPECT_FALSE(Forms::isLoaded<frmZZAbout>());
}

} // namespace
