#include "system/workspace/ApplicationIcon.h"

#include "platform/ApplicationBundles.h"
#include "platform/Images.h"
#include "system/workspace/WorkspaceTestWorld.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace morvick {
namespace {

class ApplicationIconTest : public ::testing::Test {
protected:
    ~ApplicationIconTest() override { applicationIconRenderSize.store(256); }

    QString root() const { return world.desktop.rootFolder(); }
    // An empty bundle folder at `path` (relative to the world's root).
    QString folder(const QString& path) const
    {
        const QString full = root() + QLatin1Char('/') + path;
        QDir().mkpath(full);
        return full;
    }
    // The iPhone application layout: Outer.app/Wrapper/Inner.app, with the
    // outer bundle's "WrappedBundle" item linking to `target`.
    QString wrap(const QString& outer, const QString& target) const
    {
        const QString outerPath = folder(outer);
        folder(outer + QStringLiteral("/Wrapper/Inner.app"));
        QFile::link(target, outerPath + QStringLiteral("/WrappedBundle"));
        return outerPath;
    }
    QRgb centre(const QImage& image) const { return image.pixel(image.width() / 2, image.height() / 2); }

    test::WorkspaceTestWorld world;
};

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

TEST_F(ApplicationIconTest, AWrappedInnerBundleResolvesToItsOuterBundle)
{
    struct Case {
        const char* name;
        QString outer;
        QString link; // what WrappedBundle points at, relative to the outer bundle
        bool resolves;
    };
    const Case cases[] = {
        { "linked inner bundle", QStringLiteral("Games/Outer.app"), QStringLiteral("Wrapper/Inner.app"),
            true },
        { "extension in capitals", QStringLiteral("Games/Shout.APP"), QStringLiteral("Wrapper/Inner.app"),
            true },
        { "link to another bundle", QStringLiteral("Games/Other.app"), QStringLiteral("Wrapper"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString outer = wrap(c.outer, c.link);
        const QUrl inner = url(outer + QStringLiteral("/Wrapper/Inner.app"));
        EXPECT_EQ(resolvedApplicationURL(inner), c.resolves ? url(outer) : inner);
    }
    // A plain application is its own answer, given back exactly as asked.
    const QString plain = folder(QStringLiteral("Applications/Plain.app"));
    const QUrl roundabout = url(root() + QStringLiteral("/Applications/./Plain.app"));
    EXPECT_EQ(resolvedApplicationURL(roundabout), roundabout);
    EXPECT_EQ(resolvedApplicationURL(url(plain)), url(plain));
    // A preferred location wins when something is there, and only then.
    EXPECT_EQ(resolvedApplicationURL(url(plain), url(root() + QStringLiteral("/Games/Outer.app"))),
        url(root() + QStringLiteral("/Games/Outer.app")));
    EXPECT_EQ(resolvedApplicationURL(url(plain), url(root() + QStringLiteral("/Gone.app"))), url(plain));
}

TEST_F(ApplicationIconTest, TheIconComesFromWhereTheApplicationLivesAtTheRenderSize)
{
    SimInstalledApplication mail;
    mail.bundleIdentifier = QStringLiteral("com.apple.mail");
    mail.name = QStringLiteral("Mail");
    mail.iconColor = QColor(0x20, 0x60, 0xe0);
    const QString mailPath = world.desktop.addApplication(mail).path;
    // An old copy elsewhere, with the same identifier and an icon of its own.
    SimInstalledApplication copy;
    copy.bundleIdentifier = QStringLiteral("com.example.copy");
    copy.name = QStringLiteral("Old Mail");
    copy.path = QStringLiteral("Archive/Old Mail.app");
    copy.iconColor = QColor(0xe0, 0x30, 0x20);
    const QString copyPath = world.desktop.addApplication(copy).path;
    QFile::remove(copyPath + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(QFile::copy(mailPath + QStringLiteral("/Contents/Info.plist"),
        copyPath + QStringLiteral("/Contents/Info.plist")));

    Images& images = world.platform.images();
    const Workspace& workspace = world.platform.workspace();
    const QImage icon = applicationIcon(url(copyPath), workspace, images);
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(centre(icon), centre(images.applicationIcon(mailPath, QSize(256, 256))));
    EXPECT_NE(centre(icon), centre(images.applicationIcon(copyPath, QSize(256, 256))));

    // The inner bundle of a wrapped application shows the outer bundle's icon.
    const QString outer = wrap(QStringLiteral("Games/Outer.app"), QStringLiteral("Wrapper/Inner.app"));
    QDir().mkpath(outer + QStringLiteral("/Contents/Resources"));
    // Mail's art may be a drawn PNG or a theme's SVG; the outer bundle gets the same file.
    const QString mailResources = mailPath + QStringLiteral("/Contents/Resources/");
    const QStringList iconFiles = QDir(mailResources).entryList({QStringLiteral("AppIcon.*")}, QDir::Files);
    ASSERT_EQ(iconFiles.size(), 1);
    ASSERT_TRUE(QFile::copy(mailResources + iconFiles.first(),
        outer + QStringLiteral("/Contents/Resources/") + iconFiles.first()));
    EXPECT_EQ(centre(applicationIcon(url(outer + QStringLiteral("/Wrapper/Inner.app")), workspace, images)),
        centre(icon));

    // Redrawn at 512 once the dock asks for larger icons.
    applicationIconRenderSize.store(512);
    EXPECT_EQ(applicationIcon(url(mailPath), workspace, images).size(), QSize(512, 512));
}

TEST_F(ApplicationIconTest, ABundleWithoutAnIconGetsThePlaceholder)
{
    const QString bare = folder(QStringLiteral("Applications/Bare.app"));
    const QImage icon = applicationIcon(url(bare), world.platform.workspace(), world.platform.images());
    EXPECT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(icon, Images::placeholderIcon(QSize(256, 256), ApplicationBundles::displayName(bare)));
}

} // namespace
} // namespace morvick
