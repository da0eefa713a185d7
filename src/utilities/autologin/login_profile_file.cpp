/*
 * Holds the components an auto-login profile is built from, their hint texts, and the login
 * profile file's reading and writing. A password component holds its value in the clear while it
 * is edited, and is sealed with platform::encryptSecret only when its line is made for the file. A
 * value that looks sealed already (one that could not be opened, or a typed password carrying the
 * mark) stays sealed both ways. readLoginProfileFile opens passwords item by item and counts those
 * it cannot open. loginProfileFileLines checks, seals and quotes each component, and
 * writeLoginProfileFile only writes once every line could be made.
 */
#include "utilities/autologin/login_profile_file.h"
#include "platform/files.h"
#include "platform/secret_store.h"
#include "platform/text_encoding.h"
#include "tools/cleaner/cleaner_lists.h"
#include <algorithm>

namespace autologin {
namespace {
// Joins the hint lines of componentHint.
const QLatin1String kCrLf("\r\n");
// A fixed length, so that the mask tells nothing about the password.
const QLatin1String kMask("********");

// The twenty key components; builderComponents() puts them after the six value tokens.
const char* const kKeyTokens[] = {"{BACKSPACE}", "{BREAK}", "{CAPSLOCK}",  "{DELETE}", "{DOWN}",
                                  "{END}",       "{ENTER}", "{ESC}",       "{HELP}",   "{HOME}",
                                  "{INSERT}",    "{LEFT}",  "{NUMLOCK}",   "{PGDN}",   "{PGUP}",
                                  "{PRTSC}",     "{RIGHT}", "{SCROLLOCK}", "{TAB}",    "{UP}"};

// The example line shared by the login name, password and user string hints.
QString exampleLine(const char* sample) {
    return QStringLiteral("Example: Enter '") + QLatin1String(sample) +
           QStringLiteral("'. Enter the value via the 'String Entry Box'");
}

// A component the item reader would not give back as it stands.
bool needsQuotes(const QString& c) {
    // A leading quote counts because the reader would take it as opening a quoted item.
    return c.contains(',') || c.startsWith('"') || c.startsWith(' ') || c.startsWith('\t') ||
           c.endsWith(' ') || c.endsWith('\t');
}
} // namespace

const QStringList& builderComponents() {
    // Built once, on the first call, in list order: 6 value tokens, 20 key tokens and 16 function
    // keys, 42 entries.
    static const QStringList list = [] {
        QStringList l;
        for (const char* t : kValueTokens)
            l << QLatin1String(t);
        for (const char* t : kKeyTokens)
            l << QLatin1String(t);
        for (int f = 1; f <= 16; ++f)
            l << QStringLiteral("{F%1}").arg(f);
        return l;
    }();
    return list;
}

// Only an exact token matches: "PASSWORD=" does, "PASSWORD=abc" does not.
bool isValueToken(const QString& text) {
    for (const char* t : kValueTokens)
        if (text == QLatin1String(t)) return true;
    return false;
}

namespace {
// Login names are kept as typed; passwords only encrypted, with the key of the program folder.
const QString kStorageNote =
    QStringLiteral("Note: Login strings are saved as is; password strings are saved encrypted");
} // namespace

QString componentHint(const QString& token) {
    QStringList lines;
    // The branches follow the order of kValueTokens, so each hint belongs to the token at that
    // index.
    if (token == QLatin1String(kValueTokens[0])) {
        lines << QStringLiteral("Function: Starts a web site with the default browser")
              << QStringLiteral("Expected: A Web Address")
              << QStringLiteral(
                     "Example: like 'https://www.example.com/login'. Enter the web address after you "
                     "have added the component via the 'String Entry Box'");
    } else if (token == QLatin1String(kValueTokens[1])) {
        lines << QStringLiteral("Function: Waits until a application is loaded")
              << QStringLiteral("Expected: Enter the web site titel text. ")
              << QStringLiteral(
                     "Example: The title of this window is 'pelmoraLogger(c)...'. Enter the string via "
                     "the 'String Entry Box'");
    } else if (token == QLatin1String(kValueTokens[2])) {
        lines << QStringLiteral("Function: Waits until user pause value is finished")
              << QStringLiteral("Expected: Enter secounds to wait. Numeric Values Only")
              << QStringLiteral(
                     "Example: Enter '30' to wait 30 secounds. Enter the value via the 'String Entry Box'");
    } else if (token == QLatin1String(kValueTokens[3])) {
        lines << QStringLiteral("Function: Saves user loginname")
              << QStringLiteral("Expected: Loginname of user") << exampleLine("trader42") << kStorageNote;
    } else if (token == QLatin1String(kValueTokens[4])) {
        lines << QStringLiteral("Function: Saves user password")
              << QStringLiteral("Expected: Password of user") << exampleLine("MySecret99") << kStorageNote;
    } else if (token == QLatin1String(kValueTokens[5])) {
        lines << QStringLiteral("Function: Saves user string") << QStringLiteral("Expected: User string")
              << exampleLine("Account 7-B#2") << QStringLiteral("Note: -");
    }
    // For any other text no line is added and the join gives an empty string.
    return lines.join(kCrLf);
}

bool isPasswordComponent(const QString& component) {
    return component.startsWith(QLatin1String(kPasswordToken));
}

QString enteredPasswordComponent(const QString& value) {
    // A value without the mark stays clear here and is sealed only when the file lines are made. A
    // value with the mark is sealed now, so that reading it back opens it once and gives the typed
    // text again instead of passing it on as a sealed password.
    if (!platform::isEncryptedSecret(value)) return QLatin1String(kPasswordToken) + value;
    const QString sealed = platform::encryptSecret(value);
    // Empty when encryption fails; the caller then shows the key file error.
    return sealed.isEmpty() ? QString() : QLatin1String(kPasswordToken) + sealed;
}

std::optional<QString> openedPassword(const QString& component) {
    // Drops the token's nine characters and opens the rest; nothing comes back when it cannot be
    // opened.
    return platform::decryptSecret(component.mid(qstrlen(kPasswordToken)));
}

QString maskedComponentText(const QString& component) {
    // A component that is no password, or a bare "PASSWORD=" without a value, is shown as it
    // stands; "PASSWORD=abc" becomes "PASSWORD=********".
    if (!isPasswordComponent(component) || component.size() == qsizetype(qstrlen(kPasswordToken)))
        return component;
    return QLatin1String(kPasswordToken) + kMask;
}

LoginProfileRead readLoginProfileFile(const QString& path, int maxItems,
                                      const std::function<void()>& afterItem) {
    LoginProfileRead out;
    QStringList items;
    const platform::FileRead read = readListBoxFile(path, items);
    // With no read the items stay empty, and refusal may tell why.
    out.read = static_cast<bool>(read);
    out.refusal = read.refusal;
    if (!out.read) return out;
    const qsizetype passwordStart = qstrlen(kPasswordToken);
    for (const QString& item : items) {
        // A negative maxItems means no limit; with 32000 the read stops after the 32000th item.
        if (maxItems >= 0 && out.items.size() >= maxItems) break;
        QString component = item;
        if (isPasswordComponent(item)) {
            // Three cases: the value cannot be opened, so it is counted and stays sealed; the
            // opened text carries the mark itself, so it stays sealed; otherwise the component
            // takes the clear text.
            const std::optional<QString> clear = platform::decryptSecret(item.mid(passwordStart));
            if (!clear)
                ++out.undecryptable;
            else if (!platform::isEncryptedSecret(*clear))
                component = QLatin1String(kPasswordToken) + *clear;
        }
        out.items << component;
        if (afterItem) afterItem();
    }
    return out;
}

namespace {
QString lineBreakError(const QString& component) {
    // Empty when there is no line break, so callers can test the result for emptiness.
    if (!component.contains('\r') && !component.contains('\n')) return {};
    // The text is masked so that a password never reaches the message, and the breaks become
    // blanks so that the message stays on one line.
    return QStringLiteral("A component holding a line break cannot be saved: ") +
           maskedComponentText(component).replace('\r', ' ').replace('\n', ' ');
}
} // namespace

QString componentStorageError(const QString& component) {
    if (QString error = lineBreakError(component); !error.isEmpty()) return error;
    // A password is checked before the other rules because it is written encrypted, so its
    // characters and quotes never reach the file as typed.
    if (isPasswordComponent(component)) return {};
    if (std::any_of(component.cbegin(), component.cend(), [](QChar ch) { return ch.unicode() > 0xFF; }))
        return QStringLiteral(
                   "A component holding characters the profile file cannot keep cannot be saved: ") +
               component;
    if (needsQuotes(component) && component.contains('"'))
        return QStringLiteral("A component holding a double quote together with a comma or leading "
                              "or trailing blanks cannot be saved: ") +
               component;
    return {};
}

LoginProfileLines loginProfileFileLines(const QStringList& components) {
    LoginProfileLines out;
    const qsizetype passwordStart = qstrlen(kPasswordToken);
    for (const QString& c : components) {
        // Empty components write no line: ["", "{TAB}"] gives a single line.
        if (c.isEmpty()) continue;
        // Written as it stands, a line break would split the component into components of its own.
        out.error = lineBreakError(c);
        if (!out.error.isEmpty()) return out;
        QString line = c;
        const QString value = c.mid(passwordStart);
        // A value still encrypted is sealed already (one that could not be decrypted on loading, or a
        // password that begins with the mark): it is kept as it was.
        if (isPasswordComponent(c) && !value.isEmpty() && !platform::isEncryptedSecret(value)) {
            const QString sealed = platform::encryptSecret(value);
            if (sealed.isEmpty()) {
                out.error = QStringLiteral("The password could not be encrypted (key file ") +
                            platform::secretKeyFile() + QStringLiteral(")");
                return out;
            }
            line = QLatin1String(kPasswordToken) + sealed;
        }
        // The file keeps one byte a character: anything beyond would come back as another character.
        if (std::any_of(line.cbegin(), line.cend(), [](QChar ch) { return ch.unicode() > 0xFF; })) {
            out.error = QStringLiteral(
                            "A component holding characters the profile file cannot keep cannot be saved: ") +
                        maskedComponentText(c);
            return out;
        }
        if (needsQuotes(line)) {
            // The item reader ends a quoted item at its next quote: such a component cannot come back whole.
            if (line.contains('"')) {
                out.error =
                    QStringLiteral("A component holding a double quote together with a comma or leading "
                                   "or trailing blanks cannot be saved: ") +
                    maskedComponentText(c);
                return out;
            }
            // "Account 7,B" is written as "\"Account 7,B\"", so that its comma does not split it.
            line = QLatin1Char('"') + line + QLatin1Char('"');
        }
        out.lines << line;
    }
    return out;
}

QString writeLoginProfileFile(const QString& path, const QStringList& components) {
    // All lines are made before anything is written: an error in any component leaves the file
    // untouched.
    const LoginProfileLines made = loginProfileFileLines(components);
    if (!made.error.isEmpty()) return made.error;
    // Only the user may read the file, from its first byte on: it holds the passwords.
    if (!platform::writeFileAtomic(path, platform::encodeFileLines(made.lines),
                                   platform::ReplacementFile::Permissions::OwnerOnly))
        return platform::writeFailureText(QStringLiteral("Could not write : ") + path, path);
    return {};
}

} // namespace autologin
