#pragma once
// Opening a document or a web address with its program. Only the verb "Open" is carried out, and
// only for http, https and mailto addresses and existing files that are not programs; nothing goes
// through a shell and no program is started, whatever the text says.
#include <QString>

// True when the request was accepted. Parameters would be a program's arguments, so a request
// with parameters is refused; the folder and the show mode have no meaning for a document.
bool ShellExecuteWrapper(const QString& file, const QString& verb, const QString& parameters,
                         const QString& directory, int showCommand);
