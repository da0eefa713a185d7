#pragma once
// The result files of the studies that keep one line per analysed price file (the price-times-volume
// list, the candle-stick ratio and the remeeting price ratio index): a plain text file that the
// settings windows start with its header line and the studies append to, one CR LF line per run.
//
// A line starts with the price file's name and carries each value after the delimiter, numbers in
// the platform's Str form. The delimiter setting holds a delimiter word or the character itself; a
// study maps the word in place, so the setting holds the character from its first run on.
#include <QString>

class QuintaroAnalysis;

namespace families {

// "COMMA" becomes ",", "SEMICOLONE" ";" and "BLANKSPACE" " " (exact, case-sensitive); any other
// text stays as it is, also when longer than one character. The setting is changed in place.
void mapResultFileDelimiter(QString& Delimiter);

// The price file's name as a result line starts with it: a CR or LF becomes a blank, so that a
// name cannot end the line and forge rows of its own.
QString resultLineFileName(const QString& fileName);

// Where a result file name points: an absolute path as it stands; a relative name (the default
// "Specify", a bare name, a path left from another platform) inside the program folder.
QString resultFilePath(const QString& ResultFile);

// Appends `line` to the result file named by ResultFile (resolved by resultFilePath). A file that
// cannot be written is reported once for this line: "Could Not Write to Result File : " and the
// path on the status line with a beep; false then.
bool appendResultLine(QuintaroAnalysis& mf, const QString& ResultFile, const QString& line);
// An empty line in memory the analysis object keeps, for a study to form its result line in: a line
// written at every run makes no string.
QString& resultLineBuffer(QuintaroAnalysis& mf);
// appendResultLine with the line of `parts` (each a QString or a QLatin1StringView) joined in that
// memory.
template <class... Parts>
bool appendResultLineOf(QuintaroAnalysis& mf, const QString& ResultFile, const Parts&... parts) {
    QString& line = resultLineBuffer(mf);
    (line.append(parts), ...);
    return appendResultLine(mf, ResultFile, line);
}

} // namespace families
