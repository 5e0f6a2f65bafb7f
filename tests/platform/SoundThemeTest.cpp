/*
 * Lays out sound theme folders in a temporary place and checks which file a lookup by names and
 * theme returns. The fixture offers two data folders, a user's and a shared one, and searches them
 * in that order. The second test also covers the inheritance of themes, the data folders derived
 * from an environment and the event names for a sound.
 */
#include "platform/linux/SoundTheme.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace morvick::sound_theme_test {

struct SoundThemeFolders : ::testing::Test {
    test::TempFolder folder;
    QString home = folder.file(QStringLiteral("home-data"));
    QString shared = folder.file(QStringLiteral("shared"));

    // Creates the missing folders, writes the file and returns its path for the comparison. Sound
    // files get placeholder contents, since these tests compare paths and play nothing.
    QString put(const QString& root, const QString& relative, const QByteArray& contents = "RIFF")
    {
        const QString path = root + QStringLiteral("/sounds/") + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
    QString find(const QStringList& names, const QString& theme) const
    {
        return SoundTheme::find(names, theme, {home, shared});
    }
};

TEST_F(SoundThemeFolders, FindsTheNearestThemeAndTheLongestName)
{
    // The index lies in the shared folder alone, yet night also has a bell in the home folder: one
    // theme may be spread over several data folders.
    put(shared, QStringLiteral("night/index.theme"), "[Sound Theme]\nName=Night\nInherits=base\n");
    const QString baseComplete = put(shared, QStringLiteral("base/stereo/complete.wav"));
    const QString fallbackBell = put(shared, QStringLiteral("freedesktop/stereo/bell.oga"));
    const QString fallbackAlarm = put(shared, QStringLiteral("freedesktop/stereo/alarm-clock.ogg"));
    const QString nightBell = put(shared, QStringLiteral("night/stereo/bell.oga"));
    const QString userBell = put(home, QStringLiteral("night/stereo/bell.oga"));
    put(shared, QStringLiteral("night/stereo/message.mp3")); // not a sound theme format
    // A bait that a theme or sound name used as a path would reach.
    put(shared, QStringLiteral("secret/stereo/bell.oga"));

    struct Case {
        QStringList names;
        QString theme;
        QString expected;
    };
    // All forms of the first name are tried through every theme before the second name. In the
    // third case "alarm-clock-elapsed" shrinks to "alarm-clock", found in freedesktop, and that
    // wins over "complete", although night inherits that one from base.
    const QList<Case> cases{
        {{"bell"}, "night", userBell},                                    // the user's data folder first
        {{"complete"}, "night", baseComplete},                            // an inherited theme
        {{"alarm-clock-elapsed", "complete"}, "night", fallbackAlarm},    // a shorter form of the first name
        {{"complete"}, "unknown", QString()},                             // not in the fallback theme
        {{"bell"}, "", fallbackBell},                                     // no theme: the fallback
        {{"message"}, "night", QString()},
        {{"bell"}, "../shared/sounds/secret", fallbackBell},              // a theme is never a path
        {{"../secret/stereo/bell"}, "night", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.names, c.theme), c.expected) << c.names.join(',').toStdString() << " in " << c.theme.toStdString();
    Q_UNUSED(nightBell);
}

TEST_F(SoundThemeFolders, InheritanceLoopsEndAndDataFoldersFollowTheRules)
{
    // The themes a and b name each other, so a search that did not remember where it had been
    // would not end. The bell exists in freedesktop alone, reached through b.
    put(shared, QStringLiteral("a/index.theme"), "[Sound Theme]\nInherits=b\n");
    put(shared, QStringLiteral("b/index.theme"), "[Sound Theme]\nInherits=a,freedesktop\n");
    const QString bell = put(shared, QStringLiteral("freedesktop/stereo/bell.oga"));
    EXPECT_EQ(find({"bell"}, "a"), bell);

    // Starts empty, so the variables of the machine running the test have no influence.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ana"));
    // A relative path is ignored, which leads back to the default below HOME.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("relative/data"));
    EXPECT_EQ(SoundTheme::dataDirectories(environment),
              (QStringList{"/home/ana/.local/share", "/usr/local/share", "/usr/share"}));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/data"));
    // The empty and the relative entry are dropped, and the second /data is left out because the
    // home folder already stands first.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/opt/share::relative:/usr/share:/data"));
    EXPECT_EQ(SoundTheme::dataDirectories(environment), (QStringList{"/data", "/opt/share", "/usr/share"}));

    EXPECT_EQ(SoundTheme::eventsFor(QStringLiteral("Glass")).first(), "alarm-clock-elapsed");
    EXPECT_EQ(SoundTheme::eventsFor(QStringLiteral("Unheard")), QStringList{"bell"});
}

} // namespace morvick::sound_theme_test
