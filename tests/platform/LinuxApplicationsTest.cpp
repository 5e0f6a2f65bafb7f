/*
 * Checks the rules by which the Linux side ties windows to applications, reads their icons and
 * names, chooses the first pins, writes startup messages and labels tiles. Most rules are static
 * functions tried with tables of input, so they need no X server. Where installed applications
 * matter, desktop entries are written to a temporary folder, read by DesktopEntries and then
 * consulted by the matching and pinning code. The launcher tests send D-Bus signals on a private
 * bus, wait for the label to follow, and skip if that bus can't be had.
 */
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LauncherEntries.h"
#include "platform/linux/LinuxApplicationBundles.h"
#include "platform/linux/X11StartupNotification.h"
#include "platform/linux/X11Workspace.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace morvick;

namespace {

// Writes the group header and the Type key itself, so a body holds just the further keys. The id
// becomes the file's name without its .desktop ending. The tests call this before they build a
// DesktopEntries on the folder, and so rest on no later reading of it.
void writeApplicationEntry(const QString& folder, const QString& id, const QByteArray& body)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(id + ".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\n" + body);
}

TEST(WindowIcons, TakeTheLargestWholeIconWithinTheLimits)
{
    // Builds one icon in the property's layout: width, height, then width times height ARGB values
    // row by row. Lists can be joined with + to hold several icons.
    auto icon = [](quint32 w, quint32 h, quint32 argb) {
        QList<quint32> data{w, h};
        for (quint64 i = 0; i < quint64(w) * h; ++i)
            data.append(argb);
        return data;
    };
    const quint32 red = 0xffff0000, blue = 0xff0000ff;
    // The truncated 48 by 48 icon promises 2304 pixels and has one, so the whole 8 by 8 icon
    // before it stands. 0x10000 times 0x10000 is 2^32, which becomes 0 in 32 bits and would seem
    // to fit in the data, so the product has to be taken wider. After a zero side the reading
    // stops, and the sound 4 by 4 icon behind it is not reached.
    const struct {
        const char* what;
        QList<quint32> data;
        QSize size;
        quint32 colour;
    } table[] = {
        {"one icon", icon(16, 16, red), QSize(16, 16), red},
        {"the larger of two", icon(16, 16, red) + icon(32, 32, blue), QSize(32, 32), blue},
        {"nothing", {}, QSize(0, 0), 0},
        {"a size without its pixels", {64, 64, red, red}, QSize(0, 0), 0},
        {"a whole icon, then a truncated one", icon(8, 8, red) + QList<quint32>{48, 48, blue}, QSize(8, 8), red},
        {"a side beyond the limit", icon(2, 2, red) + QList<quint32>{100000, 1}, QSize(2, 2), red},
        {"sizes whose product overflows 32 bits", {0x10000, 0x10000, red}, QSize(0, 0), 0},
        {"a zero side ends the reading", QList<quint32>{0, 5} + icon(4, 4, blue), QSize(0, 0), 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // The length is a count of 32-bit values, not of bytes.
        const QImage image = X11Workspace::iconFromProperty(row.data.constData(), quint32(row.data.size()));
        // A null QImage has the size 0 by 0, which is what the rows without a usable icon expect.
        EXPECT_EQ(image.size(), row.size);
        if (!image.isNull())
            EXPECT_EQ(image.pixel(0, 0), row.colour);
    }
}

TEST(WindowMatching, FindsTheEntryOfAWindowByItsIdsClassAndProgram)
{
    QTemporaryDir root;
    const QString folder = root.filePath("applications");
    // Links are resolved because the path stands for a running process's executable, which the
    // system reports in that form.
    const QString trueProgram = QFileInfo(QStandardPaths::findExecutable("true")).canonicalFilePath();
    writeApplicationEntry(folder, "org.example.Gtk", "Name=Gtk\nExec=false\n");
    writeApplicationEntry(folder, "org.example.Kde", "Name=Kde\nExec=false\n");
    writeApplicationEntry(folder, "terminal", "Name=Terminal\nExec=false\nStartupWMClass=XTerm\n");
    writeApplicationEntry(folder, "firefox", "Name=Firefox\nExec=false\n");
    // The one entry that runs true, and it does so with an argument: matching by program has to
    // look past --flag.
    writeApplicationEntry(folder, "runner", "Name=Runner\nExec=true --flag\n");
    DesktopEntries entries({folder});

    // Each row fills in the facts its rule needs. A class also matches without regard to case, as
    // Firefox finds the id firefox. An id that names no entry, such as org.none, must not end the
    // search, since the class may still give the answer.
    const struct {
        const char* what;
        X11WindowFacts window;
        QString executable;
        QString id; // empty: none
    } table[] = {
        {"its application id", {.className = "Other", .gtkApplicationId = "org.example.Gtk"}, {}, "org.example.Gtk"},
        {"its desktop file", {.kdeDesktopFile = "org.example.Kde"}, {}, "org.example.Kde"},
        {"its desktop file with the suffix", {.kdeDesktopFile = "org.example.Kde.desktop"}, {}, "org.example.Kde"},
        {"its class as an id", {.instanceName = "Navigator", .className = "Firefox"}, {}, "firefox"},
        {"its class as StartupWMClass", {.instanceName = "xterm", .className = "XTerm"}, {}, "terminal"},
        {"its program", {.className = "Unknown"}, trueProgram, "runner"},
        {"an unknown id falls through to the class", {.className = "firefox", .gtkApplicationId = "org.none"}, {}, "firefox"},
        {"nothing it says", {.className = "Stranger"}, "/usr/bin/stranger", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const auto entry = X11Workspace::matchEntry(row.window, row.executable, entries);
        EXPECT_EQ(entry ? entry->id : QString(), row.id);
    }
}

// preferRunning keeps the chosen entry unless a running one stands for the same application,
// either by the same executable or by the same window class. Pinning the running one makes its
// window belong to the pinned tile.
TEST(FirstStartPins, TheEntryARunningWindowOfTheSameProgramMatches)
{
    const DesktopEntry chosen{.id = "xterm", .path = "/a/xterm.desktop", .executable = "/usr/bin/xterm",
                              .startupWMClass = "XTerm"};
    const DesktopEntry sameProgram{.id = "other-xterm", .path = "/b/other-xterm.desktop", .executable = "/usr/bin/xterm"};
    // Shares no executable with the chosen entry; its class alone links the two, and that in
    // another case, xterm against XTerm.
    const DesktopEntry sameClass{.id = "xterm-wrapper", .path = "/b/xterm-wrapper.desktop",
                                 .executable = "/usr/bin/wrapper", .startupWMClass = "xterm"};
    const DesktopEntry stranger{.id = "clock", .path = "/b/clock.desktop", .executable = "/usr/bin/xclock",
                                .startupWMClass = "XClock"};
    // In the last row another entry of the program comes first in the running list, yet the chosen
    // one is kept because it runs as well.
    const struct {
        const char* what;
        QList<DesktopEntry> running;
        QString id;
    } table[] = {
        {"nothing runs", {}, "xterm"},
        {"another program runs", {stranger}, "xterm"},
        {"an entry of the same program runs", {stranger, sameProgram}, "other-xterm"},
        {"an entry of the same window class runs", {sameClass}, "xterm-wrapper"},
        {"the chosen one runs too", {sameProgram, chosen}, "xterm"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LinuxApplicationBundles::preferRunning(chosen, row.running).id, row.id);
    }
}

TEST(FirstStartPins, TheTerminalThatRunsElseTheFirstInstalled)
{
    QTemporaryDir root;
    const QString folder = root.filePath("applications");
    // The letters at the front fix the order of the ids, so a-wrapterm is the first terminal
    // installed. The entry marked NoDisplay is a terminal by category, but it must not be pinned
    // even while it runs.
    writeApplicationEntry(folder, "a-wrapterm", "Name=WrapTerm\nExec=sh\nStartupWMClass=WrapTerm\nCategories=System;TerminalEmulator;\n");
    writeApplicationEntry(folder, "b-term", "Name=Term\nExec=true\nStartupWMClass=Term\nCategories=System;TerminalEmulator;\n");
    writeApplicationEntry(folder, "c-hidden-term", "Name=Hidden\nExec=true\nNoDisplay=true\nCategories=TerminalEmulator;\n");
    writeApplicationEntry(folder, "d-viewer", "Name=Viewer\nExec=cat\n");
    DesktopEntries entries({folder});
    // An id without an entry gives an empty path here, so a misspelt id makes the comparison fail
    // and doesn't crash the test.
    const auto path = [&](const char* id) { return entries.entry(QString::fromLatin1(id)).value_or(DesktopEntry()).path; };
    // The id morvick-window-x has no entry. The choice has to pass over it, just as it passes over
    // the viewer, which is installed but no terminal.
    const struct {
        const char* what;
        QStringList running;
        QString terminal;
    } table[] = {
        {"nothing runs", {}, "a-wrapterm"},
        {"another application runs", {"d-viewer", "morvick-window-x"}, "a-wrapterm"},
        {"a terminal runs", {"d-viewer", "b-term"}, "b-term"},
        {"a terminal not shown here runs", {"c-hidden-term"}, "a-wrapterm"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // The second argument is a function that tells which ids are running; it is built anew for
        // each row.
        const LinuxApplicationBundles bundles(entries, [&] { return row.running; });
        QStringList terminals;
        // commonApplications gives pins of several kinds, so the terminals are picked out by file
        // name. The three terminal ids end in term, the hidden one included, so a wrong pin would
        // show up in the list.
        for (const QString& pinned : bundles.commonApplications())
            if (pinned.endsWith(QStringLiteral("term.desktop")))
                terminals.append(pinned);
        EXPECT_EQ(terminals, QStringList{path(row.terminal.toLatin1().constData())});
    }
}

TEST(FirstStartPins, OneOfEachUsualKindOnceEach)
{
    QTemporaryDir root;
    const QString folder = root.filePath("applications");
    // Two entries of one program, as Debian's xterm package installs them:
    // the wrapper sorts first, but the plain program is the one pinned, so
    // that a running XTerm is the pinned tile.
    const QString bin = root.filePath("bin");
    QDir().mkpath(bin);
    // Real executable files, so the entries name programs that exist whether or not the machine
    // has xterm installed.
    for (const char* program : {"uxterm", "xterm"}) {
        QFile file(QDir(bin).filePath(QString::fromLatin1(program)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // A prefix with the full path of the folder: adding /uxterm completes the Exec line, and
    // nothing is looked up in PATH.
    const QByteArray exec = "Exec=" + QFile::encodeName(bin);
    writeApplicationEntry(folder, "debian-uxterm", "Name=UXTerm\n" + exec + "/uxterm\nIcon=mini.xterm\nStartupWMClass=UXTerm\nCategories=System;TerminalEmulator;\n");
    writeApplicationEntry(folder, "debian-xterm", "Name=XTerm\n" + exec + "/xterm\nIcon=mini.xterm\nStartupWMClass=XTerm\nCategories=System;TerminalEmulator;\n");
    writeApplicationEntry(folder, "org.example.Pad", "Name=Pad\nExec=sh\nCategories=Utility;TextEditor;\n");
    writeApplicationEntry(folder, "org.example.Files", "Name=Files\nExec=sh\nCategories=System;FileManager;\n");
    writeApplicationEntry(folder, "org.example.Web", "Name=Web\nExec=sh\nCategories=Network;WebBrowser;\n");
    writeApplicationEntry(folder, "gnome-control-center", "Name=Settings\nExec=sh\nCategories=Settings;\n");
    writeApplicationEntry(folder, "org.example.Viewer", "Name=Viewer\nExec=sh\nCategories=Graphics;\n");
    DesktopEntries entries({folder});
    const auto path = [&](const char* id) { return entries.entry(QString::fromLatin1(id)).value_or(DesktopEntry()).path; };

    const LinuxApplicationBundles bundles(entries);
    // The pins follow the order of the kinds, not of the ids: browser, file manager, terminal,
    // editor, settings. Viewer is installed too, but its category belongs to none of these kinds,
    // so it must be absent.
    const QStringList pins = bundles.commonApplications();
    // Handlers the machine names for other entries do not count here: each
    // kind falls back to the first of its category that is installed.
    EXPECT_EQ(pins, (QStringList{path("org.example.Web"), path("org.example.Files"), path("debian-xterm"),
                                 path("org.example.Pad"), path("gnome-control-center")}));
    // A running wrapper of the program is the one pinned, as its windows show it.
    const LinuxApplicationBundles whileRunning(entries, [] { return QStringList{QStringLiteral("debian-uxterm")}; });
    // The wrapper takes the place of the plain program and doesn't join it, so there is still one
    // terminal among the pins.
    EXPECT_TRUE(whileRunning.commonApplications().contains(path("debian-uxterm")));
    EXPECT_FALSE(whileRunning.commonApplications().contains(path("debian-xterm")));
}

TEST(FirstStartPins, TheInstalledFavouritesElseTheCommonApplications)
{
    QTemporaryDir root;
    const QString folder = root.filePath("applications");
    writeApplicationEntry(folder, "a-term", "Name=Term\nExec=sh\nCategories=System;TerminalEmulator;\n");
    writeApplicationEntry(folder, "b-viewer", "Name=Viewer\nExec=cat\n");
    DesktopEntries entries({folder});
    const LinuxApplicationBundles bundles(entries);
    const QStringList common = bundles.commonApplications();
    ASSERT_TRUE(common.contains(entries.entry("a-term")->path));
    const QString viewer = entries.entry("b-viewer")->path;
    // No list and an empty list are different inputs with the same outcome. In the last row the
    // missing application is passed over and the repeated one counts once. A single installed
    // favourite is enough to replace the common applications altogether, so a-term is not added.
    const struct {
        const char* what;
        std::optional<QStringList> favourites;
        QStringList pins;
    } table[] = {
        {"a desktop without a list", std::nullopt, common},
        {"an empty list", QStringList(), common},
        {"none of them installed", QStringList{"org.example.Gone", "org.example.Removed"}, common},
        {"the installed ones, once each", QStringList{"org.example.Gone", "b-viewer", "b-viewer"}, {viewer}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(bundles.firstStartPins(row.favourites), row.pins);
    }
}

TEST(WindowMatching, AProcessIdCountsOnlyForAWindowOfThisHost)
{
    // A process id means something only on the machine that gave it out. A window that names no
    // client counts as local. Where one of the names is short, the first part decides, so desk
    // matches desk.example.org. Where both carry a domain the whole names must agree, which keeps
    // desk.example.org apart from desk.other.org.
    const struct {
        const char* client;
        const char* host;
        bool here;
    } table[] = {
        {"", "desk", true},
        {"desk", "desk", true},
        {"DESK", "desk", true},
        {"localhost", "desk", true},
        {"desk", "desk.example.org", true},
        {"desk.example.org", "desk", true},
        {"server", "desk", false},
        {"desk.example.org", "desk.other.org", false},
        {"desk.example.org", "desk.example.org", true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.client) + " on " + row.host);
        EXPECT_EQ(X11Workspace::isThisMachine(QString::fromLatin1(row.client), QString::fromLatin1(row.host)), row.here);
    }
}

TEST(WindowMatching, AWindowWithoutAnEntryGoesByItsTitleElseItsClass)
{
    EXPECT_EQ(X11Workspace::standInName({.className = "XClock", .title = "clock"}, "x"), QStringLiteral("clock"));
    // A title of nothing but spaces counts as no title, so the class is used. The last argument
    // serves when the window gives neither.
    EXPECT_EQ(X11Workspace::standInName({.className = "XClock", .title = "  "}, "x"), QStringLiteral("XClock"));
    EXPECT_EQ(X11Workspace::standInName({}, "x"), QStringLiteral("x"));
}

TEST(WindowIcons, AWindowHintsPixmapAndItsMaskMakeTheIcon)
{
    // 2x2, rows padded to 32 bits.
    auto bitmap = [](std::initializer_list<uchar> rows) {
        // One byte holds the row, lowest bit first, and three zero bytes pad it to 32 bits. So
        // 0b01 sets the left pixel and 0b10 the right one.
        QByteArray data;
        for (uchar row : rows)
            data.append(char(row)).append(QByteArray(3, '\0'));
        return data;
    };
    QByteArray colour;
    // Red, green, blue and white, with the top byte zero. Depth 24 carries no alpha, so the icon
    // has to come out opaque: 0x00ff0000 is expected as 0xffff0000.
    for (quint32 pixel : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0x00ffffffu})
        colour.append(reinterpret_cast<const char*>(&pixel), 4);
    // The mask {0b10, 0b01} keeps the right pixel of the first row and the left one of the second,
    // so the other two become fully transparent. Four colour pixels need 16 bytes and two mask
    // rows need 8. The short rows offer 8 and 2, and must give no icon rather than be read past
    // their end.
    const struct {
        const char* what;
        QByteArray pixels;
        int depth;
        QByteArray mask;
        QList<QRgb> expected; // none: no icon
    } table[] = {
        {"colour pixels", colour, 24, {}, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}},
        {"a bitmap is black on white", bitmap({0b01, 0b10}), 1, {}, {0xff000000, 0xffffffff, 0xffffffff, 0xff000000}},
        {"the mask hides pixels", colour, 24, bitmap({0b10, 0b01}), {0, 0xff00ff00, 0xff0000ff, 0}},
        {"too few pixels", colour.left(8), 24, {}, {}},
        {"a mask too small", colour, 24, QByteArray(2, '\xff'), {}},
        {"an unknown depth", colour, 16, {}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // The 32 is the row padding in bits. An empty mask means that no pixel is hidden.
        const QImage icon = X11Workspace::iconFromPixmap(row.pixels, row.depth, QSize(2, 2), 32, row.mask);
        if (row.expected.isEmpty()) {
            EXPECT_TRUE(icon.isNull());
            continue;
        }
        ASSERT_EQ(icon.size(), QSize(2, 2));
        // The pixels are read row by row from the top left, the order in which the table lists
        // them.
        EXPECT_EQ((QList<QRgb>{icon.pixel(0, 0), icon.pixel(1, 0), icon.pixel(0, 1), icon.pixel(1, 1)}), row.expected);
    }
    EXPECT_TRUE(X11Workspace::iconFromPixmap(colour, 24, QSize(X11Workspace::iconSideLimit + 1, 1), 32).isNull());
}

TEST(StartupNotification, MessagesQuoteTheirValuesAndTravelInPiecesOfTwentyBytes)
{
    // Quotes appear only where a value needs them. Inside them a quote or a backslash gets a
    // backslash in front, so the receiver can find where the value ends.
    const struct {
        const char* what;
        QList<std::pair<const char*, QString>> fields;
        QByteArray message;
    } table[] = {
        {"plain values", {{"ID", "a-1"}, {"NAME", "Terminal"}}, "new: ID=a-1 NAME=Terminal"},
        {"a space is quoted", {{"NAME", "Text Editor"}}, "new: NAME=\"Text Editor\""},
        {"quotes and backslashes are escaped", {{"NAME", "say \"hi\" \\o/"}}, "new: NAME=\"say \\\"hi\\\" \\\\o/\""},
        {"empty values are left out", {{"ID", "x"}, {"ICON", ""}}, "new: ID=x"},
        {"text beyond ASCII as UTF-8", {{"NAME", QStringLiteral("Éditeur")}}, "new: NAME=\xc3\x89" "diteur"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(X11StartupNotification::message("new", row.fields), row.message);
    }

    // 19 characters and their NUL fill one piece; one more needs a second.
    EXPECT_EQ(X11StartupNotification::pieces(QByteArray(19, 'a')), QList<QByteArray>{QByteArray(19, 'a') + '\0'});
    // The closing NUL counts as part of the message, so 20 characters make 21 bytes. The first
    // piece is then full of text, and the second holds the NUL and is filled up with zeros to 20
    // bytes.
    const QList<QByteArray> two = X11StartupNotification::pieces(QByteArray(20, 'b'));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0), QByteArray(20, 'b'));
    EXPECT_EQ(two.at(1), QByteArray(20, '\0'));

    // Ids are this program's, unique by their serial, and need no quoting.
    const QString id = X11StartupNotification::makeId(QStringLiteral("my app \"x\""), 7);
    EXPECT_TRUE(id.startsWith(QStringLiteral("morvick-%1-").arg(::getpid())));
    // Spaces and quotes are taken out of the name, so my app "x" becomes myappx, and the serial 7
    // comes last.
    EXPECT_TRUE(id.endsWith(QStringLiteral("-myappx-7"))) << id.toStdString();
    EXPECT_FALSE(id.contains(QLatin1Char(' ')));
}

TEST(WindowMatching, AProcessOwnerIsReadFromProc)
{
    EXPECT_EQ(X11Workspace::processOwner(int(::getpid())), uint(::getuid()));
    // Zero and negative numbers name no single process, so they get no owner.
    EXPECT_FALSE(X11Workspace::processOwner(0));
    EXPECT_FALSE(X11Workspace::processOwner(-5));
}

TEST(LauncherEntries, ATileShowsItsCountElseItsProgressElseABulletWhileUrgent)
{
    using State = LauncherEntries::State;
    // The rows fix an order: a visible count above zero, then visible progress, then the bullet
    // for urgency. A zero count gives no label, and 0.424 is shown as 42%. Values whose visible
    // flag is not set are passed over.
    const struct {
        const char* what;
        State state;
        QString label;
    } table[] = {
        {"nothing", {}, {}},
        {"a count", {.count = 3, .countVisible = true}, "3"},
        {"a hidden count", {.count = 3}, {}},
        {"a zero count", {.count = 0, .countVisible = true}, {}},
        {"progress", {.progress = 0.424, .progressVisible = true}, "42%"},
        {"progress done", {.progress = 1.0, .progressVisible = true}, "100%"},
        {"hidden progress", {.progress = 0.5}, {}},
        {"a count before progress", {.count = 2, .countVisible = true, .progress = 0.5, .progressVisible = true}, "2"},
        {"urgent", {.urgent = true}, QString(QChar(0x2022))},
        {"progress before urgency", {.progress = 0.1, .progressVisible = true, .urgent = true}, "10%"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LauncherEntries::labelOf(row.state), row.label);
    }
}

TEST(LauncherEntries, ValuesNoBadgeCanShowAreRefusedOrClamped)
{
    using State = LauncherEntries::State;
    // Both values start out valid and visible, so a refused update can be seen to leave 5 and 0.5
    // as they were.
    const State before{.count = 5, .countVisible = true, .progress = 0.5, .progressVisible = true};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Two kinds of answer: a number that is merely too large or too small is brought to the
    // nearest limit, so 7.5 becomes 1.0, while a value that is no usable number, or a negative
    // count, leaves the old one. The largest unsigned count would turn into -1 if it were read as
    // signed, so it has to be limited before any conversion.
    const struct {
        const char* what;
        QVariantMap properties;
        qint64 count;
        double progress;
        QString label; // with only the progress shown
    } table[] = {
        {"the largest count", {{"count", std::numeric_limits<qint64>::max()}}, State::maximumCount, 0.5, "50%"},
        {"an unsigned count beyond any", {{"count", std::numeric_limits<quint64>::max()}}, State::maximumCount, 0.5, "50%"},
        {"a negative count", {{"count", qint64(-3)}}, 5, 0.5, "50%"},
        {"a count as text", {{"count", QStringLiteral("12")}}, 5, 0.5, "50%"},
        {"progress that is no number", {{"progress", nan}}, 5, 0.5, "50%"},
        {"endless progress", {{"progress", infinity}}, 5, 0.5, "50%"},
        {"progress beyond the end", {{"progress", 7.5}}, 5, 1.0, "100%"},
        {"progress below the start", {{"progress", -0.25}}, 5, 0.0, "0%"},
        {"a whole number as progress", {{"progress", qint64(1)}}, 5, 1.0, "100%"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // updated returns a new state and leaves before untouched, so the rows don't affect one
        // another.
        State state = State::updated(before, row.properties);
        EXPECT_EQ(state.count, row.count);
        EXPECT_EQ(state.progress, row.progress);
        EXPECT_EQ(LauncherEntries::labelOf(state), row.count == State::maximumCount ? "999999999999" : "5");
        // A visible count hides the progress, so it is switched off to reach the progress label.
        state.countVisible = false;
        EXPECT_EQ(LauncherEntries::labelOf(state), row.label);
    }
    // Flags of another kind change nothing.
    EXPECT_EQ(State::updated(before, {{"count-visible", QStringLiteral("false")}, {"urgent", qint64(1)}}), before);
}

// One installed application, Mail, whose launcher entries arrive on a private session bus.
struct LauncherEntriesOnAPrivateBus {
    // The bus comes first and so is destroyed last, after the launcher and the entries that were
    // built later.
    test::PrivateBus bus;
    QTemporaryDir root;
    QString folder = root.filePath("applications");
    std::unique_ptr<DesktopEntries> entries;
    std::unique_ptr<LauncherEntries> launcher;
    QString path;

    // Must be called, and must return true, before launcher or entries is used; both are null
    // until then. The entry is written before DesktopEntries is made on its folder.
    bool start()
    {
        if (!bus.available())
            return false;
        writeApplicationEntry(folder, "org.example.Mail", "Name=Mail\nExec=true\n");
        entries = std::make_unique<DesktopEntries>(QStringList{folder});
        launcher = std::make_unique<LauncherEntries>(bus.connection(), *entries);
        // Labels and attention are keyed by the entry's path with links resolved, so the tests
        // have to look them up in that form.
        path = QFileInfo(QDir(folder).filePath("org.example.Mail.desktop")).canonicalFilePath();
        return true;
    }
    static void send(const QDBusConnection& sender, const QString& uri, const QVariantMap& properties)
    {
        // The object path is the same whatever the uri names, so the uri alone tells which
        // application an update is for.
        QDBusMessage update = QDBusMessage::createSignal(QStringLiteral("/org/example/Mail"),
                                                         QString::fromLatin1(LauncherEntries::interfaceName),
                                                         QStringLiteral("Update"));
        update << uri << properties;
        sender.send(update);
    }
};

// Any peer of the session bus can send updates: a flood naming made-up
// applications keeps nothing, and the installed application's own update
// behind it still arrives.
TEST(LauncherEntries, AFloodOfUpdatesForApplicationsNotInstalledKeepsNothing)
{
    LauncherEntriesOnAPrivateBus world;
    if (!world.start())
        GTEST_SKIP() << "no private D-Bus daemon here";
    LauncherEntries& launcher = *world.launcher;
    int changes = 0;
    QObject::connect(&launcher, &LauncherEntries::changed, [&] { ++changes; });

    // A connection of its own, so the updates come from another peer of the bus, as they would
    // from a real application.
    QDBusConnection sender = QDBusConnection::connectToBus(world.bus.address(), QStringLiteral("launcher-entry-flood"));
    ASSERT_TRUE(sender.isConnected());
    for (int i = 0; i < 20000; ++i)
        world.send(sender, QStringLiteral("application://org.example.Made%1.desktop").arg(i),
                   {{"count", qint64(i)}, {"count-visible", true}, {"urgent", true}});
    world.send(sender, "application://org.example.Mail.desktop", {{"count", qint64(3)}, {"count-visible", true}});
    // D-Bus delivers one sender's messages in order. Once Mail shows 3, the 20000 updates ahead of
    // it have been dealt with, so the sizes checked next are final and not just early.
    ASSERT_TRUE(test::waitUntil([&] { return launcher.labels().value(world.path) == QStringLiteral("3"); }, 60000));
    EXPECT_EQ(launcher.states().size(), 1);
    EXPECT_EQ(launcher.labels().size(), 1);
    EXPECT_TRUE(launcher.attention().isEmpty());
    // Waited for separately, since the signal may come later than the label. A count above one
    // would mean that made-up applications had caused notices too.
    EXPECT_TRUE(test::waitUntil([&] { return changes == 1; }, 10000)) << "one change told for the one tile";
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher-entry-flood"));
}

TEST(LauncherEntries, ACountSentOnTheSessionBusBadgesTheApplication)
{
    LauncherEntriesOnAPrivateBus world;
    if (!world.start())
        GTEST_SKIP() << "no private D-Bus daemon here";
    LauncherEntries& launcher = *world.launcher;
    const QString& path = world.path;
    QDBusConnection sender = QDBusConnection::connectToBus(world.bus.address(), QStringLiteral("launcher-entry-sender"));
    ASSERT_TRUE(sender.isConnected());
    auto send = [&sender](const QString& uri, const QVariantMap& properties) {
        LauncherEntriesOnAPrivateBus::send(sender, uri, properties);
    };
    send("application://org.example.Mail.desktop", {{"count", qint64(7)}, {"count-visible", true}});
    ASSERT_TRUE(test::waitUntil([&] { return launcher.labels().value(path) == QStringLiteral("7"); }, 10000)) << launcher.labels().value(path).toStdString();
    // What a signal leaves out stays; a hidden count shows nothing.
    send("application://org.example.Mail.desktop", {{"urgent", true}});
    // The label stays at 7 and so can't show that this update has arrived; the wait is on the
    // state.
    ASSERT_TRUE(test::waitUntil([&] { return launcher.states().value("org.example.Mail").urgent; }, 10000));
    EXPECT_EQ(launcher.labels().value(path), QStringLiteral("7"));
    EXPECT_EQ(launcher.attention(), QSet<QString>{path});
    send("application://org.example.Mail.desktop", {{"count-visible", false}, {"urgent", false}});
    ASSERT_TRUE(test::waitUntil([&] { return launcher.labels().isEmpty(); }, 10000));
    EXPECT_TRUE(launcher.attention().isEmpty());
    // Addresses that are no application entry are passed over.
    send("file:///etc/passwd", {{"count", qint64(1)}, {"count-visible", true}});
    send("application://../x.desktop", {{"count", qint64(1)}, {"count-visible", true}});
    // Sent behind the two addresses that must be passed over. When its 2 appears they have been
    // handled, and the single state below shows that they left nothing.
    send("application://org.example.Mail.desktop", {{"count", qint64(2)}, {"count-visible", true}});
    ASSERT_TRUE(test::waitUntil([&] { return launcher.labels().value(path) == QStringLiteral("2"); }, 10000)) << launcher.labels().value(path).toStdString();
    EXPECT_EQ(launcher.states().size(), 1);
    // An application that leaves the bus takes its badge along.
    sender = QDBusConnection(QStringLiteral("launcher-entry-none")); // the last reference, which holds it open
    // With no reference left this closes the connection, and the bus reports that the sender's
    // name is gone, which is the cue for removing its badge.
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher-entry-sender"));
    ASSERT_TRUE(test::waitUntil([&] { return launcher.labels().isEmpty(); }, 10000));
}

} // namespace
