#include "platform/files.h"
#include "platform/secret_store.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
unsigned modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}
} // namespace

class SecretStoreTest : public ProgramFolderTest {};

TEST_F(SecretStoreTest, RoundTripsAndNeverStoresTheClearText) {
    for (const QString& secret :
         {QStringLiteral("x y"), QStringLiteral("pa,ss \"word\" +^%~{}"), QStringLiteral("Ünïcødé 7")}) {
        const QString sealed = platform::encryptSecret(secret);
        EXPECT_TRUE(platform::isEncryptedSecret(sealed)) << secret.toStdString();
        EXPECT_FALSE(sealed.contains(secret)) << secret.toStdString();
        // Commas and quotes would break the item-by-item profile files.
        EXPECT_FALSE(sealed.contains(',') || sealed.contains('"') || sealed.contains(' '));
        EXPECT_EQ(platform::decryptSecret(sealed), std::optional<QString>(secret));
        // A fresh nonce each time: the same secret never looks the same twice.
        EXPECT_NE(platform::encryptSecret(secret), sealed);
    }
    EXPECT_EQ(platform::encryptSecret(QString()), QString());
}

TEST_F(SecretStoreTest, OldClearValuesPassThrough) {
    EXPECT_FALSE(platform::isEncryptedSecret(QStringLiteral("hunter2")));
    EXPECT_EQ(platform::decryptSecret(QStringLiteral("hunter2")),
              std::optional<QString>(QStringLiteral("hunter2")));
    EXPECT_EQ(platform::decryptSecret(QString()), std::optional<QString>(QString()));
}

TEST_F(SecretStoreTest, AlteredTextOrAnotherKeyGivesNothing) {
    const QString sealed = platform::encryptSecret(QStringLiteral("MySecret99"));
    QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());
    for (const qsizetype at : {qsizetype(0), raw.size() / 2, raw.size() - 1}) { // nonce, cipher text, tag
        QByteArray bad = raw;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        EXPECT_EQ(platform::decryptSecret(QStringLiteral("ENC1:") + QString::fromLatin1(bad.toBase64())),
                  std::nullopt)
            << "byte " << at;
    }
    EXPECT_EQ(platform::decryptSecret(sealed.left(sealed.size() - 8)), std::nullopt);
    EXPECT_EQ(platform::decryptSecret(QStringLiteral("ENC1:")), std::nullopt);

    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    EXPECT_EQ(platform::decryptSecret(sealed), std::nullopt);
}

TEST_F(SecretStoreTest, KeyFileIsTheUsersAlone) {
    EXPECT_FALSE(QFile::exists(platform::secretKeyFile()));
    platform::encryptSecret(QStringLiteral("a"));
    ASSERT_TRUE(QFile::exists(platform::secretKeyFile()));
    EXPECT_EQ(modeOf(platform::secretKeyFile()), 0600u);
    EXPECT_EQ(QFile(platform::secretKeyFile()).size(), 32);
    // A damaged key file is not replaced behind the user's back: nothing can be sealed with it.
    writeAll(platform::secretKeyFile(), "short");
    EXPECT_EQ(platform::encryptSecret(QStringLiteral("a")), QString());
}

// Whatever stands at the key file's name and is not the user's own key file is no key: nothing is
// sealed or opened with it, and it is left as it is.
class SecretKeyPlantTest : public SecretStoreTest {
protected:
    void SetUp() override {
        sealed = platform::encryptSecret(QStringLiteral("MySecret99"));
        known = readAll(key);
        ASSERT_EQ(known.size(), 32);
        writeAll(elsewhere, known);
    }

    // Puts what `plant` makes at the key file's name in place of the key, and checks that it is no key.
    void expectNoKey(const char* what, const std::function<bool()>& plant) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(QFile::remove(key));
        if (!plant()) {
            ADD_FAILURE() << "could not plant it (" << strerror(errno) << ")";
            return;
        }
        EXPECT_EQ(platform::encryptSecret(QStringLiteral("x")), QString());
        EXPECT_EQ(platform::decryptSecret(sealed), std::nullopt);
        EXPECT_EQ(readAll(elsewhere), known);
        EXPECT_FALSE(QFile::exists(file("nothing.key")));
    }

    const QString key = platform::secretKeyFile();
    const QByteArray keyName = QFile::encodeName(key);
    const QString elsewhere = file("chosen.key");
    QString sealed;
    QByteArray known;
};

TEST_F(SecretKeyPlantTest, ALinkOrAFifoAtTheKeysNameIsNoKey) {
    expectNoKey("a link to a key file", [&] { return QFile::link(elsewhere, key); });
    expectNoKey("a dangling link", [&] { return QFile::link(file("nothing.key"), key); });
    expectNoKey("a FIFO", [&] { return ::mkfifo(keyName.constData(), 0600) == 0; });

    // The user's own key that others could read is made the user's alone, and still opens.
    ASSERT_TRUE(QFile::remove(key));
    writeAll(key, known);
    ASSERT_EQ(::chmod(keyName.constData(), 0644), 0);
    EXPECT_EQ(platform::decryptSecret(sealed), std::optional<QString>(QStringLiteral("MySecret99")));
    EXPECT_EQ(modeOf(key), 0600u);
}

TEST_F(SecretKeyPlantTest, AnotherUsersFileAtTheKeysNameIsNoKey) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root: only the administrator gives a file to another user";
    expectNoKey("another user's key file", [&] {
        writeAll(key, known);
        return ::chown(keyName.constData(), 65534, 65534) == 0;
    });
}

TEST_F(SecretStoreTest, PrivateFilesAreWrittenWholeWithMode0600) {
    constexpr auto kOwnerOnly = platform::ReplacementFile::Permissions::OwnerOnly;
    const QString path = file("profile.txt");
    ASSERT_TRUE(platform::writeFileAtomic(path, "one\r\n", kOwnerOnly));
    EXPECT_EQ(readAll(path), QByteArray("one\r\n"));
    EXPECT_EQ(modeOf(path), 0600u);

    // A file that others could read before becomes the user's alone.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(platform::writeFileAtomic(path, "two\r\n", kOwnerOnly));
    EXPECT_EQ(readAll(path), QByteArray("two\r\n"));
    EXPECT_EQ(modeOf(path), 0600u);

    EXPECT_FALSE(platform::writeFileAtomic(file("missing/folder/x.txt"), "x", kOwnerOnly));
}

namespace {
constexpr int kRounds = 200;

// Two programs sealing in rounds, in memory both share with the test: a round starts when the test
// sets `round` (both programs wait for it together) and ends when each has counted it done.
struct Race {
    std::atomic<int> round{-1};
    std::array<std::atomic<int>, 2> done{};
    std::array<char[128], 2> sealed{};
};

// Waits until both programs have done `rounds` rounds; false when one ended short of them.
bool waitForRounds(const Race& race, const std::array<pid_t, 2>& programs, int rounds) {
    for (;;) {
        bool all = true;
        for (int i = 0; i < 2; ++i) {
            if (race.done[i].load() >= rounds) continue;
            all = false;
            // Ended (looked at, not yet collected) without the round done: it never will be.
            siginfo_t info{};
            if (::waitid(P_PID, programs[i], &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0 &&
                race.done[i].load() < rounds)
                return false;
        }
        if (all) return true;
        sched_yield();
    }
}
} // namespace

// Two programs sealing their first secret at the same moment both need the key that is not there
// yet: it is made once, and each of them seals with it, whoever made it. Two real processes seal
// together in each round, released at one moment, with no key file at the start of the round.
TEST_F(SecretStoreTest, TwoProgramsMakingTheKeyAtOnceShareIt) {
    const QString key = platform::secretKeyFile();
    void* shared = ::mmap(nullptr, sizeof(Race), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* race = new (shared) Race;
    std::array<pid_t, 2> programs{};
    for (int i = 0; i < 2; ++i) {
        programs[i] = ::fork();
        ASSERT_GE(programs[i], 0);
        if (programs[i] != 0) continue;
        for (int round = 0; round < kRounds; ++round) {
            while (race->round.load() < round)
                sched_yield();
            const QByteArray sealed = platform::encryptSecret(QStringLiteral("secret %1").arg(i)).toLatin1();
            std::strncpy(race->sealed[i], sealed.constData(), sizeof race->sealed[i] - 1);
            race->done[i].store(round + 1);
        }
        ::_exit(0);
    }
    int refused = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        QFile::remove(key);
        race->sealed = {};
        race->round.store(round);
        if (!waitForRounds(*race, programs, round + 1)) {
            ADD_FAILURE() << "a program ended in round " << round;
            break;
        }
        EXPECT_EQ(QFile(key).size(), 32) << "round " << round;
        for (int i = 0; i < 2; ++i) {
            const QString sealed = QString::fromLatin1(race->sealed[i]);
            if (sealed.isEmpty()) ++refused;
            // Whichever program made it, the key in the file opens what both sealed.
            EXPECT_EQ(platform::decryptSecret(sealed),
                      std::optional<QString>(QStringLiteral("secret %1").arg(i)))
                << "round " << round << ", program " << i;
        }
    }
    // A round cut short leaves the programs waiting for the next one: they are ended.
    race->round.store(kRounds);
    for (const pid_t program : programs) {
        if (HasFailure()) ::kill(program, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(program, &status, 0), program);
    }
    race->~Race();
    ::munmap(shared, sizeof(Race));
    EXPECT_EQ(refused, 0);
    // Nothing of the making is left beside the key.
    EXPECT_EQ(QDir(QFileInfo(key).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(key).fileName()});
}
