/*
 * Checks the rules that sort ordinary applications from agents, system helpers, wrapped
 * applications and copies in passing locations. The functions are independent of one another and
 * decide from an Info.plist map, a bundle identifier or a path. Nearly everything here is plain
 * text that names no real file; only the last case makes folders and a link on disk.
 */
#include "system/workspace/SystemHelperApplicationFilter.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvick;

namespace {
QUrl file(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }
} // namespace

TEST(SystemHelperApplicationFilter, AgentFlagsAsNumbersAndTexts)
{
    // An invalid QVariant leaves its key out of the map, so a missing flag can be tested apart
    // from one that is set to false.
    const auto info = [](QVariant ui, QVariant background = {}) {
        QVariantMap map;
        if (ui.isValid())
            map.insert(QStringLiteral("LSUIElement"), ui);
        if (background.isValid())
            map.insert(QStringLiteral("LSBackgroundOnly"), background);
        return map;
    };
    EXPECT_TRUE(isAgentApplication(info(QStringLiteral("YES"))));
    EXPECT_TRUE(isAgentApplication(info(QStringLiteral("1"))));
    EXPECT_TRUE(isAgentApplication(info(true)));
    EXPECT_FALSE(isAgentApplication(info(QStringLiteral("no"))));
    // Either flag is enough: LSUIElement says no, but LSBackgroundOnly says yes. Texts count like
    // numbers and booleans, and an unknown word such as maybe counts as no.
    EXPECT_TRUE(isAgentApplication(info(QStringLiteral("no"), QStringLiteral("True"))));
    EXPECT_TRUE(isAgentApplication(info(0, 1)));
    EXPECT_FALSE(isAgentApplication(info(0, false)));
    EXPECT_FALSE(isAgentApplication(info(QStringLiteral("maybe"))));
    EXPECT_FALSE(isAgentApplication({}));
}

TEST(SystemHelperApplicationFilter, SystemHelpersByIdentifierAndPath)
{
    struct Case {
        const char* bundle;
        const char* path;
        bool helper;
    };
    // The table pairs near misses. Finder is let through although it lies in CoreServices, where
    // an unknown identifier is a helper. Some identifiers are helpers wherever they lie. The
    // LocalAuthentication family needs the dot after its name, so com.apple.LocalAuthenticationX
    // does not belong to it. An appex counts under /System/Library but not in /Applications.
    const Case cases[] = {
        {"com.apple.finder", "/System/Library/CoreServices/Finder.app", false},
        {"com.example.x", "/System/Library/CoreServices/SomethingAgent.app", true},
        {"com.apple.controlcenter", "/System/Library/CoreServices/ControlCenter.app", true},
        {"com.apple.BluetoothUIServer", "/Applications/Whatever.app", true},
        {"com.apple.LocalAuthentication.UIAgent", "/Applications/A.app", true},
        {"com.apple.AuthenticationServicesUI.X", "/Applications/A.app", true},
        {"com.apple.LocalAuthenticationX", "/Applications/A.app", false},
        {"com.example.ext", "/System/Library/Extensions/Thing.appex", true},
        {"com.example.ext", "/Applications/Thing.appex", false},
        {"com.example.xpc", "/System/Library/Services/Thing.xpc", true},
        {"com.example.fw", "/System/Library/PrivateFrameworks/Kit.framework/Helper.app", true},
        {"com.example.fw", "/System/Library/Frameworks/Kit.framework/Helper.app", true},
        {nullptr, "/System/Library/CoreServices/../CoreServices/NotificationCenter.app", true},
        {"com.apple.Safari", "/Applications/Safari.app", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A null bundle stands for an application without an identifier; then the path alone has
        // to decide.
        const auto bundle = c.bundle ? std::optional<QString>(QString::fromLatin1(c.bundle)) : std::nullopt;
        EXPECT_EQ(isSystemHelperApplication(bundle, file(c.path)), c.helper);
    }
}

TEST(SystemHelperApplicationFilter, WrapperAndTransientLocations)
{
    // The outer application is returned when the path has the form X.app/Wrapper/Y.app. The app
    // extension may be in capitals, but the folder name Wrapper must match exactly, and its parent
    // must itself be an application.
    EXPECT_EQ(wrapperApplicationURL(file("/Applications/Game.app/Wrapper/Game.app")), file("/Applications/Game.app"));
    EXPECT_EQ(wrapperApplicationURL(file("/Applications/Game.APP/Wrapper/Inner.app")), file("/Applications/Game.APP"));
    EXPECT_FALSE(wrapperApplicationURL(file("/Applications/Game.app/wrapper/Game.app")));
    EXPECT_FALSE(wrapperApplicationURL(file("/Applications/Folder/Wrapper/Game.app")));
    EXPECT_FALSE(wrapperApplicationURL(file("/Applications/Safari.app")));

    EXPECT_TRUE(isTransientApplicationLocation(file("/private/var/folders/ab/T/X.app")));
    EXPECT_TRUE(isTransientApplicationLocation(file("/var/folders/ab/X.app")));
    EXPECT_TRUE(isTransientApplicationLocation(file("/Users/me/AppTranslocation/123/d/X.app")));
    EXPECT_FALSE(isTransientApplicationLocation(file("/Applications/X.app")));

    // A link that leads into the transient area counts; the link's own path does not.
    test::TempFolder temp;
    const QString target = temp.file(QStringLiteral("AppTranslocation/abc"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString link = temp.file(QStringLiteral("Downloads"));
    ASSERT_TRUE(QFile::link(target, link));
    // X.app is never created, so the link in the folder above it must be resolved even though the
    // path ends in nothing.
    EXPECT_TRUE(isTransientApplicationLocation(QUrl::fromLocalFile(link + QStringLiteral("/X.app"))));
}
