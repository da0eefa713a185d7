/*
 * Loads one stage's file as a single text and puts it into the launcher's last-download view; each
 * step acts only when one of the two view options is 1.
 */
#include "launcher/last_download_view.h"
#include "common/launcher_services.h"
#include "launcher/launcher_host.h"
#include "launcher/launcher_state.h"
#include "launcher/price_file.h"
#include <QFile>

void ReadFileForDisplay(int16_t option, int16_t showSequenz, const QString& path, QString& text) {
    if (option != 1 && showSequenz != 1) return;
    QByteArray bytes;
    const platform::FileRead read = platform::readFileBytes(path, bytes, platform::kDocumentLimit);
    // The two checks are separate: a too-large file puts the refusal text in place of the content,
    // while any other failed read leaves text unchanged.
    if (read.tooLarge()) text = read.refusal;
    if (read) text = joinedText(bytes);
}

void ShowLastDownloadData(int16_t option, int16_t showSequenz, const QString& text, const QString& symbol,
                          const QString& captionPrefix, LauncherContext& ctx) {
    if (option != 1 && showSequenz != 1) return;
    LauncherState& state = launcherState();
    // Compares the text before replacing it, so a repeated identical text does not beep.
    if (state.lastDownloadText != text) ctx.services.beepIfOn();
    state.lastDownloadText = text;
    state.lastDownloadCaption = captionPrefix + symbol;
    ctx.window.showLastDownload();
    ctx.services.UM(captionPrefix + symbol + QStringLiteral(" Completed. TimeOut"));
}
