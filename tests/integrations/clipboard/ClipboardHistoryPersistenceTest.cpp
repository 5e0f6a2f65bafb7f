/*
 * Runs the sealed clipboard history against a temporary folder and a simulated keyring. A save
 * gets or makes the key, seals the list as a binary property list and writes one file; a load goes
 * the other way and reports each kind of failure by its own code. The keyring and the folder
 * belong to the fixture, while every call of persistence() gives a new object, which stands for
 * the next run of the program. The last saved revision lives in that object and not in the file,
 * so a new object accepts revision 1 over an existing file.
 */
#include "integrations/clipboard/ClipboardHistoryPersistence.h"

#include "platform/Cryptography.h"
#include "platform/SecretStore.h"
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimSecretStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvick {
namespace {

// Some tests fetch the key themselves, under this service and the account "encryption-key". Both
// must match what the persistence uses, or the lookup finds nothing and its result cannot be
// dereferenced.
const QString keyService = QStringLiteral("app.morvick.Morvick.clipboard");

// The date is a fixed whole second, so comparing a reloaded item with the one saved does not hang
// on fractions of a second. The id is random, so two items with the same text are still different
// entries.
ClipboardItem text(const QString& value)
{
    ClipboardItem item;
    item.id = QUuid::createUuid();
    item.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    item.text = value;
    item.fingerprint = ClipboardItem::textFingerprint(value, std::nullopt);
    return item;
}

class SealedHistory : public ::testing::Test {
protected:
    QString folder() const { return temp.file(QStringLiteral("support/morvick")); }
    ClipboardHistoryPersistence persistence() { return ClipboardHistoryPersistence(secrets, folder(), keyService); }
    // A missing file and an empty one both give an empty array. Tests that care about the
    // difference ask for the file's existence instead.
    QByteArray fileBytes() const
    {
        QFile file(QDir(folder()).filePath(QStringLiteral("clipboard.sealed")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the sealed file with chosen bytes. The file closes when the function returns, so a
    // load that follows sees all of them. The function returns nothing because a fatal googletest
    // check needs that, and such a failure leaves this helper, not the test.
    void writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(QStringLiteral("clipboard.sealed")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    test::TempFolder temp;
    // Declared before the keyring, which is given its address when it is constructed.
    SimFaults faults;
    SimSecretStore secrets{&faults};
};

TEST_F(SealedHistory, NoFileReadsEmptyWithoutTheKeyringAndTheFirstSaveMakesKeyAndPrivateFile)
{
    auto store = persistence();
    auto loaded = store.load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isEmpty());
    // With no file there is nothing to decrypt, so the load must finish before it turns to the
    // keyring.
    EXPECT_EQ(secrets.findCount(), 0);
    EXPECT_EQ(secrets.count(), 0);

    const QList<ClipboardItem> items = {text("one"), text("two")};
    ASSERT_TRUE(store.save(items, 1));
    EXPECT_EQ(secrets.count(), 1);
    const QByteArray sealed = fileBytes();
    // 28 bytes is the size of sealing no bytes at all, as a later test shows, so a real list has
    // to be longer.
    EXPECT_EQ(sealed.size() > 28, true);
    EXPECT_FALSE(sealed.contains("bplist")) << "the list is sealed, not stored in the clear";
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(store.filePath()).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type that stat returns in the same
    // field.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A fresh worker (the next run) opens it with the key from the keyring.
    auto reopened = persistence().load();
    ASSERT_TRUE(reopened) << reopened.error().message.toStdString();
    EXPECT_EQ(*reopened, items);
}

TEST_F(SealedHistory, AFolderOpenToOthersIsMadePrivate)
{
    QDir().mkpath(folder());
    // Set outright, because the mode mkpath leaves depends on the umask of the process running the
    // test.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    auto store = persistence();
    ASSERT_TRUE(store.save({text("x")}, 1));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SealedHistory, RevisionsNotNewerAreSkippedAndEverySaveHasAFreshNonce)
{
    // One object for all three saves, since the comparison of revisions needs its memory of the
    // last one.
    auto store = persistence();
    ASSERT_TRUE(store.save({text("five")}, 5));
    const QByteArray five = fileBytes();
    // Revision 3 comes after 5 and is skipped, yet the call succeeds: an outdated snapshot is no
    // error for the caller.
    ASSERT_TRUE(store.save({text("three")}, 3));
    EXPECT_EQ(fileBytes(), five) << "an older snapshot never overwrites a newer file";
    ASSERT_TRUE(store.save({text("five")}, 6));
    EXPECT_NE(fileBytes(), five) << "the same list sealed twice differs";
    EXPECT_EQ(fileBytes().size(), five.size());

    // A failed write keeps the revision, so the same revision is tried again.
    faults.arm(QStringLiteral("secrets.find"), SimFault::fail(Error{"x", 1, "keyring broke"}, 1));
    auto other = persistence();
    EXPECT_FALSE(other.save({text("seven")}, 7));
    // The armed fault was used up by the first attempt. A skipped save would return true as well,
    // as with revision 3 above, so it is the load below that proves revision 7 was really written.
    EXPECT_TRUE(other.save({text("seven")}, 7));
    EXPECT_EQ(persistence().load()->front().text, QStringLiteral("seven"));
}

TEST_F(SealedHistory, TamperedShortOrForeignFilesFailToOpenAndStayAsTheyWere)
{
    ASSERT_TRUE(persistence().save({text("secret")}, 1));
    const QByteArray good = fileBytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    };
    QByteArray flipped = good;
    // An exclusive or with a mask that is not zero changes the byte whatever its value, which
    // matters because the sealed bytes differ on each run.
    flipped[20] = char(flipped[20] ^ 0x01);
    QByteArray badTag = good;
    badTag[badTag.size() - 1] = char(badTag.back() ^ 0x80);
    // 27 bytes is one less than the smallest sealed size. The file cut by five bytes is still long
    // enough to be taken apart, and has to fail when it is opened. Both count as damaged.
    const Case cases[] = {
        {"a flipped byte of the text", flipped, ClipboardHistoryPersistence::Damaged},
        {"a flipped byte of the tag", badTag, ClipboardHistoryPersistence::Damaged},
        {"27 bytes", good.left(27), ClipboardHistoryPersistence::Damaged},
        {"cut short", good.left(good.size() - 5), ClipboardHistoryPersistence::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        // A new object for each case, so nothing remembered from an earlier load can stand in for
        // reading the file.
        auto loaded = persistence().load();
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().code, c.code);
        EXPECT_EQ(fileBytes(), c.bytes) << "loading never rewrites the file";
    }
}

TEST_F(SealedHistory, TwentyEightBytesPassTheSplitButAnEmptyListDoesNotDecode)
{
    auto store = persistence();
    ASSERT_TRUE(store.save({}, 1)); // makes the key
    const QByteArray key = *secrets.find(keyService, QStringLiteral("encryption-key"));
    // The right key opens this file, so it is not damaged. What comes out is zero bytes, which
    // hold no list, and that has a code of its own.
    writeFile(*ClipboardHistoryPersistence::seal(QByteArray(), key));
    EXPECT_EQ(fileBytes().size(), 28);
    auto loaded = persistence().load();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, ClipboardHistoryPersistence::Undecodable);
}

TEST_F(SealedHistory, JsonPlaintextLoadsAndIsRewrittenAsAPropertyList)
{
    auto store = persistence();
    ASSERT_TRUE(store.save({}, 1));
    const QByteArray key = *secrets.find(keyService, QStringLiteral("encryption-key"));
    QJsonObject record{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                       {"date", 700'000'000},
                       {"text", "from an older build"},
                       {"fingerprint", "f"},
                       {"pinned", true}};
    writeFile(*ClipboardHistoryPersistence::seal(QJsonDocument(QJsonArray{record}).toJson(), key));
    auto next = persistence();
    auto loaded = next.load();
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();
    EXPECT_EQ(loaded->front().text, QStringLiteral("from an older build"));
    // Revision 1 is accepted because this object has loaded but not yet saved. The change of
    // format happens here, in the save; the load took the JSON as it was.
    ASSERT_TRUE(next.save(*loaded, 1));
    EXPECT_TRUE(ClipboardHistoryPersistence::open(fileBytes(), key)->startsWith("bplist"));
}

TEST_F(SealedHistory, AMissingOrRefusedKeyFailsTheLoadAndNoKeyIsMadeWhileReading)
{
    ASSERT_TRUE(persistence().save({text("kept")}, 1));
    const QByteArray sealed = fileBytes();

    // The refusal holds for one lookup. The key is still in the keyring, so this must be told
    // apart from a missing key, which is checked next.
    faults.arm(QStringLiteral("secrets.find"), SimFault::refuse({}, 1));
    auto refused = persistence().load();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ClipboardHistoryPersistence::KeyringRefused);

    ASSERT_TRUE(secrets.remove(keyService, QStringLiteral("encryption-key")));
    auto missing = persistence().load();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ClipboardHistoryPersistence::KeyMissing);
    // A new key could not open the file sealed with the lost one, so making it here would gain
    // nothing.
    EXPECT_EQ(secrets.count(), 0) << "reading never makes a key";
    EXPECT_EQ(fileBytes(), sealed);

    // A reset deletes both, and the next save starts afresh.
    auto store = persistence();
    // Both have to go: the old file cannot be opened without its key, and the next save makes a
    // new pair.
    ASSERT_TRUE(store.reset());
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    ASSERT_TRUE(store.save({text("new")}, 1));
    EXPECT_EQ(persistence().load()->front().text, QStringLiteral("new"));
}

TEST_F(SealedHistory, WithoutAKeyringNothingIsWritten)
{
    secrets.setAvailable(false);
    auto store = persistence();
    EXPECT_TRUE(store.load()) << "no file: nothing to open";
    auto saved = store.save({text("x")}, 1);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ClipboardHistoryPersistence::KeyringUnavailable);
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    // The failed save left the revision at 0, so revision 1 can be tried again once the keyring is
    // back.
    EXPECT_EQ(store.lastRevision(), 0);
}

// Without the cipher's module the history is neither written nor read, and
// the keyring is not asked for a key it could not be used with.
TEST_F(SealedHistory, WithoutTheCipherNothingIsWrittenAndAStoredFileStaysAsItWas)
{
    const Cryptography absent(QStringLiteral("no-such-module"));
    // Built by hand because persistence() leaves out the last argument and so gets the default
    // cipher.
    ClipboardHistoryPersistence store(secrets, folder(), keyService, absent);
    EXPECT_TRUE(store.load()) << "no file: nothing to open";
    auto saved = store.save({text("x")}, 1);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ClipboardHistoryPersistence::CipherUnavailable);
    EXPECT_TRUE(saved.error().message.contains(QStringLiteral("memory only")));
    EXPECT_FALSE(QFileInfo::exists(store.filePath()));
    EXPECT_EQ(store.lastRevision(), 0);
    // The cipher is checked before a key is made, or a failed save would leave an unused key in
    // the keyring.
    EXPECT_EQ(secrets.count(), 0);

    ASSERT_TRUE(persistence().save({text("kept")}, 1));
    const QByteArray sealed = fileBytes();
    // Taken after the save above, which asks the keyring itself, so the later comparison covers
    // the load alone.
    const int asked = secrets.findCount();
    auto loaded = ClipboardHistoryPersistence(secrets, folder(), keyService, absent).load();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, ClipboardHistoryPersistence::CipherUnavailable);
    EXPECT_EQ(secrets.findCount(), asked);
    EXPECT_EQ(fileBytes(), sealed);
    // With the cipher present the same file opens again, so the failed load cost nothing.
    EXPECT_EQ(persistence().load()->front().text, QStringLiteral("kept"));
}

} // namespace
} // namespace morvick
