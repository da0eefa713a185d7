#pragma once
// The login components an auto-login profile is built from, and the login profile file: one
// component a line, read back item by item. Passwords are kept encrypted in the file and never
// shown: every text that reaches the screen goes through maskedComponentText().
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace autologin {

// The six value tokens, in the order of the components list.
inline constexpr const char* kValueTokens[6] = {"START:WWW-ADDRESS-COM=",
                                                "APPLICATION-TITLE-NAME=",
                                                "PAUSEPROCESS=",
                                                "LOGINNAME=",
                                                "PASSWORD=",
                                                "USERSTRING="};
inline constexpr const char* kPasswordToken = "PASSWORD=";

// The 42 entries of the components list: the value tokens, twenty key tokens and "{F1}" to "{F16}".
const QStringList& builderComponents();
bool isValueToken(const QString& text);
// The hint lines of a value token joined by CR LF; empty for any other text.
QString componentHint(const QString& token);

// True for a component that holds a password ("PASSWORD=" and its value).
bool isPasswordComponent(const QString& component);
// A password component holds its value in the clear, or sealed when the value has the "ENC1:" mark
// of a sealed secret: one that could not be opened with the key of this program folder, or a
// password that itself begins with the mark (held clear, it would pass for a sealed one).

// The component of a password the user entered: sealed when it begins with the mark; empty when it
// cannot be sealed.
QString enteredPasswordComponent(const QString& value);
// The clear password of a password component; nothing when it is sealed and cannot be opened.
std::optional<QString> openedPassword(const QString& component);
// The component as it may be shown: a password's value is replaced by a mask of fixed length.
QString maskedComponentText(const QString& component);

// What a profile file gave back.
struct LoginProfileRead {
    bool read = false;     // the file existed and could be read
    QString refusal;       // why a file larger than a list can be was not read
    QStringList items;     // the components, passwords clear or sealed as above
    int undecryptable = 0; // passwords that could not be decrypted: they stay as stored and are never typed
};
// Reads a login profile file item by item (an item ends at a comma or a line end; a quoted item
// keeps its commas). Encrypted passwords come back in the clear unless their clear text begins with
// the mark; old files with clear values read as they stand. `afterItem` runs after each item (the
// window lets events through).
LoginProfileRead readLoginProfileFile(const QString& path, int maxItems = -1,
                                      const std::function<void()>& afterItem = {});

// The lines of a login profile file: the non-empty components in order, passwords encrypted (a
// sealed one as it stands), and a component that the item reader would not give back whole (a
// comma, blanks at either end, a leading quote) written in double quotes.
struct LoginProfileLines {
    QStringList lines;
    QString error; // why the profile cannot be stored; empty when it can
};
LoginProfileLines loginProfileFileLines(const QStringList& components);
// Why a component cannot be kept in a profile file, checked where it is entered: a line break
// (which would come back as components of its own), a character beyond the file's one byte, or a
// double quote together with what needs the quotes (a comma, blanks at its ends, a leading quote).
// A password is stored encrypted, so only its line breaks count. Empty when it can be kept.
QString componentStorageError(const QString& component);
// Writes the file (mode 0600, through a temporary file and a rename); the error text, or empty.
QString writeLoginProfileFile(const QString& path, const QStringList& components);

} // namespace autologin
