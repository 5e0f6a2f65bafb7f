/*
 * Checks how the system Dock's arrangement becomes a snapshot and how that snapshot is applied
 * once. The service reads the com.apple.dock domain if it holds something importable, and
 * otherwise the preferences file under the home folder; a desktop with its own favourites replaces
 * both. The coordinator hands the result to a target and notes in two flags what has been done. A
 * temporary home and an in-memory defaults store stand in for the user's own.
 */
#include "dock/model/DockImportCoordinator.h"
#include "dock/model/SystemDockImportService.h"
#include "foundation/Scheduler.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// Builds one Dock entry with the same nesting as the XML below: tile-data, then file-data, then
// the URL string, which may also be a plain path.
PlistValue tile(const QString& urlString)
{
    return PlistDictionary{{"tile-data", PlistDictionary{{"file-data", PlistDictionary{{"_CFURLString", urlString}}}}}};
}

// Expected first among the pins of a system Dock, whether the source lists it later or not at all.
const QUrl finder = QUrl::fromLocalFile("/System/Library/CoreServices/Finder.app");

// The system Dock as its own preferences file holds it (XML).
const char* xmlDock = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>orientation</key><string>left</string>
  <key>tilesize</key><integer>64</integer>
  <key>largesize</key><real>128</real>
  <key>magnification</key><true/>
  <key>autohide</key><integer>1</integer>
  <key>launchanim</key><false/>
  <key>persistent-apps</key>
  <array>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>file:///Applications/Safari.app/</string></dict></dict></dict>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>/System/Library/CoreServices/Finder.app</string></dict></dict></dict>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>file:///Users/me/Projects/</string></dict></dict></dict>
    <dict><key>tile-data</key><string>broken</string></dict>
  </array>
  <key>persistent-others</key>
  <array>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>file:///Users/me/Downloads/</string></dict></dict></dict>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>https://example.com/</string></dict></dict></dict>
    <dict><key>tile-data</key><dict><key>file-data</key><dict>
      <key>_CFURLString</key><string>file:///Users/me/Downloads</string></dict></dict></dict>
  </array>
</dict>
</plist>
)";

// Records what the coordinator passes on. Each call to addShortcuts stays a list of its own, so a
// second call would show even with the same URLs.
class RecordingTarget : public DockImportTarget {
public:
    void applySystemDockSnapshot(const SystemDockSnapshot& snapshot) override { applied.append(snapshot); }
    void addShortcuts(const QList<QUrl>& urls) override { added.append(urls); }
    QList<SystemDockSnapshot> applied;
    QList<QList<QUrl>> added;
};

class SystemDockImportTest : public ::testing::Test {
protected:
    // The order of these members matters, because they are initialised as declared: files needs
    // home's path, store needs the scheduler, and dockDomain refers into store.
    test::TempFolder home;
    Files files = Files::rootedAt(home.path());
    ManualScheduler scheduler;
    MemoryUserDefaultsStore store{scheduler};
    UserDefaults& dockDomain = store.domain("com.apple.dock");

    // Asks the service for the path, so writer and reader agree on it. Truncate lets one test
    // replace the file several times, and the bytes are on disk on return because the QFile closes
    // as it goes out of scope. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void writeDockFile(const QByteArray& bytes)
    {
        const QString path = SystemDockImportService::preferencesFilePath(home.path());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Makes a new service for each read, so no state in the service carries over from an earlier
    // one.
    Result<SystemDockSnapshot> read() { return SystemDockImportService(store, files.homeDirectory()).readSnapshot(); }
};

} // namespace

TEST_F(SystemDockImportTest, ReadsTheXmlPreferencesFileWhenTheDomainIsEmpty)
{
    writeDockFile(xmlDock);
    auto snapshot = read();
    ASSERT_TRUE(snapshot) << snapshot.error().message.toStdString();
    const DockPreferences& p = snapshot->preferences;
    EXPECT_EQ(p.position, DockPosition::left);
    EXPECT_EQ(p.iconSize, 64);
    // The scale is the large size over the tile size: 128 / 64 = 2.0.
    EXPECT_EQ(p.magnificationScale, 2.0);
    EXPECT_TRUE(p.magnification);
    EXPECT_FALSE(p.autoHide); // an integer is no Boolean
    EXPECT_FALSE(p.animateOpeningApps);
    EXPECT_TRUE(p.showIndicators);
    // Puts the four imported values that differ from the defaults back, then compares the whole. A
    // further field changed by the import would make this fail.
    DockPreferences rest = p; // everything else at its default
    rest.position = DockPosition::bottom;
    rest.iconSize = 60;
    rest.magnificationScale = 1.4;
    rest.animateOpeningApps = true;
    EXPECT_EQ(rest, DockPreferences{});

    // Finder moves ahead of Safari although the file lists it second. The Projects folder and the
    // broken entry are left out, and the slash at the end of Safari's URL is gone.
    EXPECT_EQ(snapshot->pinnedURLs, (QList<QUrl>{finder, QUrl::fromLocalFile("/Applications/Safari.app")}));
    // Downloads is listed with and without a final slash and comes over once. The web address
    // names no local file and is dropped.
    EXPECT_EQ(snapshot->shortcutURLs, QList<QUrl>{QUrl::fromLocalFile("/Users/me/Downloads")});
}

TEST_F(SystemDockImportTest, ReadsABinaryFileAndPrefersAnImportableDomain)
{
    const PlistDictionary binaryDock{{"tilesize", PlistValue(16)}, {"largesize", PlistValue(128)},
                                     {"persistent-apps", PlistArray{tile("/Applications/Mail.app"),
                                                                    tile("/usr/share/applications/xterm.desktop")}}};
    writeDockFile(*serializePropertyList(PlistValue(binaryDock), PlistFormat::Binary));
    auto fromFile = read();
    ASSERT_TRUE(fromFile);
    // A tile size of 16 is raised to 32.
    EXPECT_EQ(fromFile->preferences.iconSize, 32);
    // 128 is 8 times the stored size and 4 times the raised one; either way the scale stops at
    // 2.5.
    EXPECT_EQ(fromFile->preferences.magnificationScale, 2.5);
    // A desktop entry is an application as much as a bundle is.
    EXPECT_EQ(fromFile->pinnedURLs, (QList<QUrl>{finder, QUrl::fromLocalFile("/Applications/Mail.app"),
                                                 QUrl::fromLocalFile("/usr/share/applications/xterm.desktop")}));

    // One importable key is enough for the domain to win over the file, which is still on disk.
    dockDomain.set("largesize", PlistValue(84.0));
    dockDomain.set("orientation", PlistValue(QStringLiteral("sideways")));
    auto fromDomain = read();
    ASSERT_TRUE(fromDomain);
    EXPECT_DOUBLE_EQ(fromDomain->preferences.magnificationScale, 1.4); // 84 / the default 60
    // An orientation that is not known falls back to the default position.
    EXPECT_EQ(fromDomain->preferences.position, DockPosition::bottom);
    // The two sources are not mixed: Mail and xterm from the file do not appear.
    EXPECT_EQ(fromDomain->pinnedURLs, QList<QUrl>{finder});
}

TEST_F(SystemDockImportTest, Failures)
{
    auto missing = read();
    ASSERT_FALSE(missing);
    // Having no file at all must be distinguishable from having a corrupt one.
    EXPECT_NE(missing.error().code, SystemDockImportService::corruptFileErrorCode);

    // A well-formed file can still fail: autohide alone does not make a Dock worth importing.
    writeDockFile(*serializePropertyList(PlistValue(PlistDictionary{{"autohide", PlistValue(true)}}), PlistFormat::Xml));
    auto notImportable = read();
    ASSERT_FALSE(notImportable);
    EXPECT_EQ(notImportable.error().domain, "NSCocoaErrorDomain");
    EXPECT_EQ(notImportable.error().code, 259);

    // A list at the root, where a dictionary is expected, gives the same code.
    writeDockFile(*serializePropertyList(PlistValue(PlistArray{PlistValue(1)}), PlistFormat::Binary));
    EXPECT_EQ(read().error().code, 259);
    writeDockFile("not a property list");
    EXPECT_FALSE(read());
}

// The icon size comes from the import, and the colour mode and custom colour set in the current
// preferences are replaced. The choices about hiding and restoring the system Dock, about
// animations and about the progress style stay as the user had them.
TEST_F(SystemDockImportTest, PreferencesKeptByAnImport)
{
    SystemDockSnapshot snapshot;
    snapshot.preferences.iconSize = 50;
    DockPreferences current;
    current.hideSystemDock = true;
    current.restoreSystemDockOnExit = false;
    current.animationsEnabled = false;
    current.musicProgressStyle = MusicProgressStyle::accent;
    current.dockCustomColor = "112233";
    current.dockColorMode = "custom";
    const DockPreferences merged = snapshot.preferencesKeeping(current);
    EXPECT_EQ(merged.iconSize, 50);
    EXPECT_EQ(merged.dockColorMode, "morvick");
    EXPECT_EQ(merged.dockCustomColor, "C99D32");
    EXPECT_TRUE(merged.hideSystemDock);
    EXPECT_FALSE(merged.restoreSystemDockOnExit);
    EXPECT_FALSE(merged.animationsEnabled);
    EXPECT_EQ(merged.musicProgressStyle, MusicProgressStyle::accent);
}

TEST_F(SystemDockImportTest, CoordinatorRunsOnceByItsTwoFlags)
{
    UserDefaults& defaults = store.standard();
    RecordingTarget target;
    // The coordinator takes ownership of the service but works on the caller's target, which is
    // declared first and so outlives it.
    DockImportCoordinator coordinator(target, std::make_unique<SystemDockImportService>(store, files.homeDirectory()), defaults);

    coordinator.importIfNeeded(); // nothing to read: no flag set, tried again next time
    EXPECT_TRUE(target.applied.isEmpty());
    EXPECT_FALSE(defaults.contains("onboarding.automaticDockImportCompleted"));

    writeDockFile(xmlDock);
    coordinator.importIfNeeded();
    ASSERT_EQ(target.applied.size(), 1);
    EXPECT_EQ(defaults.boolValue("onboarding.automaticDockImportCompleted"), true);
    // A full import brings the folders along, so it sets both flags, and the next call leaves the
    // target alone.
    EXPECT_EQ(defaults.boolValue("onboarding.folderImportCompleted"), true);
    coordinator.importIfNeeded();
    EXPECT_EQ(target.applied.size(), 1);

    // Imported before file and folder items came over: only those are added.
    defaults.set("onboarding.folderImportCompleted", PlistValue(false));
    // With only the folder flag cleared, the file is read again but its preferences and pins are
    // not applied, so what the user has changed since is not overwritten.
    coordinator.importIfNeeded();
    EXPECT_EQ(target.applied.size(), 1);
    EXPECT_EQ(target.added, QList<QList<QUrl>>{{QUrl::fromLocalFile("/Users/me/Downloads")}});
    EXPECT_EQ(defaults.boolValue("onboarding.folderImportCompleted"), true);
}

TEST_F(SystemDockImportTest, ADesktopOfItsOwnPinsItsFavouritesInsteadOfTheSystemDocks)
{
    writeDockFile(xmlDock);
    const QStringList favourites{"/usr/share/applications/org.example.Browser.desktop",
                                 "/usr/share/applications/org.example.Terminal.desktop"};
    // The third argument gives the desktop's favourites. A list, even an empty one, takes the
    // place of the system Dock, while no value at all means falling back to it.
    auto snapshot =
        SystemDockImportService(store, files.homeDirectory(), [&favourites] { return std::optional(favourites); })
            .readSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->pinnedURLs, QList<QUrl>({QUrl::fromLocalFile(favourites.at(0)), QUrl::fromLocalFile(favourites.at(1))}));
    EXPECT_TRUE(snapshot->shortcutURLs.isEmpty());
    // The file on disk says left and 64, yet the preferences stay at their defaults. Finder is not
    // put in front of the favourites either.
    EXPECT_EQ(snapshot->preferences, DockPreferences());
    // Nothing installed of the common kinds: nothing pinned, and the import is done.
    auto empty = SystemDockImportService(store, files.homeDirectory(), [] { return std::optional(QStringList()); })
                     .readSnapshot();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->pinnedURLs.isEmpty());
    // Where the desktop has none of its own, the system Dock's arrangement comes over.
    auto system = SystemDockImportService(store, files.homeDirectory(), [] { return std::optional<QStringList>(); })
                      .readSnapshot();
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->pinnedURLs.isEmpty());
}
