/*
 * Tests the commander window without opening any real module. The fixture swaps the launcher
 * opener and each module's open action for recorders, so the tests can check what creating the
 * window and clicking its buttons would have opened. TearDown destroys every form first, then
 * restores the saved module table and clears the opener. The window's module list is a set of
 * check boxes that show or hide buttons, and a label click toggles whether the list is shown.
 */
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "test_support.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

class CommanderWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    // Copied when the fixture is constructed, before SetUp replaces the open actions, so TearDown
    // can put the original actions back.
    std::vector<CommanderModule> saved = commanderModules();
    int launcherOpened = 0;
    QStringList opened;

    void SetUp() override {
        setCommanderLauncherOpener([this] { ++launcherOpened; });
        for (CommanderModule& m : commanderModules()) {
            const QString name = QString::fromLatin1(m.name);
            // cmdPelmoraLoggerStart keeps its own open action, and the first test expects its
            // button to be disabled.
            if (name != "cmdPelmoraLoggerStart") m.open = [this, name] { opened << name; };
        }
    }
    void TearDown() override {
        Forms::destroyAll();
        commanderModules() = saved;
        setCommanderLauncherOpener({});
    }
    QListWidgetItem* entry(frmPelmoraCommander& w, const char* text) {
        // value(0) yields null when no item matches the text exactly, so a misspelt entry crashes
        // the test rather than passing.
        return w.lstCommander->findItems(text, Qt::MatchExactly).value(0);
    }
};

TEST_F(CommanderWindow, OpensTheLauncherAndEveryModuleFromItsButton) {
    auto& w = Forms::get<frmPelmoraCommander>();
    EXPECT_EQ(w.windowTitle(), "pelmoraCommander");
    EXPECT_EQ(launcherOpened, 1);
    // Fourteen entries, each checked except pelmoraPortfolio, as the loop below checks.
    EXPECT_EQ(w.lstCommander->count(), 14);
    EXPECT_TRUE(w.lstCommander->isHidden());
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(w.lstCommander->item(i)->checkState() == Qt::Checked,
                  w.lstCommander->item(i)->text() != "pelmoraPortfolio");
    w.button("cmdPelmoraCleanerStart")->click();
    w.button("cmdQuintaro")->click();
    EXPECT_EQ(opened, (QStringList{"cmdPelmoraCleanerStart", "cmdQuintaro"}));
    EXPECT_FALSE(w.button("cmdPelmoraLoggerStart")->isEnabled()); // no module behind it

    // The converter button shows a message before opening; the scripted Ok lets the click go on to
    // the module.
    dialogs.answer(MsgAnswer::Ok);
    w.button("cmdPelmoraMetaStockConverter")->click();
    EXPECT_EQ(lastDialog(dialogs).kind, "message");
    EXPECT_EQ(opened.last(), "cmdPelmoraMetaStockConverter");
}

TEST_F(CommanderWindow, TheModuleListHidesAndShowsItsButtonsOnly) {
    auto& w = Forms::get<frmPelmoraCommander>();
    entry(w, "pelmoraMailer")->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(w.button("cmdpelmoraMailer")->isHidden());
    EXPECT_FALSE(w.button("cmdPelmoraInfo")->isHidden());
    entry(w, "pelmoraMailer")->setCheckState(Qt::Checked);
    EXPECT_FALSE(w.button("cmdpelmoraMailer")->isHidden());

    // Toggling pelmoraPortfolio on and off leaves each of these three buttons visible.
    entry(w, "pelmoraPortfolio")->setCheckState(Qt::Checked);
    entry(w, "pelmoraPortfolio")->setCheckState(Qt::Unchecked);
    for (const char* b : {"cmdPelmoraPortfolio", "cmdPelmoraWord", "cmdPelmoraDataGenerator"})
        EXPECT_FALSE(w.button(b)->isHidden()) << b;

    // Each label click toggles the list, so two clicks bring it back to hidden.
    w.lblUserMessageConverterModule_Click();
    EXPECT_FALSE(w.lstCommander->isHidden());
    w.lblUserMessageConverterModule_Click();
    EXPECT_TRUE(w.lstCommander->isHidden());
    EXPECT_FALSE(w.moduleListShown());
}
