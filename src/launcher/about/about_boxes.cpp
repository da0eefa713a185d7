/*
 * Runs the suite's two about boxes and the program end that one of them can trigger. Each show
 * function fetches its box from Forms, makes it modal, runs it through runModal, reads the result
 * and unloads the box. A decline in Form4 calls endProgram. Two function-local statics hold
 * optional replacements for running a modal box and for ending the program; when they are set they
 * take over, and when they are empty the real exec path and the unload-and-quit path run.
 */
#include "launcher/about/about_boxes.h"
#include "common/launcher_services.h"
#include "launcher/about/form4.h"
#include "launcher/about/frm_zz_about.h"
#include "platform/forms.h"
#include "platform/pumping.h"
#include "platform/quit.h"
#include <QCoreApplication>
#include <QMetaObject>

namespace {
// These are function-local statics, so each replacement exists on first use and is shared by every
// caller in the program.
std::function<void(QDialog&)>& modalRunner() {
    static std::function<void(QDialog&)> runner;
    return runner;
}
std::function<void()>& endProgramHandler() {
    static std::function<void()> handler;
    return handler;
}
void runModal(QDialog& box) {
    if (modalRunner()) {
        modalRunner()(box);
        return;
    }
    // The box's loop lets events through inside the work that shows it, as a pump does.
    const platform::LettingEventsThrough modal;
    box.exec();
}
} // namespace

AboutVersionTexts& aboutVersionTexts() {
    static AboutVersionTexts texts;
    return texts;
}

// Each line wraps one module name between a fixed prefix and a fixed suffix, so the fifteen names
// give fifteen lines in the array's order.
QStringList aboutModuleLines() {
    const char* const modules[] = {
        "Pelmora",          "pelmoraConverter",    "pelmoraSymbolGenerator", "pelmoraDataGenerator",
        "pelmoraCleaner",   "pelmoraMarketViewer", "pelmoraFileRenamer",     "pelmoraLogger",
        "pelmoraCommander", "pelmoraEditor",       "pelmoraMailer",          "pelmoraQuickChart",
        "pelmoraInfo",      "pelmoraPortfolio",    "pelmoraQuintaro"};
    QStringList lines;
    for (const char* module : modules)
        lines << QStringLiteral("Pelmora(R) - ") + QString::fromLatin1(module) +
                     QStringLiteral(" 2024 - 2026");
    return lines;
}

AboutAnswer showAboutPelmora() {
    Form4& box = Forms::get<Form4>();
    box.setModal(true);
    runModal(box);
    // The answer is read before Forms::unload, so the returned value does not depend on the box
    // afterwards.
    const AboutAnswer answer = box.answer();
    Forms::unload<Form4>();
    // Declined ends the program here, yet the answer is still returned so that the caller can stop
    // its own work.
    if (answer == AboutAnswer::Declined) endProgram();
    return answer;
}

void showAboutQuintaro() {
    frmZZAbout& box = Forms::get<frmZZAbout>();
    box.setModal(true);
    runModal(box);
    Forms::unload<frmZZAbout>();
}

void flashAboutPelmora() {
    // Constructing Form4 is what sets the version texts; the show and the immediate unload only
    // make that load happen.
    Forms::get<Form4>().show();
    Forms::unload<Form4>();
}

void endProgram() {
    if (endProgramHandler()) {
        endProgramHandler()();
        return;
    }
    launcherServices().UnloadAllForms();
    // Queued, so that it also ends a program whose event loop has not started yet (the first start
    // asks before the launcher is shown).
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { platform::quitProgram(); }, Qt::QueuedConnection);
}

// An empty function makes modalRunner() test false, which sends runModal back to box.exec.
void setAboutModalRunner(std::function<void(QDialog&)> runner) {
    modalRunner() = std::move(runner);
}

void setEndProgramHandler(std::function<void()> handler) {
    endProgramHandler() = std::move(handler);
}
