/*
 * Pins down a path type that holds raw bytes rather than text, so that names which are not valid
 * UTF-8 survive. The tests cover the way through URLs and strings, the splitting and normalizing
 * of paths, containment, and the shortening of names to a byte limit.
 */
#include "foundation/NativePath.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(NativePathTest, UrlsCarryNamesThatAreNoUtf8AsBytes)
{
    // The byte 0xff cannot occur in UTF-8, and ef bf bd is the encoding of U+FFFD, the character
    // that decoding puts in its place. As text both names look the same, yet they are different
    // files.
    const NativePath invalid(QByteArray("/tmp/a\xff b#?%.txt"));
    const NativePath replacement(QByteArray("/tmp/a\xef\xbf\xbd b#?%.txt"));
    EXPECT_EQ(NativePath::fromUrl(invalid.toUrl()), invalid);
    EXPECT_EQ(NativePath::fromUrl(replacement.toUrl()), replacement);
    EXPECT_NE(invalid.toUrl(), replacement.toUrl());
    // The same name as a file manager hands it over, and as text would give it.
    EXPECT_EQ(NativePath::fromUrl(QUrl(QStringLiteral("file:///tmp/a%FF%20b%23%3F%25.txt"))), invalid);
    // Going through a string loses the byte: 0xff comes back as U+FFFD.
    EXPECT_EQ(NativePath::fromString(invalid.toString()), replacement);
    EXPECT_EQ(NativePath::fromUrl(QUrl(QStringLiteral("https://example.com/a"))), NativePath());
    EXPECT_EQ(NativePath::fromUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/é"))).bytes(), QByteArray("/tmp/\xc3\xa9"));
}

TEST(NativePathTest, ComponentsAndStandardForm)
{
    struct Case {
        const char* path;
        const char* standardized;
        const char* fileName;
        const char* parent;
    };
    // Only standardized() resolves dots and double slashes; fileName() and parent() take the path
    // as written. ".." at the root stays at the root, and "..c" or "..." are ordinary names.
    const Case cases[] = {
        { "/a/b/../c/./d/", "/a/c/d", "d", "/a/b/../c/." },
        { "//a//b", "/a/b", "b", "//a" },
        { "/", "/", "", "/" },
        { "/../x\xff", "/x\xff", "x\xff", "/.." },
        { "/a/.b/..c/...", "/a/.b/..c/...", "...", "/a/.b/..c" },
        { "/a/.", "/a", ".", "/a" },
        { "/a/b/..", "/a", "..", "/a/b" },
        { "/.", "/", ".", "/" },
    };
    for (const Case& c : cases) {
        const NativePath path{QByteArray(c.path)};
        EXPECT_EQ(path.standardized().bytes(), QByteArray(c.standardized)) << c.path;
        EXPECT_EQ(path.fileName(), QByteArray(c.fileName)) << c.path;
        EXPECT_EQ(path.parent().bytes(), QByteArray(c.parent)) << c.path;
    }
    EXPECT_TRUE(NativePath("relative").standardized().isAbsolute());
    EXPECT_EQ(NativePath("/a").child("b").bytes(), "/a/b");
    EXPECT_EQ(NativePath("/").child("b").bytes(), "/b");
}

TEST(NativePathTest, ContainsOnlyWhatLiesInside)
{
    EXPECT_TRUE(NativePath("/").contains(NativePath("/home")));
    EXPECT_TRUE(NativePath("/home").contains(NativePath("/home/me/x")));
    EXPECT_FALSE(NativePath("/home").contains(NativePath("/home")));
    // A bare prefix comparison would accept this one.
    EXPECT_FALSE(NativePath("/home").contains(NativePath("/homework")));
    EXPECT_FALSE(NativePath("/").contains(NativePath("/")));
}

TEST(NativePathTest, ShortenedNamesNeverSplitACharacter)
{
    const QByteArray accents = QString(10, QChar(u'é')).toUtf8(); // two bytes each
    // The limit counts bytes: 5 would cut the third "é" in half, so two whole ones (4 bytes)
    // remain.
    EXPECT_EQ(truncatedFileName(accents, 5), accents.left(4));
    EXPECT_EQ(truncatedFileName(accents, 6), accents.left(6));
    EXPECT_EQ(truncatedFileName("short", 10), "short");
    // Bytes that are no UTF-8 are cut where they stand.
    EXPECT_EQ(truncatedFileName(QByteArray(8, '\x80'), 5).size(), 5);
}

} // namespace
} // namespace morvick
