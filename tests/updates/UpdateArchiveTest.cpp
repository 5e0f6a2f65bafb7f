/*
 * Checks the two guards an update passes before it can be installed: unpacking that keeps to its
 * target folder and its limits, and Ed25519 verification of the archive's bytes. Archives are
 * built in memory, written to a temporary folder and unpacked there, and refusals are told apart
 * by error code. The signature tests sign with fresh keys and then change one input at a time, so
 * a refusal has a single cause.
 */
#include "support/TestSupport.h"
#include "updates/UpdateTestSupport.h"
#include "updates/engine/UpdateArchive.h"
#include "updates/engine/UpdateSignature.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using test::TarMember;

// Writes the archive to disk, since the extractor takes a file name, and closes it first so that
// all bytes are there to read. Use a new folder per archive; the target keeps whatever an earlier
// one left.
Status unpackMembers(const test::TempFolder& temp, const QByteArray& archive, const UpdateArchiveLimits& limits = {})
{
    QFile file(temp.file("update.tar.gz"));
    file.open(QIODevice::WriteOnly);
    file.write(archive);
    file.close();
    QDir().mkpath(temp.file("target"));
    return extractUpdateArchive(file.fileName(), temp.file("target"), limits);
}

TEST(UpdateArchive, MemberPathsNeverLeaveTheTarget)
{
    // No path means the member is refused. Empty and single-dot pieces are dropped, so ./a//b/
    // becomes a/b. A double dot is refused even where it would stay inside, as in a/.., and so is
    // a name with nothing left, such as ./.
    const struct {
        QString name;
        std::optional<QString> path;
    } cases[] = {
        {"bin/morvick", "bin/morvick"}, {"./a//b/", "a/b"}, {"a/./b", "a/b"}, {"/etc/passwd", std::nullopt},
        {"../x", std::nullopt},         {"a/../../x", std::nullopt}, {"a/..", std::nullopt}, {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeArchiveMemberPath(c.name), c.path) << c.name.toStdString();
}

TEST(UpdateArchive, UnpacksFilesAndFoldersAndRefusesEverythingElse)
{
    {
        test::TempFolder temp;
        ASSERT_TRUE(unpackMembers(temp, test::tarGz(test::installationMembers("1.2.0"))));
        // The permission to run has to survive unpacking for the program, and must not be given to
        // plain files.
        EXPECT_TRUE(QFileInfo(temp.file("target/bin/morvick")).isExecutable());
        EXPECT_FALSE(QFileInfo(temp.file("target/share/morvick/notes.txt")).isExecutable());
        EXPECT_EQ(test::installedVersionMarker(temp.file("target")), "{\"version\": \"1.2.0\"}");
    }
    const struct {
        const char* name;
        // Each member gives name, contents, tar type, mode and link target. The types are those of
        // the tar format: 5 is a folder, 2 a symbolic link, 1 a hard link, 3 a character device
        // and x a pax header. The pax record replaces the name of the member after it, so a
        // harmless name turns into a climbing path. Its leading 22 is the record's whole length,
        // counting the digits and the newline.
        QList<TarMember> members;
        int code;
    } refused[] = {
        {"parent path", {{"../outside", "x"}}, 11},
        {"absolute path", {{"/tmp/outside", "x"}}, 11},
        {"symbolic link", {{"bin/", {}, '5', 0755}, {"bin/link", {}, '2', 0777, "/etc"}}, 12},
        {"hard link", {{"a", "x"}, {"b", {}, '1', 0644, "a"}}, 12},
        {"device", {{"dev", {}, '3', 0600}}, 12},
        {"file named twice", {{"a", "x"}, {"a", "y"}}, 12},
        {"pax path that climbs", {{"././@PaxHeader", "22 path=../../escaped\n", 'x'}, {"innocent", "x"}}, 11},
    };
    for (const auto& c : refused) {
        test::TempFolder temp;
        const Status status = unpackMembers(temp, test::tarGz(c.members));
        ASSERT_FALSE(status) << c.name;
        EXPECT_EQ(status.error().code, c.code) << c.name;
        // One step up from target is the temporary folder and two steps up is its parent, so these
        // are the places the climbing members would have landed.
        EXPECT_FALSE(QFileInfo::exists(temp.file("outside"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(temp.path() + "/../escaped")) << c.name;
    }
}

TEST(UpdateArchive, LimitsAndDamageFailTheArchive)
{
    test::TempFolder temp;
    const QByteArray big = test::tarGz({{"big", QByteArray(100000, 'z')}});
    // The limits are bytes first, then members. One member of 100000 bytes breaks the 50000 limit
    // while staying far below ten members.
    const Status tooLarge = unpackMembers(temp, big, UpdateArchiveLimits{50000, 10});
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().code, 13);

    QList<TarMember> many;
    // Twelve members against a limit of ten, with only twelve bytes of contents, so the count is
    // what fails.
    for (int i = 0; i < 12; ++i)
        many.append({QByteArray("f") + QByteArray::number(i), "x"});
    test::TempFolder temp2;
    EXPECT_FALSE(unpackMembers(temp2, test::tarGz(many), UpdateArchiveLimits{1 << 20, 10}));

    QByteArray damaged = test::tarGz(test::installationMembers("1.2.0"));
    // Changes a byte in the middle and keeps the length. No signature is involved here, so
    // unpacking has to notice the damage itself.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    test::TempFolder temp3;
    const Status status = unpackMembers(temp3, damaged);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, 10);
}

TEST(UpdateSignature, OnlyTheSignedBytesUnderTheRightKeyVerify)
{
    const test::SigningKey key;
    const test::SigningKey other;
    const QByteArray data = "archive bytes";
    const QByteArray signature = key.sign(data);
    EXPECT_TRUE(verifyEd25519(data, key.publicKey(), signature));
    EXPECT_FALSE(verifyEd25519(data + "!", key.publicKey(), signature));
    EXPECT_FALSE(verifyEd25519(data, other.publicKey(), signature));
    // A public key has 32 bytes and a signature 64, so these two are one byte short and must be
    // refused as they are.
    EXPECT_FALSE(verifyEd25519(data, key.publicKey().left(31), signature));
    EXPECT_FALSE(verifyEd25519(data, key.publicKey(), signature.left(63)));

    test::TempFolder temp;
    QFile file(temp.file("a"));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    file.close();
    // The data is 13 bytes long: within the cap of 1000, above the cap of 5. The second is refused
    // although its signature is right.
    EXPECT_TRUE(verifyEd25519File(file.fileName(), key.publicKey(), signature, 1000));
    EXPECT_FALSE(verifyEd25519File(file.fileName(), key.publicKey(), signature, 5)); // over the cap
}

TEST(UpdateSignature, ASignatureThatCannotBeCheckedIsRefused)
{
    const test::SigningKey key;
    const QByteArray data = "archive bytes";
    const QByteArray signature = key.sign(data);
    // Names a module that can't be loaded. Key, data and signature are all good, so the refusals
    // show that being unable to check counts as a failed check.
    const Cryptography absent(QStringLiteral("no-such-module"));
    EXPECT_FALSE(verifyEd25519(data, key.publicKey(), signature, absent));
    test::TempFolder temp;
    QFile file(temp.file("a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    EXPECT_FALSE(verifyEd25519File(file.fileName(), key.publicKey(), signature, 1000, absent));
    // The same, checked by the program's own module.
    EXPECT_TRUE(verifyEd25519File(file.fileName(), key.publicKey(), signature, 1000));
}

} // namespace
} // namespace morvick
