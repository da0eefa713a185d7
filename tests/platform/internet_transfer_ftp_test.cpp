#include "loopback_ftp_server.h"
#include "platform/internet_transfer.h"
#include "scripted_ftp_server.h"
#include "test_support.h"
#include <gtest/gtest.h>

using platform::InternetTransfer;
using Outcome = InternetTransfer::Outcome;

namespace {
const QByteArray kMessage = "someone@example.org\r\n\r\nThe chart stays empty.\r\nSecond line\r\n";

class FtpTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << "pyftpdlib did not start (python3-pyftpdlib installed?)";
        ASSERT_TRUE(local.isValid());
        writeAll(localFile(), kMessage);
        // A time-out that only a failing server reaches, however loaded the machine.
        transfer.setRequestTimeout(120000);
    }
    QString localFile() const { return local.path() + "/UHM.txt"; }
    // The loopback server offers no TLS: these logins carry the user's consent to go unencrypted.
    InternetTransfer::FtpLogin login() const { return {server.user(), server.password(), true}; }
    InternetTransfer::Result upload(const QString& address, const InternetTransfer::FtpLogin& account) {
        transfer.OpenFtpUpload(address, localFile(), account);
        return transfer.waitForEnd();
    }

    LoopbackFtpServer server;
    QTemporaryDir local;
    InternetTransfer transfer;
};

TEST_F(FtpTransferTest, UploadArrivesWholeInTheNamedFolder) {
    ASSERT_TRUE(server.makeFolder("html/pelmora/emails"));
    const QString address = platform::ftpAddress(server.server(), "html/pelmora/emails/", "20060203090507");
    int polls = 0;
    ASSERT_TRUE(transfer.OpenFtpUpload(address, localFile(), login()));
    EXPECT_EQ(transfer.result().outcome, Outcome::Running);
    const InternetTransfer::Result r = transfer.waitForEnd([&] { ++polls; });
    EXPECT_EQ(r.outcome, Outcome::Done) << r.error.toStdString();
    EXPECT_TRUE(r.ok());
    EXPECT_GT(polls, 0);
    EXPECT_EQ(server.files("html/pelmora/emails"), QStringList{"20060203090507"});
    EXPECT_EQ(server.content("html/pelmora/emails/20060203090507"), kMessage);
    EXPECT_FALSE(transfer.StillExecuting());

    // A second transfer on the same object, to a folder named from the server's root.
    ASSERT_TRUE(server.makeFolder("incoming"));
    EXPECT_TRUE(upload(platform::ftpAddress(server.server(), "/incoming", "second"), login()).ok());
    EXPECT_EQ(server.content("incoming/second"), kMessage);
}

TEST_F(FtpTransferTest, ListingGivesTheNamesOfTheFolder) {
    ASSERT_TRUE(server.makeFolder("box/sub"));
    writeAll(server.path("box/20060203090507"), "a");
    writeAll(server.path("box/20060203090507_1"), "b");
    ASSERT_TRUE(transfer.OpenFtpList(platform::ftpAddress(server.server(), "box"), login()));
    const InternetTransfer::Result r = transfer.waitForEnd();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    QStringList names = platform::ftpListedNames(r.body);
    names.sort();
    EXPECT_EQ(names, (QStringList{"20060203090507", "20060203090507_1", "sub"}));

    // An empty folder lists nothing and is no failure.
    ASSERT_TRUE(server.makeFolder("empty"));
    transfer.OpenFtpList(platform::ftpAddress(server.server(), "empty/"), login());
    const InternetTransfer::Result none = transfer.waitForEnd();
    EXPECT_TRUE(none.ok()) << none.error.toStdString();
    EXPECT_TRUE(platform::ftpListedNames(none.body).isEmpty());
}

TEST_F(FtpTransferTest, RefusedLoginMissingFolderAndClosedPortFail) {
    ASSERT_TRUE(server.makeFolder("in"));
    const QString address = platform::ftpAddress(server.server(), "in", "x");

    InternetTransfer::Result r = upload(address, {server.user(), "wrong-password", true});
    EXPECT_EQ(r.outcome, Outcome::LoginDenied);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.contains("wrong-password")) << "a password never reaches a report";
    EXPECT_FALSE(r.error.contains(server.password()));

    r = upload(address, {"nobody", server.password(), true});
    EXPECT_EQ(r.outcome, Outcome::LoginDenied);

    r = upload(platform::ftpAddress(server.server(), "missing/folder", "x"), login());
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    transfer.OpenFtpList(platform::ftpAddress(server.server(), "missing"), login());
    EXPECT_EQ(transfer.waitForEnd().outcome, Outcome::Failed);

    r = upload(platform::ftpAddress("127.0.0.1:" + QString::number(unusedLoopbackPort()), "in", "x"),
               login());
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_FALSE(r.error.isEmpty());

    EXPECT_TRUE(server.files("in").isEmpty()) << "no failed upload leaves a file";
}

// Without the user's consent a login goes out only over TLS: a server that offers none gets no
// user name and no password, and says so; one that agrees to TLS is seen to offer it.
TEST_F(FtpTransferTest, NoLoginGoesOutUnencryptedWithoutConsent) {
    ASSERT_TRUE(server.makeFolder("in"));
    InternetTransfer::Result r =
        upload(platform::ftpAddress(server.server(), "in", "x"), {server.user(), server.password()});
    EXPECT_EQ(r.outcome, Outcome::NoTls);
    EXPECT_FALSE(r.tlsOffered);
    EXPECT_EQ(r.error, "The server offers no encryption (TLS)");
    EXPECT_TRUE(server.files("in").isEmpty());

    ScriptedFtpServer scripted;
    const auto list = [&](bool consent) {
        transfer.OpenFtpList(platform::ftpAddress(scripted.server(), "in"), {"abc123", "pw4Tests", consent});
        return transfer.waitForEnd();
    };
    r = list(false);
    EXPECT_EQ(r.outcome, Outcome::NoTls);
    EXPECT_GE(scripted.count("AUTH"), 1);
    EXPECT_EQ(scripted.count("USER"), 0);
    EXPECT_EQ(scripted.count("PASS"), 0);
    // With consent the same server gets the login (after asking for TLS all the same).
    list(true);
    EXPECT_EQ(scripted.count("PASS"), 1);
    EXPECT_LT(scripted.commands().indexOf("AUTH TLS"), scripted.commands().indexOf("PASS pw4Tests"));

    scripted.offerTls = true;
    r = list(true);
    EXPECT_TRUE(r.tlsOffered);
    EXPECT_FALSE(r.ok()); // no TLS is spoken there
    EXPECT_EQ(scripted.count("PASS"), 1);
}

TEST(FtpTransfer, SilentServerTimesOutAndARunningUploadCanBeCancelled) {
    // Listening but never greeting: the connection is made by the system, the server never speaks.
    LoopbackServer silent;
    ASSERT_TRUE(silent.listening());
    QTemporaryDir local;
    writeAll(local.path() + "/m.txt", "m");
    const QString address = platform::ftpAddress(silent.hostAndPort(), "in", "x");

    InternetTransfer transfer;
    transfer.setRequestTimeout(300);
    ASSERT_TRUE(transfer.OpenFtpUpload(address, local.path() + "/m.txt", {"abc123", "pw"}));
    const InternetTransfer::Result r = transfer.waitForEnd();
    EXPECT_EQ(r.outcome, Outcome::TimedOut);
    EXPECT_EQ(r.error, "Time-out after 300 ms");

    transfer.setRequestTimeout(60000);
    ASSERT_TRUE(transfer.OpenFtpUpload(address, local.path() + "/m.txt", {"abc123", "pw"}));
    EXPECT_TRUE(transfer.StillExecuting(1));
    transfer.cancel();
    EXPECT_EQ(transfer.result().outcome, Outcome::Cancelled);
    EXPECT_FALSE(transfer.StillExecuting());
}

TEST(FtpTransfer, AddressesAreBuiltFromTheSettingsOrRefused) {
    struct Case {
        const char* server;
        const char* folder;
        const char* name;
        const char* address; // "" = refused
    };
    const Case cases[] = {
        {"ftp.example.com", "html/pelmora/emails/", "20060203090507",
         "ftp://ftp.example.com/html/pelmora/emails/20060203090507"},
        {" ftp.example.com:2121 ", "", "x", "ftp://ftp.example.com:2121/x"},
        {"ftp://ftp.example.com/", "in", "", "ftp://ftp.example.com/in/"},
        {"FTPS://ftp.example.com:990", "/in//box", "x", "ftps://ftp.example.com:990/%2Fin/box/x"},
        {"ftp.example.com", "my folder\\sub", "a b#c", "ftp://ftp.example.com/my%20folder/sub/a%20b%23c"},
        {"", "in", "x", ""},
        {"http://ftp.example.com", "in", "x", ""},
        {"ftp://user:secret@ftp.example.com", "in", "x", ""},
        {"ftp://ftp.example.com/base", "in", "x", ""},
        {"ftp://ftp.example.com?x=1", "in", "x", ""},
        {"ftp.example.com", "in", "a/b", ""},
        {"ftp.example.com", "in", "a\\b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ftpAddress(c.server, c.folder, c.name), QString(c.address))
            << c.server << " " << c.name;

    EXPECT_TRUE(platform::isFtpAddress("ftp://h/x"));
    EXPECT_TRUE(platform::isFtpAddress("ftps://h:990/x"));
    EXPECT_FALSE(platform::isFtpAddress("http://h/x"));
    EXPECT_FALSE(platform::isFtpAddress("ftp:///x"));
    EXPECT_FALSE(platform::isFtpAddress("ftp://u:p@h/x"));
    EXPECT_EQ(platform::ftpListedNames("a\r\nsub/b\r\n\r\nc"), (QStringList{"a", "b", "c"}));
}

TEST(FtpTransfer, RequestsThatCannotStartAreRefusedAtOnce) {
    QTemporaryDir local;
    writeAll(local.path() + "/m.txt", "m");
    InternetTransfer transfer;
    struct Case {
        bool upload;
        QString address;
        QString file;
        QString error;
    };
    const Case cases[] = {
        {true, "http://127.0.0.1/x", local.path() + "/m.txt",
         "Not an ftp or ftps address: http://127.0.0.1/x"},
        {true, "ftp://127.0.0.1/in/", local.path() + "/m.txt", "Not a file address: ftp://127.0.0.1/in/"},
        {true, "ftp://127.0.0.1/in/x", local.path() + "/missing.txt",
         "Cannot read " + local.path() + "/missing.txt"},
        {false, "ftp://127.0.0.1/in", {}, "Not a folder address: ftp://127.0.0.1/in"},
    };
    for (const Case& c : cases) {
        const bool started =
            c.upload ? transfer.OpenFtpUpload(c.address, c.file, {}) : transfer.OpenFtpList(c.address, {});
        EXPECT_FALSE(started) << c.address.toStdString();
        EXPECT_EQ(transfer.result().outcome, Outcome::Failed);
        EXPECT_EQ(transfer.result().error, c.error);
        EXPECT_FALSE(transfer.StillExecuting());
    }
    // The HTTP requests take no FTP address.
    EXPECT_FALSE(transfer.OpenURL("ftp://127.0.0.1/x"));
    EXPECT_EQ(transfer.result().error, "Not an http or https address: ftp://127.0.0.1/x");
}

} // namespace
