/*
 * Checks how the icon theme is found on a Linux desktop, from raw settings bytes up to a live
 * object that follows a file. The first three tests call static functions with made-up input: one
 * reads a string out of an XSETTINGS value, one picks among candidate names, and one looks for an
 * installed theme in given folders. The last test builds a real LinuxIconTheme over a temporary
 * config folder and rewrites the GTK settings file in it. That test changes environment variables
 * and Qt's icon theme names, which belong to the whole process, so it puts both back.
 */
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxIconTheme.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// An XSETTINGS value of string settings (and an integer one first), in the
// byte order asked for.
QByteArray xsettings(const QList<std::pair<QByteArray, QByteArray>>& strings, bool bigEndian = false)
{
    // The layout is a 12-byte header (byte order, three filler bytes, a serial, the number of
    // settings) and then the settings. Each has a type byte, a filler byte, a 16-bit name length,
    // the padded name, a serial and its value.
    QByteArray out;
    auto card16 = [&](quint16 value) {
        char bytes[2];
        bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    };
    auto card32 = [&](quint32 value) {
        char bytes[4];
        bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    // Fills text up to a multiple of four bytes. The 19 characters of "Net/DoubleClickTime" get
    // one zero byte; the outer % 4 keeps a 12-character text from getting four bytes it does not
    // need.
    auto padded = [&](const QByteArray& text) {
        out.append(text);
        out.append(QByteArray((4 - text.size() % 4) % 4, '\0'));
    };
    out.append(char(bigEndian ? 1 : 0));
    out.append(QByteArray(3, '\0'));
    card32(7);
    // One more than the strings, for the integer setting written ahead of them.
    card32(quint32(strings.size() + 1));
    // Type 0 is an integer, whose value is four bytes with no length in front. A reader has to
    // step over it by that size to reach the strings behind it.
    out.append(char(0)).append(char(0));
    card16(quint16(QByteArray("Net/DoubleClickTime").size()));
    padded("Net/DoubleClickTime");
    card32(0);
    card32(400);
    for (const auto& [name, value] : strings) {
        out.append(char(1)).append(char(0));
        card16(quint16(name.size()));
        padded(name);
        card32(0);
        card32(quint32(value.size()));
        padded(value);
    }
    return out;
}

TEST(IconTheme, TheXSettingsThemeIsReadAndALyingValueGivesNone)
{
    const QByteArray good = xsettings({{"Net/ThemeName", "Adwaita"}, {"Net/IconThemeName", "Papirus-Dark"}});
    // data() detaches this copy, so good keeps its bytes. The length is the four bytes directly
    // before the value's text, hence the step back of 4.
    QByteArray hugeLength = good;
    // The icon theme's value says it runs far past the end.
    qToLittleEndian<quint32>(0x7fffffff, hugeLength.data() + good.indexOf("Papirus-Dark") - 4);
    QByteArray badType = good;
    // Byte 12 is the first after the header, the type of the integer setting. The size of a
    // setting of unknown type cannot be known, so the strings behind it are out of reach too.
    badType[12] = char(9);
    // "Papirus-Dark" is 12 bytes and needs no padding, so the row that is cut short by 6 bytes
    // ends in "Papiru" under a length that still says 12. The row of 10 bytes ends inside the
    // header.
    const struct {
        const char* what;
        QByteArray value;
        std::optional<QString> theme;
    } table[] = {
        {"little endian", good, QStringLiteral("Papirus-Dark")},
        {"big endian", xsettings({{"Net/IconThemeName", "breeze"}}, true), QStringLiteral("breeze")},
        {"no such setting", xsettings({{"Net/ThemeName", "Adwaita"}}), std::nullopt},
        {"cut short", good.left(good.size() - 6), std::nullopt},
        {"a length past the end", hugeLength, std::nullopt},
        {"an unknown type", badType, std::nullopt},
        {"an unknown byte order", QByteArray(1, char(7)) + good.mid(1), std::nullopt},
        {"too short for its header", good.left(10), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LinuxIconTheme::xsettingsString(row.value, "Net/IconThemeName"), row.theme);
    }
}

// The GNOME setting counts only under a GNOME-like desktop and when it is not empty; then come
// XSETTINGS, the settings file and hicolor. A theme name becomes a folder name below the search
// paths, so "../../etc" and ".hidden" are both passed over and the last row ends at hicolor.
TEST(IconTheme, TheDesktopsOwnSettingIsChosenWithHicolorLast)
{
    const struct {
        const char* what;
        QString currentDesktop;
        QString gnome, xsettings, gtk;
        QString theme;
    } table[] = {
        {"GNOME's setting under GNOME", "ubuntu:GNOME", "Yaru", "Other", "Gtk", "Yaru"},
        {"GNOME's setting ignored elsewhere", "XFCE", "Yaru", "elementary", "Gtk", "elementary"},
        {"the settings file without XSETTINGS", "openbox", "Yaru", "", "Gtk", "Gtk"},
        {"XSETTINGS under GNOME without its setting", "GNOME", "", "elementary", "Gtk", "elementary"},
        {"nothing names one", "", "", "", "", "hicolor"},
        {"a name that climbs is no theme", "openbox", "", "../../etc", ".hidden", "hicolor"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LinuxIconTheme::choose(DesktopEntries::isGnomeLike(row.currentDesktop), row.gnome, row.xsettings,
                                         row.gtk),
                  row.theme);
    }
    // The desktop's name can be a list split by colons, and GNOME as one of its parts is enough.
    EXPECT_TRUE(DesktopEntries::isGnomeLike(QStringLiteral("Budgie:GNOME")));
    EXPECT_FALSE(DesktopEntries::isGnomeLike(QStringLiteral("KDE")));
    EXPECT_FALSE(DesktopEntries::isGnomeLike(QStringLiteral("X-Cinnamon")));
}

TEST(IconTheme, ABareWindowManagerGetsACompleteThemeThatIsInstalled)
{
    QTemporaryDir user, system;
    // ASSERT_TRUE returns from the function it stands in, which must return void. A failure here
    // therefore ends the lambda and not the test. An empty index.theme is all the search needs.
    auto install = [](const QTemporaryDir& folder, const char* name) {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(name)));
        QFile index(folder.filePath(QString::fromLatin1(name) + "/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    };
    const QStringList paths{user.path(), system.path()};
    EXPECT_EQ(LinuxIconTheme::installedCompleteTheme(paths), QString());
    // A folder without its index is no theme.
    ASSERT_TRUE(QDir().mkpath(system.filePath("Adwaita")));
    EXPECT_EQ(LinuxIconTheme::installedCompleteTheme(paths), QString());
    // The steps build on each other: breeze stays installed in the system folder when Adwaita is
    // added to the user's, and the answer still changes to Adwaita.
    install(system, "breeze");
    EXPECT_EQ(LinuxIconTheme::installedCompleteTheme(paths), QStringLiteral("breeze"));
    install(user, "Adwaita");
    EXPECT_EQ(LinuxIconTheme::installedCompleteTheme(paths), QStringLiteral("Adwaita"));
}

// Sets an environment variable for the length of a test.
struct ScopedVariable {
    // The old value is read in the initialisers, before the body overwrites it. Only the pointer
    // to the name is kept, so the name must outlive the object, as a string literal does.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // A variable that was not set is removed again instead of being left empty; qgetenv alone
    // gives an empty array in both cases, which is why m_had is kept.
    ~ScopedVariable() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(IconTheme, AChangeOfTheGtkSettingsFileIsFollowed)
{
    QTemporaryDir config;
    // Both variables have to be in place before the LinuxIconTheme below is built, and they
    // outlive it because it sits in an inner block.
    const ScopedVariable configHome("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "openbox");
    const QString previousTheme = QIcon::themeName();
    const QString previousFallback = QIcon::fallbackThemeName();
    auto write = [&](const QByteArray& theme) {
        QDir().mkpath(config.filePath("gtk-3.0"));
        QFile file(config.filePath("gtk-3.0/settings.ini.new"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\ngtk-theme-name=Adwaita\ngtk-icon-theme-name=" + theme + "\n");
        file.close();
        // Replaced the way editors and settings programs save it.
        QFile::remove(config.filePath("gtk-3.0/settings.ini"));
        // QFile::rename does not overwrite an existing file, so the old one has to be gone by now.
        // On the first call there is none, and the failed removal does not matter.
        ASSERT_TRUE(QFile::rename(file.fileName(), config.filePath("gtk-3.0/settings.ini")));
    };
    {
        // Without the file (nor its folder) at the start: a complete theme
        // installed here, else hicolor.
        const QString complete = LinuxIconTheme::installedCompleteTheme(QIcon::themeSearchPaths());
        const QString bare = complete.isEmpty() ? QStringLiteral("hicolor") : complete;
        LinuxIconTheme theme(nullptr);
        EXPECT_EQ(theme.current(), bare);
        EXPECT_EQ(QIcon::themeName(), bare);
        QSignalSpy changed(&theme, &LinuxIconTheme::changed);
        write("morvick-first");
        EXPECT_TRUE(test::waitUntil([&] { return theme.current() == QLatin1String("morvick-first"); }, 20000));
        EXPECT_EQ(QIcon::themeName(), QStringLiteral("morvick-first"));
        write("morvick-second");
        EXPECT_TRUE(test::waitUntil([&] { return theme.current() == QLatin1String("morvick-second"); }, 20000));
        // One signal for each write: the moment between removing the old file and renaming the new
        // one must not be reported as a change of its own.
        EXPECT_EQ(changed.size(), 2);
    }
    // The inner block has already destroyed the LinuxIconTheme, so nothing of it is left to set
    // these names again.
    QIcon::setThemeName(previousTheme);
    QIcon::setFallbackThemeName(previousFallback);
}

} // namespace
