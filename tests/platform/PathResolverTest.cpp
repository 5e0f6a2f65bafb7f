#include "platform/PathResolver.h"

#include "platform/FileReadScope.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace morvick;

namespace {

class PathResolverTest : public ::testing::Test {
protected:
    PathResolverTest()
    {
        // The temporary folder may itself lie behind a link (/tmp on some systems).
        char* real = ::realpath(QFile::encodeName(folder.path()).constData(), nullptr);
        root = QByteArray(real);
        std::free(real);
    }
    QByteArray at(const char* relative) const { return root + '/' + relative; }
    void link(const QByteArray& target, const char* name) const
    {
        ASSERT_EQ(::symlink(target.constData(), at(name).constData()), 0) << name;
    }
    void makeFolder(const char* relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(at(relative))));
    }
    void makeFile(const char* relative) const
    {
        QFile file(QFile::decodeName(at(relative)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    test::TempFolder folder;
    QByteArray root;
};

} // namespace

// The resolver walks the path itself; what it answers must be what the
// system's own resolution gives where the path exists, and the resolved part
// followed by the rest as written where it does not.
TEST_F(PathResolverTest, ResolvesLinksAsFarAsThePathExists)
{
    makeFolder("real/sub");
    makeFile("real/file.txt");
    link(at("real"), "absolute");
    link("real/sub/..", "relative");
    link("absolute", "chain");
    link("..", "real/sub/up");
    link(at("nowhere/at/all"), "dangling");
    link("loop-b", "loop-a");
    link("loop-a", "loop-b");
    link("absolute/file.txt", "to-file");
    // A name that is no UTF-8, reached through a link.
    const QByteArray odd = at("real/caf\xe9");
    ASSERT_EQ(::mkdir(odd.constData(), 0700), 0);
    const int file = ::open(QByteArray(odd + "/x").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    makeFolder("real/sub/deep");
    link(odd + "/x", "real/sub/deep/odd-link");

    struct Case {
        QByteArray path;
        QByteArray resolved;
    };
    const QByteArray real = at("real");
    const Case cases[] = {
        { at("real/file.txt"), real + "/file.txt" },
        { at("absolute/file.txt"), real + "/file.txt" },
        { at("relative/sub"), real + "/sub" },
        { at("chain/sub/up/file.txt"), real + "/file.txt" },
        { at("to-file"), real + "/file.txt" },
        // Folded as written before anything is read: "missing/.." is no folder.
        { at("absolute/missing/../gone.app"), real + "/gone.app" },
        { at("chain/missing/more"), real + "/missing/more" },
        // A link to nothing is no file: it stays as written.
        { at("dangling"), at("dangling") },
        { at("dangling/below"), at("dangling/below") },
        { at("loop-a/x"), at("loop-a/x") },
        { at("real/file.txt/inside"), real + "/file.txt/inside" },
        { odd, odd },
        { at("chain/sub/deep/odd-link"), odd + "/x" },
        { "/", "/" },
        { "", "" },
    };
    for (const Case& c : cases) {
        PathResolver fresh;
        EXPECT_EQ(fresh.resolved(NativePath(c.path)).bytes(), c.resolved) << c.path.constData();
        EXPECT_EQ(Files::resolved(NativePath(c.path)).bytes(), c.resolved) << c.path.constData();
        if (char* system = ::realpath(c.path.constData(), nullptr)) {
            EXPECT_EQ(c.resolved, QByteArray(system)) << c.path.constData();
            std::free(system);
        }
    }
    // One resolver asked everything in turn, in any order, answers the same.
    PathResolver shared;
    for (const Case& c : cases)
        EXPECT_EQ(shared.resolved(NativePath(c.path)).bytes(), c.resolved) << c.path.constData();
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
        EXPECT_EQ(shared.resolved(NativePath(it->path)).bytes(), it->resolved) << it->path.constData();
}

// A scope shares what it read with everything on its thread until it ends;
// the next one reads afresh, and another thread never sees it.
TEST_F(PathResolverTest, AScopeRemembersOnlyForItsOwnThreadAndLife)
{
    makeFolder("one");
    makeFolder("two");
    link(at("one"), "current");
    const NativePath path(at("current/item"));
    EXPECT_EQ(FileReadScope::current(), nullptr);
    {
        FileReadScope scope;
        EXPECT_EQ(FileReadScope::current(), &scope);
        EXPECT_EQ(Files::resolved(path).bytes(), at("one/item"));
        ASSERT_EQ(::unlink(at("current").constData()), 0);
        link(at("two"), "current");
        {
            FileReadScope inner;
            EXPECT_EQ(FileReadScope::current(), &scope) << "an inner scope shares the outer one";
            EXPECT_EQ(Files::resolved(path).bytes(), at("one/item")) << "read once per scope";
        }
        QByteArray elsewhere;
        const FileReadScope* otherScope = &scope;
        std::thread worker([&] {
            otherScope = FileReadScope::current();
            elsewhere = Files::resolved(path).bytes();
        });
        worker.join();
        EXPECT_EQ(otherScope, nullptr);
        EXPECT_EQ(elsewhere, at("two/item"));
    }
    EXPECT_EQ(FileReadScope::current(), nullptr);
    EXPECT_EQ(Files::resolved(path).bytes(), at("two/item"));
    FileReadScope next;
    EXPECT_EQ(Files::resolved(path).bytes(), at("two/item"));
}

TEST(FileReadScopeTest, KeepsOneObjectPerTypeForItsLife)
{
    struct Listing {
        QStringList names;
    };
    FileReadScope scope;
    scope.kept<Listing>().names << "a";
    EXPECT_EQ(scope.kept<Listing>().names, QStringList { "a" });
    EXPECT_EQ(scope.kept<int>(), 0) << "another type, another object";
    FileReadScope later;
    EXPECT_TRUE(later.kept<Listing>().names.isEmpty());
}
