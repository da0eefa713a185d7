#pragma once
// The result files of the studies that write one line per analysed price file: the user picks the
// file in a settings window, which then starts it empty with its header line. A file that already
// holds lines is emptied only after the user agrees, since those lines may be the only copy of an
// earlier run's results.
#include <QString>
#include <QStringList>
#include <optional>

class QuintaroAnalysis;

namespace settings {

class SettingsDialog;

// Asks for the file with the launcher's dialog that takes an existing file or a new name, starting
// in the folder of `current`. Nothing chosen, or emptying a file with lines declined: shows
// `noFileMessage` on the status line, beeps and answers nothing.
std::optional<QString> chooseResultFile(QuintaroAnalysis& mf, const QString& current,
                                        const QString& noFileMessage);

// Empties (or creates) the file and writes the header line, the names joined by `delimiter`.
void startResultFile(const QString& path, const QStringList& names, const QString& delimiter);

// The whole choice in a settings window: the chosen path goes into the path box (text and tool
// tip) and the variable, then the file is started with the names joined by `delimiter`. Nothing
// chosen: nothing changes.
void pickResultFile(SettingsDialog& window, const QString& pathBox, QString& variable,
                    const QString& noFileMessage, const QStringList& names, const QString& delimiter);

// The words a delimiter list offers.
QStringList delimiterWords();

} // namespace settings
