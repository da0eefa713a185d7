/*
 * Refuses every verb but Open and any non-blank parameters, then hands the file to
 * platform::openDocument.
 */
#include "common/shell_services.h"
#include "platform/system.h"

bool ShellExecuteWrapper(const QString& file, const QString& verb, const QString& parameters, const QString&,
                         int) {
    if (verb.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) return false;
    if (!parameters.trimmed().isEmpty()) return false;
    return platform::openDocument(file);
}
