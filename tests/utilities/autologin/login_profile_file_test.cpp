/*
 * These tests pin the builder's component list and hints, the masking of passwords, and the round
 * trip of a login profile through writeLoginProfileFile and readLoginProfileFile. A write checks
 * that every component can be stored, seals PASSWORD= values with the key in
 * platform::secretKeyFile(), drops empty entries and writes CRLF lines with owner-only rights. A
 * read splits the lines, unquotes them, opens sealed passwords and counts those it cannot open. A
 * refused write returns an error text and leaves any file already at the path as it was.
 */
#include "hostile_texts.h"
#include "platform/files.h"
#include "platform/secret_store.h"
#include "platform/window_tasks.h"
#include "test_support.h"
#include "utilities/autologin/login_profile_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

using namespace autologin;

// The list holds six value tokens ending in '=' and then thirty-six key tokens, from {BACKSPACE}
// at 6 to {F16} at 41; the spot checks at 24, 25 and 26 pin the order, so a token added or moved
// fails here.
TEST(LoginComponentsTest, FortyTwoComponentsInPlayingOrder) {
    const QStringList& c = builderComponents();
    ASSERT_EQ(c.size(), 42);
    EXPECT_EQ(c.mid(0, 6), (QStringList{"START:WWW-ADDRESS-COM=", "APPLICATION-TITLE-NAME=", "PAUSEPROCESS=",
                                        "LOGINNAME=", "PASSWORD=", "USERSTRING="}));
    EXPECT_EQ(c[6], "{BACKSPACE}");
    EXPECT_EQ(c[24], "{TAB}");
    EXPECT_EQ(c[25], "{UP}");
    EXPECT_EQ(c[26], "{F1}");
    EXPECT_EQ(c[41], "{F16}");
    // Every key component is a key the player can press.
    for (int i = 6; i < 42; ++i)
        EXPECT_FALSE(keyNameOfToken(c[i]).isEmpty()) << c[i].toStdString();
    // isValueToken must be true for exactly the first six entries and false for every key token.
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(isValueToken(c[i]), i < 6) << c[i].toStdString();
}

// A bare value token gets a CRLF-joined hint; a key token, or a value token that already carries a
// value, gets an empty string.
TEST(LoginComponentsTest, HintsOfValueTokensOnly) {
    EXPECT_EQ(componentHint("PAUSEPROCESS="),
              "Function: Waits until user pause value is finished\r\nExpected: Enter secounds to wait. "
              "Numeric Values "
              "Only\r\nExample: Enter '30' to wait 30 secounds. Enter the value via the 'String Entry Box'");
    EXPECT_TRUE(
        componentHint("APPLICATION-TITLE-NAME=").contains("Expected: Enter the web site titel text. \r\n"));
    // The password hint has four CRLF lines: function, expected input, example and the storage
    // note.
    const QStringList password = componentHint("PASSWORD=").split("\r\n");
    ASSERT_EQ(password.size(), 4);
    EXPECT_EQ(password[0], "Function: Saves user password");
    EXPECT_TRUE(password[2].startsWith("Example: Enter '"));
    EXPECT_TRUE(password[2].endsWith("'. Enter the value via the 'String Entry Box'"));
    // Passwords are stored encrypted, and the hints say so.
    const QString storage = "Note: Login strings are saved as is; password strings are saved encrypted";
    EXPECT_EQ(password[3], storage);
    EXPECT_EQ(componentHint("LOGINNAME=").split("\r\n").last(), storage);
    EXPECT_EQ(componentHint("USERSTRING=").split("\r\n").last(), "Note: -");
    EXPECT_EQ(componentHint("{TAB}"), QString());
    EXPECT_EQ(componentHint("LOGINNAME=x"), QString());
}

// Any non-empty PASSWORD value becomes eight stars, whatever its length; an empty value, other
// tokens and a lower-case "password=" pass unchanged, so the match is case-sensitive.
TEST(LoginComponentsTest, PasswordsAreMaskedWhereverShown) {
    EXPECT_EQ(maskedComponentText("PASSWORD=hunter2"), "PASSWORD=********");
    EXPECT_EQ(maskedComponentText("PASSWORD=a"), "PASSWORD=********"); // the mask tells nothing of the length
    EXPECT_EQ(maskedComponentText("PASSWORD="), "PASSWORD=");
    EXPECT_EQ(maskedComponentText("LOGINNAME=bob"), "LOGINNAME=bob");
    EXPECT_EQ(maskedComponentText("password=x"), "password=x");
}

// Each test works on the one file path(); fileLines splits its bytes with platform::splitLines.
class LoginProfileFileTest : public ProgramFolderTest {
protected:
    QString path() const { return file("Broker.lgp"); }
    QStringList fileLines() const { return platform::splitLines(readAll(path())); }
};

// Clear values and keys are written as given, while the password becomes a line starting
// "PASSWORD=ENC1:". Its clear text appears nowhere in the bytes, the last line ends in CRLF, and
// reading opens the password again with nothing left unopened.
TEST_F(LoginProfileFileTest, PasswordsAreStoredEncryptedAndReadBackClear) {
    const QStringList profile{"APPLICATION-TITLE-NAME=Broker Login", "LOGINNAME=trader42", "{TAB}",
                              "PASSWORD=MySecret99", "{ENTER}"};
    ASSERT_EQ(writeLoginProfileFile(path(), profile), QString());
    const QByteArray bytes = readAll(path());
    EXPECT_FALSE(bytes.contains("MySecret99"));
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(bytes.endsWith("{ENTER}\r\n"));
    EXPECT_TRUE(lines[3].startsWith("PASSWORD=ENC1:"));
    EXPECT_EQ(lines.mid(0, 3), profile.mid(0, 3));

    // Masking with 0777 drops the file-type bits of st_mode, so only the permission bits are
    // compared.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const LoginProfileRead read = readLoginProfileFile(path());
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.items, profile);
    EXPECT_EQ(read.undecryptable, 0);
}

// An old file may hold a clear password, leading blanks and a lone LF, so "  {ENTER}\n" reads as
// "{ENTER}".
TEST_F(LoginProfileFileTest, OldFilesWithClearValuesStillLoad) {
    writeAll(path(), "LOGINNAME=trader42\r\n{TAB}\r\nPASSWORD=hunter2\r\nUSERSTRING=a,b\r\n  {ENTER}\n");
    const LoginProfileRead read = readLoginProfileFile(path());
    // An old file's unquoted comma still splits the value into two items, as it always did.
    EXPECT_EQ(read.items, (QStringList{"LOGINNAME=trader42", "{TAB}", "PASSWORD=hunter2", "USERSTRING=a", "b",
                                       "{ENTER}"}));
    // Saving it again seals the password.
    ASSERT_EQ(writeLoginProfileFile(path(), read.items), QString());
    // Because the loaded items are written again through the normal path, the clear password is
    // sealed on this save.
    EXPECT_FALSE(readAll(path()).contains("hunter2"));
    EXPECT_EQ(readLoginProfileFile(path()).items, read.items);
}

TEST_F(LoginProfileFileTest, ValuesHoldingCommasOrEdgeBlanksSurvive) {
    const QStringList profile{"USERSTRING=a,b",
                              "LOGINNAME=Smith, John",
                              "USERSTRING= padded ",
                              "PASSWORD=p,w d",
                              "USERSTRING=say \"hi\"",
                              "START:WWW-ADDRESS-COM=https://example.com/?a=1,2",
                              QStringLiteral("LOGINNAME=J\u00fcrgen"),
                              QStringLiteral("PASSWORD=\u043f\u0430\u0440\u043e\u043b\u044c")};
    ASSERT_EQ(writeLoginProfileFile(path(), profile), QString());
    EXPECT_EQ(fileLines()[0], "\"USERSTRING=a,b\"");
    EXPECT_EQ(fileLines()[4], "USERSTRING=say \"hi\""); // no comma: stays as it is
    EXPECT_EQ(readLoginProfileFile(path()).items, profile);
}

TEST_F(LoginProfileFileTest, EveryComponentReadsBackWholeOrIsRefused) {
    // For each hostile text, used as a USERSTRING and as a PASSWORD, the write must either succeed
    // and read back exactly or fail with an error and leave no file.
    for (const HostileText& h : hostileTexts()) {
        for (const char* token : {"USERSTRING=", "PASSWORD="}) {
            const QString component = QLatin1String(token) + h.text;
            SCOPED_TRACE(std::string(h.label) + " " + token);
            QFile::remove(path());
            const QString& t = component;
            // The rule the library must keep is rebuilt here from the text itself.
            const bool password = isPasswordComponent(t);
            const bool lineBreak = t.contains('\r') || t.contains('\n');
            // oneByte: every character is at most 0xFF, i.e. fits Latin-1.
            const bool oneByte =
                std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() > 0xFF; });
            // quoteToo: a quote together with a comma or edge blanks, the case quoting cannot
            // carry; "a\"b" alone does not count.
            const bool quoteToo = t.contains('"') && (t.contains(',') || t.trimmed() != t);
            // A line break is refused for any token. Otherwise a password is always savable
            // because it is sealed, and any other value needs no quoteToo clash and only one-byte
            // characters. For example, "USERSTRING=a\"b" passes and "USERSTRING=a,\"b\"" does not.
            const bool savable = !lineBreak && (password || (!quoteToo && oneByte));
            const QString error = writeLoginProfileFile(path(), {"{TAB}", component, "{TAB}"});
            // componentStorageError must agree with the write, so a value can be refused when it
            // is entered rather than at save time.
            EXPECT_EQ(componentStorageError(component).isEmpty(), savable);
            if (!savable) {
                EXPECT_FALSE(error.isEmpty());
                // The file was removed before the write, so its absence shows that a refused write
                // creates nothing.
                EXPECT_FALSE(QFile::exists(path()));
                if (lineBreak) {
                    EXPECT_TRUE(error.startsWith("A component holding a line break cannot be"));
                }
                continue;
            }
            ASSERT_EQ(error, QString());
            EXPECT_EQ(readLoginProfileFile(path()).items, (QStringList{"{TAB}", component, "{TAB}"}));
        }
    }
}

// A FIFO and /dev/zero are not regular files; reading must give read == false rather than block or
// read without end.
TEST_F(LoginProfileFileTest, OnlyARegularFileIsRead) {
    ASSERT_TRUE(makeFifo(path()));
    EXPECT_FALSE(readLoginProfileFile(path()).read);
    EXPECT_FALSE(readLoginProfileFile("/dev/zero").read);
}

// The empty entry "" is dropped, while "LOGINNAME=" with an empty value is kept as a component.
TEST_F(LoginProfileFileTest, EmptyEntriesAreLeftOut) {
    ASSERT_EQ(writeLoginProfileFile(path(), {"LOGINNAME=", "{TAB}", ""}), QString());
    EXPECT_EQ(readAll(path()), QByteArray("LOGINNAME=\r\n{TAB}\r\n"));
    EXPECT_EQ(readLoginProfileFile(path()).items, (QStringList{"LOGINNAME=", "{TAB}"}));
}

// Each refused write below returns an error, and the file still holds "LOGINNAME=old\r\n" when all
// of them have run.
TEST_F(LoginProfileFileTest, WhatCannotBeStoredLeavesTheOldFileAlone) {
    writeAll(path(), "LOGINNAME=old\r\n");
    const QString quoteAndComma = writeLoginProfileFile(path(), {"LOGINNAME=new", "USERSTRING=a,\"b\""});
    EXPECT_FALSE(quoteAndComma.isEmpty());
    EXPECT_TRUE(quoteAndComma.contains("USERSTRING=a,\"b\""));
    // A component that itself starts with a double quote is refused.
    EXPECT_FALSE(writeLoginProfileFile(path(), {"\"LOGINNAME=x"}).isEmpty());
    // One byte a character: a title with an en dash could never be found again.
    EXPECT_FALSE(writeLoginProfileFile(path(), {QStringLiteral("APPLICATION-TITLE-NAME=Broker \u2013 Login")})
                     .isEmpty());
    // Without its key no password is written at all, not even in the clear.
    writeAll(platform::secretKeyFile(), "damaged");
    // The key file holds bytes that are not a key, so sealing fails and the whole write is
    // refused.
    EXPECT_FALSE(writeLoginProfileFile(path(), {"PASSWORD=hunter2"}).isEmpty());
    EXPECT_EQ(readAll(path()), QByteArray("LOGINNAME=old\r\n"));
    // A path whose folder does not exist yields an error, not an empty result.
    EXPECT_FALSE(writeLoginProfileFile(file("no/such/folder/x.lgp"), {"{TAB}"}).isEmpty());
}

// Once the key file is gone, the sealed line cannot be opened. It is kept as its stored text,
// counted in undecryptable, and written back unchanged on the next save.
TEST_F(LoginProfileFileTest, PasswordsOfAnotherKeyStayUnreadable) {
    ASSERT_EQ(writeLoginProfileFile(path(), {"PASSWORD=MySecret99", "{ENTER}"}), QString());
    const QString stored = fileLines()[0];
    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    const LoginProfileRead read = readLoginProfileFile(path());
    EXPECT_EQ(read.undecryptable, 1);
    EXPECT_EQ(read.items, (QStringList{stored, "{ENTER}"}));
    // Saved again, the stored value is kept as it was rather than sealed twice.
    ASSERT_EQ(writeLoginProfileFile(path(), read.items), QString());
    EXPECT_EQ(fileLines()[0], stored);
}

// A password that itself begins with the mark of a sealed text is held sealed from its entry on:
// written, it is not taken for one sealed already, and read back it stays sealed (held clear, it
// would pass for one that could not be opened) and opens to the password as entered.
TEST_F(LoginProfileFileTest, APasswordBeginningWithTheMarkIsSealedToo) {
    // Typed text without the mark stays clear here and is sealed only when the profile is written;
    // an empty password gives "PASSWORD=".
    EXPECT_EQ(enteredPasswordComponent("hunter2"), "PASSWORD=hunter2");
    EXPECT_EQ(enteredPasswordComponent(""), "PASSWORD=");
    // Each of these passwords starts with "ENC1:". The last one is shaped like a real sealed text:
    // mid(5) drops the five-character mark from a sealed "x" and the mark is put back in front.
    for (const QString& password : {QStringLiteral("ENC1:MyPass"), QStringLiteral("ENC1:"),
                                    QStringLiteral("ENC1:") + platform::encryptSecret("x").mid(5)}) {
        SCOPED_TRACE(password.toStdString());
        const QString component = enteredPasswordComponent(password);
        ASSERT_TRUE(component.startsWith("PASSWORD=ENC1:"));
        // mid(9) skips "PASSWORD=", so a stored value different from the typed one shows that it
        // was sealed rather than kept as entered.
        EXPECT_NE(component.mid(9), password);
        EXPECT_EQ(openedPassword(component), std::optional<QString>(password));
        // A component sealed at entry is written and read back byte for byte and counts as opened,
        // not as undecryptable.
        ASSERT_EQ(writeLoginProfileFile(path(), {"{TAB}", component}), QString());
        EXPECT_EQ(fileLines(), (QStringList{"{TAB}", component}));
        const LoginProfileRead read = readLoginProfileFile(path());
        EXPECT_EQ(read.items, (QStringList{"{TAB}", component}));
        EXPECT_EQ(read.undecryptable, 0);
    }
    // Without its key it cannot be sealed, and is not held at all.
    writeAll(platform::secretKeyFile(), "damaged");
    // With a damaged key, a marked password cannot be sealed and comes back empty, which callers
    // take as a refusal. A plain one still comes back clear, since it needs the key only when
    // written.
    EXPECT_EQ(enteredPasswordComponent("ENC1:MyPass"), QString());
    EXPECT_EQ(enteredPasswordComponent("hunter2"), "PASSWORD=hunter2");
}

// A missing file gives read == false. The optional cap stops reading at two of the three lines,
// and the callback runs once for each item taken.
TEST_F(LoginProfileFileTest, MissingFileAndItemLimit) {
    EXPECT_FALSE(readLoginProfileFile(file("missing.lgp")).read);
    writeAll(path(), "{TAB}\r\n{TAB}\r\n{TAB}\r\n");
    int seen = 0;
    const LoginProfileRead read = readLoginProfileFile(path(), 2, [&] { ++seen; });
    EXPECT_EQ(read.items.size(), 2);
    EXPECT_EQ(seen, 2);
}

// A link at the profile's path is replaced by the profile, the user's alone; what it named keeps
// its bytes, its rights and its kind, be it a file, a device node or nothing.
TEST_F(LoginProfileFileTest, ALinkAtTheProfileIsReplacedNeverWrittenThrough) {
    QTemporaryDir outside;
    const QString named = outside.path() + "/notes.txt";
    const QString device = outside.path() + "/null";
    // A device node can be made only with the right to make one: that case is left out without it.
    const bool deviceMade =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // lstat examines a link itself rather than its target. For a missing path the call fails and
    // st stays zero-filled, which is what the dangling case compares.
    const auto statOf = [](const QString& p) {
        struct stat st {};
        ::lstat(QFile::encodeName(p).constData(), &st);
        return st;
    };
    struct Case {
        const char* label;
        QString target;
    };
    std::vector<Case> cases{{"link to a file", named}, {"dangling link", outside.path() + "/gone.lgp"}};
    if (deviceMade) cases.push_back({"link to a device node", device});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(named, "notes\r\n");
        // Each round resets the named file to 0644, so a change of its rights by the write would
        // show.
        ASSERT_TRUE(QFile::setPermissions(named, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // For the dangling link, before and after are both all-zero; they stay equal only while
        // nothing is created at the target, which the last check also asserts.
        const struct stat before = statOf(c.target);
        QFile::remove(path());
        ASSERT_TRUE(QFile::link(c.target, path()));
        ASSERT_EQ(writeLoginProfileFile(path(), {"LOGINNAME=bob", "PASSWORD=hunter2"}), QString());
        const struct stat written = statOf(path());
        EXPECT_TRUE(S_ISREG(written.st_mode));
        // 07777 includes the set-id and sticky bits, so any extra bit on the new file fails the
        // check.
        EXPECT_EQ(written.st_mode & 07777, 0600u);
        EXPECT_EQ(fileLines().size(), 2);
        const struct stat after = statOf(c.target);
        EXPECT_EQ(after.st_mode, before.st_mode) << "kind and rights of what the link named";
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(readAll(named), QByteArray("notes\r\n"));
        EXPECT_FALSE(QFile::exists(outside.path() + "/gone.lgp"));
    }
    // The skip is reported only after the cases that could run have run.
    if (!deviceMade)
        GTEST_SKIP()
            << "no right to make a device node: the case of a link to one did not run, the others did";
}
