// The utility tiles on a real X server: typing on a tile itself (a click on
// the calculator tile's expression or on the quick note tile's text gives
// the dock the keyboard, and the keys land in that field), and the buttons of
// the stopwatch's card.

#include "e2e/X11Harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Pins made-up applications whose tiles show utility widgets, then works those tiles through the X
// server with pointer clicks and xdotool keys. SetUp writes the desktop entries, startDock writes
// preferences that pin them and starts the dock, and tileKey finds the tile that belongs to an
// entry. Each test first waits until the control it needs stands still, since clicks go to screen
// positions read beforehand. Results are then read back through the dock's answers: the tile's
// value, the editing and card states, and the stored note.
constexpr int utilityTilesStartTimeoutMs = 30000;
const char* const utilityCalculatorEntry = "morvick.test.Calculator";
const char* const utilityNotesEntry = "morvick.test.Notes";
const char* const utilityClockEntry = "morvick.test.Clock";

struct X11UtilityTiles : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QTemporaryDir data;

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        QString error;
        session = X11Session::start(QSize(1280, 800), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
        QDir().mkpath(data.filePath("applications"));
        for (const char* entry : {utilityCalculatorEntry, utilityNotesEntry, utilityClockEntry}) {
            QFile file(entryPath(entry));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The prefix "morvick.test." is 13 characters long, so morvick.test.Calculator gets
            // the name Calculator. A changed prefix needs this number changed too.
            file.write("[Desktop Entry]\nType=Application\nName=" + QByteArray(entry).mid(13)
                       + "\nExec=xterm -title utility\n");
        }
    }
    QString entryPath(const char* entry) const
    {
        return data.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(entry)));
    }

    // Starts Morvick with these entries pinned, each showing its widget.
    bool startDock(SessionProgram& dock, const QList<std::pair<const char*, const char*>>& widgets)
    {
        dock.useDesktopApplications();
        // The test's folder comes first, so its entries win over equally named ones, while
        // /usr/share keeps the system's own data within reach.
        dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
        QJsonObject configurations;
        QStringList pinned;
        for (const auto& [entry, widget] : widgets) {
            const QJsonObject item{{QStringLiteral("widget"), QLatin1String(widget)}};
            // The item is known by its entry's id; its path stands in where the id is not used.
            configurations.insert(QLatin1String(entry), item);
            // canonicalFilePath gives an empty text for a file that does not exist, so the entries
            // must be on disk before this runs; SetUp sees to that.
            configurations.insert(QFileInfo(entryPath(entry)).canonicalFilePath(), item);
            pinned << QUrl::fromLocalFile(entryPath(entry)).toString();
        }
        const QVariantMap preferences{
            {"onboarding.automaticDockImportCompleted", true},
            {"onboarding.folderImportCompleted", true},
            {"dock.pinnedApps", pinned},
            {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
        // The preferences must be in place before the program starts, and a failed write keeps it
        // from starting. With magnification off, tiles do not grow under the pointer, so positions
        // read earlier still hold at the click.
        return writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences)
            && dock.start(QStringLiteral(MORVICK_BINARY));
    }

    // Types with the keyboard's own layout, shifted characters included.
    bool type(const QString& text)
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    bool key(const QString& name) { return xdotool({QStringLiteral("key"), name}); }
    bool xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(session->environment(QDir::tempPath()));
        process.start(QStringLiteral("xdotool"), arguments);
        // True only if xdotool ended by itself within 15 seconds with code 0; a failed start, a
        // crash or a timeout all give false.
        return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The tile key of an entry's application.
    static QString tileKey(SessionProgram& dock, const char* entry)
    {
        // The key may hold the entry's id or its path, so the entry's name is searched for
        // anywhere after the app: prefix. The result is empty until the tile exists.
        for (const QString& key : dockTiles(dock).keys())
            if (key.startsWith(QLatin1String("app:")) && key.contains(QLatin1String(entry)))
                return key;
        return {};
    }
};

TEST_F(X11UtilityTiles, TypingOnTheCalculatorAndNoteTilesLandsInTheirFields)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {{utilityCalculatorEntry, "calculator"}, {utilityNotesEntry, "note"}}));

    QString calculator, notes;
    QRect expression, draft, before;
    // Shown once the dock has slid in: the fields stand still where they are.
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150); // a slide moves a tile between two reads this far apart
            calculator = tileKey(dock, utilityCalculatorEntry);
            notes = tileKey(dock, utilityNotesEntry);
            if (calculator.isEmpty() || notes.isEmpty())
                return false;
            // exchange stores the new reading and passes the previous one to before. On the first
            // pass before is empty, so at least two equal, non-empty readings are needed.
            before = std::exchange(expression, widgetControl(dock, calculator, QStringLiteral("field")));
            draft = widgetControl(dock, notes, QStringLiteral("field"));
            return !expression.isEmpty() && !draft.isEmpty() && expression == before;
        },
        utilityTilesStartTimeoutMs)) << dock.ask("tiles", "tiles").toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());

    approach(*session, expression.center());
    ASSERT_TRUE(dock.sync());
    session->click(expression.center());
    // Keys typed before the field has the keyboard would be lost to it, so the editing state is
    // awaited before the first one.
    ASSERT_TRUE(stateReaches(dock, "editing", QStringLiteral("1"))) << "the field has the keyboard";
    ASSERT_TRUE(type(QStringLiteral("2+3*4")));
    // Multiplication binds first: 3*4 is 12, and 2 more makes 14. The tile shows this while the
    // text is still being typed, before Return.
    EXPECT_TRUE(eventually([&] { return widgetTileValue(dock, calculator) == QStringLiteral("2+3*4 = 14"); }, changeTimeoutMs))
        << widgetTileValue(dock, calculator).toStdString();
    ASSERT_TRUE(key(QStringLiteral("Return")));
    // Return puts the result in place of the expression, so the field now holds 14, whose own
    // value is 14.
    EXPECT_TRUE(eventually([&] { return widgetTileValue(dock, calculator) == QStringLiteral("14 = 14"); }, changeTimeoutMs))
        << "Return evaluates: " << widgetTileValue(dock, calculator).toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(stateReaches(dock, "editing", QStringLiteral("0"))) << "Escape ends the typing";
    ASSERT_TRUE(type(QStringLiteral("9")));
    // That nothing changed cannot be waited for, so the dock is brought up to date first and the
    // value is then read once.
    ASSERT_TRUE(dock.sync());
    EXPECT_EQ(widgetTileValue(dock, calculator), QStringLiteral("14 = 14")) << "keys after Escape go elsewhere";

    approach(*session, draft.center());
    ASSERT_TRUE(dock.sync());
    session->click(draft.center());
    ASSERT_TRUE(stateReaches(dock, "editing", QStringLiteral("1")));
    // The ampersand and angle brackets have to come back as typed, so escaping them on the way or
    // reading them as markup would fail the comparisons.
    ASSERT_TRUE(type(QStringLiteral("Buy milk & <bread>")));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(eventually([&] { return widgetTileValue(dock, notes) == QStringLiteral("Buy milk & <bread>"); }, changeTimeoutMs))
        << widgetTileValue(dock, notes).toStdString();
    // Drops the four characters of "app:", leaving the id under which the note is stored.
    const QString id = notes.mid(4);
    // The tile could show a draft that was never saved, so the stored note is checked as well.
    EXPECT_TRUE(eventually([&] { return storedItemNote(dock, id) == QStringLiteral("Buy milk & <bread>"); }, changeTimeoutMs))
        << "Return keeps the draft";

    // A click in another window ends the typing too.
    const xcb_window_t other = session->createWindow(QRect(200, 150, 400, 300), QStringLiteral("Other"));
    ASSERT_TRUE(session->syncWindowManager());
    // The window covers x 200 to 600 and y 150 to 450, so this point is its middle and leaves room
    // for small shifts by the window manager.
    session->movePointer(QPoint(400, 300));
    session->click(QPoint(400, 300));
    EXPECT_TRUE(stateReaches(dock, "editing", QStringLiteral("0")));
    EXPECT_TRUE(eventually([&] { return session->hasKeyboard(other); }, changeTimeoutMs));
}

// The stopwatch's card shows the live stopwatch: its buttons start, pause
// and reset the one stopwatch, which the dock's tile follows.
TEST_F(X11UtilityTiles, TheStopwatchCardsButtonsStartPauseAndReset)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(startDock(dock, {{utilityClockEntry, "stopwatch"}}));

    QString key;
    QRect toggle, before;
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150); // a slide moves the tile between two reads this far apart
            key = tileKey(dock, utilityClockEntry);
            // An empty rectangle stands for a tile that is not there yet, and the same exchange of
            // readings then waits for the button to stop moving.
            before = std::exchange(toggle, key.isEmpty() ? QRect() : widgetControl(dock, key, QStringLiteral("toggle")));
            return !toggle.isEmpty() && toggle == before;
        },
        utilityTilesStartTimeoutMs)) << dock.ask("tiles", "tiles").toStdString();
    const QRect tile = dockTiles(dock).value(key);
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());

    // The digits, left of the buttons, open the card.
    const QPoint digits(tile.left() + (toggle.left() - tile.left()) * 2 / 3, tile.center().y());
    approach(*session, digits);
    ASSERT_TRUE(dock.sync());
    session->click(digits);
    ASSERT_TRUE(stateReaches(dock, "card", QStringLiteral("1")));
    QMap<QString, QRect> buttons;
    ASSERT_TRUE(eventually(
        [&] {
            // The card can be open before its controls are laid out, so the answer is asked for
            // again until both buttons are in it. Their rectangles are used for all clicks that
            // follow.
            buttons = answerRects(dock.ask("card-tile-controls", "card-tile-controls"));
            return buttons.contains(QStringLiteral("toggle")) && buttons.contains(QStringLiteral("reset"));
        },
        changeTimeoutMs)) << "the card shows the live stopwatch";
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());

    // The reading at rest is kept as the reference, so the checks below do not depend on how the
    // tile writes zero.
    const QString zero = widgetTileValue(dock, key);
    session->movePointer(buttons.value(QStringLiteral("toggle")).center());
    session->click(buttons.value(QStringLiteral("toggle")).center());
    EXPECT_TRUE(eventually([&] { return widgetTileValue(dock, key) != zero; }, changeTimeoutMs)) << "it runs";

    // The same button, at the same place, now pauses what it started.
    session->click(buttons.value(QStringLiteral("toggle")).center());
    QString paused, again;
    EXPECT_TRUE(eventually(
        [&] {
            paused = widgetTileValue(dock, key);
            eventually([] { return false; }, 300);
            again = widgetTileValue(dock, key);
            // Standing still is not enough: a stopwatch that was reset also stands still, so the
            // value must differ from zero too.
            return paused == again && paused != zero;
        },
        changeTimeoutMs)) << "it stands still once paused: " << paused.toStdString() << " then " << again.toStdString();
    // The reset button is on the same card, so a card that had closed would leave the next click
    // nothing to press.
    EXPECT_EQ(dockState(dock).value(QStringLiteral("card")), QStringLiteral("1")) << "the buttons leave the card open";

    session->movePointer(buttons.value(QStringLiteral("reset")).center());
    session->click(buttons.value(QStringLiteral("reset")).center());
    // The tile goes back to the very text it had before the first start, which shows that the
    // card's button reset the stopwatch the tile follows.
    EXPECT_TRUE(eventually([&] { return widgetTileValue(dock, key) == zero; }, changeTimeoutMs)) << widgetTileValue(dock, key).toStdString();
}

} // namespace
