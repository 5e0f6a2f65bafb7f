/*
 * Exercises the service that lists and runs shortcuts through a command-line tool, together with
 * the dock tile and the card that show them. A small shell script plays the tool, so listings and
 * runs are real processes the tests wait for, while the freshness of a listing and the clearing of
 * outcomes follow a scheduler advanced by hand. The text helpers come first, then listing, pinning
 * and running, then the tile, and last the card, alone and in windows that do or do not allow
 * motion. Pins live in the platform's user defaults, and runs are kept by shortcut identifier.
 */
#include "foundation/Scheduler.h"
#include "integrations/utilities/ShortcutsAppService.h"
#include "integrations/utilities/ui/ShortcutsTile.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace morvick::shortcuts_test {

using Kind = ShortcutsAppService::RunState::Kind;

// One identifier is in upper case and one in lower case, so a parser that normalised the case
// would fail on one of them.
const QString focusId = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
const QString mailId = QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e");

TEST(ShortcutsListing, ReadsOneShortcutALineByItsLastParenthesis)
{
    // The name may hold parentheses itself: "Mail (work)" is kept because the identifier is taken
    // from the last pair. The carriage return after it must not spoil the match. Two later lines
    // repeat the first identifier and add no entry, "12345" is no identifier, and a line with
    // blanks for a name is dropped, which leaves two of six lines.
    QString listing = QStringLiteral("Focus Mode (%1)\n"
                                     "Mail (work) (%2)\r\n"
                                     "Trailing blank (%1) \n"
                                     "Not a uuid (12345)\n"
                                     "   (%2)\n"
                                     "Again (%1)\n")
                          .arg(focusId, mailId);
    const QList<AppShortcut> listed = ShortcutsAppService::parseListing(listing);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], (AppShortcut{focusId, "Focus Mode"}));
    EXPECT_EQ(listed[1], (AppShortcut{mailId, "Mail (work)"})) << "the identifier stays as printed";

    // Each of the 600 lines has its own identifier, the counter padded to twelve digits (7 gives
    // 000000000007), so the drop to 500 comes from the limit and not from the removal of
    // duplicates.
    QString many;
    for (int i = 0; i < 600; ++i)
        many += QStringLiteral("S%1 (00000000-0000-0000-0000-%2)\n").arg(i).arg(i, 12, 10, QLatin1Char('0'));
    EXPECT_EQ(ShortcutsAppService::parseListing(many).size(), 500);

    // The tool's error text is trimmed and loses its "Error: " prefix. Blank output falls back to
    // a fixed sentence, and 300 characters are cut to 240.
    EXPECT_EQ(ShortcutsAppService::failureMessage("  Error: No shortcut named x\n"), "No shortcut named x");
    EXPECT_EQ(ShortcutsAppService::failureMessage(" \n"), "The shortcut did not finish.");
    EXPECT_EQ(ShortcutsAppService::failureMessage(QString(300, u'e')).size(), 240);
}

// The service over a stand-in tool: it lists two shortcuts and runs them as
// told by their identifier ("fail" and "hang" behave as named).
struct ShortcutsTool : ::testing::Test {
    // The order of these members matters: the log path needs the folder and the scheduler
    // reference needs the platform. The service comes last, so it is destroyed first, while the
    // defaults and the scheduler it was given still exist.
    test::TempFolder folder;
    SimPlatform platform;
    // Moves only when a test advances it, so a finished run stays readable for as long as the test
    // needs, however long the process took.
    ManualScheduler& scheduler = platform.manualScheduler();
    QString log = folder.file(QStringLiteral("calls.log"));
    std::unique_ptr<ShortcutsAppService> service;

    ShortcutsTool()
    {
        const QString tool = folder.file(QStringLiteral("shortcuts"));
        QFile script(tool);
        script.open(QIODevice::WriteOnly);
        // Each call first appends its arguments to the log as one line, which is what calls()
        // counts. The first two arguments, joined by a blank, then choose the answer. The specific
        // run cases must precede "run*", since the shell takes the first pattern that matches.
        // "exec" puts sleep in the shell's own process, so ending the tool ends the sleep too and
        // leaves no child behind.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo \"$@\" >> '%1'\n"
                                    "case \"$1 $2\" in\n"
                                    "  'list --show-identifiers') printf 'Focus Mode (%2)\\nMail (%3)\\n'; exit 0;;\n"
                                    "  'run fail') echo 'Error: It broke' >&2; exit 1;;\n"
                                    "  'run hang') exec sleep 30;;\n"
                                    "  run*) exit 0;;\n"
                                    "esac\n")
                         .arg(log, focusId, mailId)
                         .toUtf8());
        // Closing writes out what is still buffered, and a system may refuse to execute a file
        // that is open for writing.
        script.close();
        // A newly written file has no execute permission, and without it the service could not
        // start the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        service = std::make_unique<ShortcutsAppService>(platform.defaults().standard(), tool, scheduler);
    }
    // Counts the newlines in the log. Before the first call the log does not exist, and the failed
    // open is read as zero calls.
    int calls() const
    {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    // The result of the wait is dropped on purpose of the return value: a run that does not end in
    // time comes back as running, and the caller's comparison reports it. The key is the
    // shortcut's identifier.
    Kind waitForEnd(const QString& key)
    {
        test::waitUntil([&] { return service->runs().value(key).kind != Kind::running; });
        return service->runs().value(key).kind;
    }
};

TEST_F(ShortcutsTool, ListsAtMostEveryTwentySecondsUnlessForcedAndKeepsTwoPins)
{
    service->refresh(false);
    EXPECT_TRUE(service->isLoading());
    service->refresh(true); // dropped: one listing at a time
    ASSERT_TRUE(test::waitUntil([&] { return !service->isLoading(); }));
    EXPECT_EQ(service->shortcutNames(), QStringList({"Focus Mode", "Mail"}));
    EXPECT_EQ(calls(), 1);
    // Five seconds after the first listing its result still counts as fresh, so the plain refresh
    // starts nothing and the forced one starts the second call.
    scheduler.advance(5);
    service->refresh(false);
    EXPECT_FALSE(service->isLoading());
    service->refresh(true);
    ASSERT_TRUE(test::waitUntil([&] { return !service->isLoading(); }));
    EXPECT_EQ(calls(), 2);

    // With two pins set, the third toggle changes nothing. Toggling the first shortcut again
    // removes it, which leaves Mail as the one pin.
    service->togglePin(service->shortcuts()[0]);
    service->togglePin(service->shortcuts()[1]);
    service->togglePin({QStringLiteral("third"), QStringLiteral("Third")});
    EXPECT_EQ(service->pinned().size(), 2);
    service->togglePin(service->shortcuts()[0]);
    EXPECT_EQ(service->pinned(), QList<AppShortcut>({{mailId, "Mail"}}));
    // A new service reads the pins back.
    ShortcutsAppService again(platform.defaults().standard(), QStringLiteral("/nonexistent"), scheduler);
    // The second service has a tool path that does not exist and shares just the defaults, so its
    // pins can have come from nowhere but there.
    EXPECT_EQ(again.pinned(), service->pinned());
}

TEST_F(ShortcutsTool, RunsShowTheirOutcomeForAWhileAndHangsAreEnded)
{
    // The run is recorded as running before run() returns. That is what lets the second call, made
    // at once, be recognised and dropped, and the single line in the log confirms that one process
    // was started.
    service->run({focusId, "Focus Mode"});
    EXPECT_EQ(service->runs().value(focusId).kind, Kind::running);
    service->run({focusId, "Focus Mode"}); // one run a shortcut at a time
    EXPECT_EQ(waitForEnd(focusId), Kind::succeeded);
    EXPECT_EQ(calls(), 1);
    // A success is cleared after two seconds of scheduler time.
    scheduler.advance(2);
    EXPECT_FALSE(service->runs().contains(focusId));

    // The identifier is passed to the tool as its second argument, so "fail" selects the script's
    // failing case. The message is its error output without the prefix.
    service->run({"fail", "Fail"});
    EXPECT_EQ(waitForEnd("fail"), Kind::failed);
    EXPECT_EQ(service->runs().value("fail").message, "It broke");
    scheduler.advance(2);
    EXPECT_TRUE(service->runs().contains("fail")) << "a failure stays eight seconds";
    // The second failure comes two seconds after the first. Advancing six more reaches the eight
    // seconds of the first failure, whose clearing would remove the entry if it still counted. Two
    // more complete the eight seconds of the second.
    service->run({"fail", "Fail"}); // runs again; the earlier clearing is void
    EXPECT_EQ(waitForEnd("fail"), Kind::failed);
    scheduler.advance(6);
    EXPECT_TRUE(service->runs().contains("fail"));
    scheduler.advance(2);
    EXPECT_FALSE(service->runs().contains("fail"));

    // A stopped run ends as failed with a message of its own, since the killed process printed
    // nothing that could explain it.
    service->run({"hang", "Hang"});
    service->stop({"hang", "Hang"});
    EXPECT_EQ(waitForEnd("hang"), Kind::failed);
    EXPECT_EQ(service->runs().value("hang").message, "Stopped.");

    // With the shorter limit the thirty-second sleep is cut off long before it would end by
    // itself. The message differs from that of a stop, so the two causes can be told apart.
    service->setTimeLimits(5000, 200);
    service->run({"hang", "Hang"});
    EXPECT_EQ(waitForEnd("hang"), Kind::failed);
    EXPECT_EQ(service->runs().value("hang").message, "The shortcut did not finish in time.");

    // A name the listing does not know that looks like an option is never passed on.
    service->runNamed(QStringLiteral("--help"));
    // The failure is recorded under the name, as there is no identifier to use, and can be read at
    // once because no process has to end first.
    EXPECT_EQ(service->runs().value("--help").kind, Kind::failed);
}

} // namespace morvick::shortcuts_test


namespace morvick::shortcuts_test {

TEST_F(ShortcutsTool, TheTileRunsItsPinsAndInvitesPinningWithoutThem)
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::shortcuts;
    face.iconSize = 60;
    const QRectF body(0, 0, 180, 60);
    // Without pins there is no row to hit, so controlAt yields an empty control and the click is
    // left to whoever handles the tile as a whole.
    const ShortcutsTile empty(*service, {});
    EXPECT_FALSE(empty.controlAt(body, face, body.center())) << "a click opens the card";

    // The pins and their run states are handed to the tile as values. With a single pin the one
    // row covers the centre of the body, so that point is enough to reach it.
    const ShortcutsTile one(*service, {{{focusId, "Focus Mode"}, std::nullopt}});
    ASSERT_EQ(one.rowRects(body, face).size(), 1);
    EXPECT_EQ(one.toolTipAt(body, face, body.center()), "Run “Focus Mode”");
    // controlAt returns the action without performing it; the second pair of parentheses is the
    // click.
    one.controlAt(body, face, body.center())();
    EXPECT_EQ(service->runs().value(focusId).kind, Kind::running);
    EXPECT_EQ(waitForEnd(focusId), Kind::succeeded);

    // This failure exists just in the tile's own data, since the service's run of the same
    // shortcut succeeded. The tooltip below therefore proves that the tile shows the state it was
    // given.
    const ShortcutsTile two(*service, {{{focusId, "Focus Mode"}, ShortcutsAppService::RunState{Kind::failed, "Stopped."}},
                                       {{mailId, "Mail"}, std::nullopt}});
    const QList<QRectF> rows = two.rowRects(body, face);
    ASSERT_EQ(rows.size(), 2);
    // The comparison is strict, so the two rows must leave a gap between them.
    EXPECT_LT(rows[0].bottom(), rows[1].top());
    EXPECT_EQ(two.toolTipAt(body, face, rows[0].center()), "Stopped.") << "a failure explains itself";
    EXPECT_EQ(shortcutStatusText(ShortcutsAppService::RunState{Kind::failed, "Stopped."}), "Did not finish");
    EXPECT_EQ(shortcutStatusText(std::nullopt), "Click to run");
    EXPECT_EQ(two.actions().size(), 2);
}

// Only the row under the pointer is filled more strongly; a change of the
// pins plays the list's transition, a new run state the glyph's shorter one.
TEST_F(ShortcutsTool, TheTileShowsTheRowUnderThePointerAndPlaysItsChanges)
{
    DockWidgetView::Face face;
    face.kind = DockWidgetKind::shortcuts;
    face.iconSize = 60;
    const QRectF body(0, 0, 180, 60);
    const ShortcutsTile two(*service, {{{focusId, "Focus Mode"}, std::nullopt}, {{mailId, "Mail"}, std::nullopt}});
    const QList<std::pair<QString, QRectF>> controls = two.controlRects(body, face);
    ASSERT_EQ(controls.size(), 2);
    // The control's key is "run:" followed by the identifier. The face names the hovered control
    // by the same key, which is how painting finds the row to strengthen.
    EXPECT_EQ(controls[1].first, QStringLiteral("run:") + mailId);
    EXPECT_TRUE(two.hoversAt(body, face, controls[1].second.center()));

    face.hoveredControl = controls[1].first;
    face.controlHover = 1;
    // The image starts fully transparent, so the alpha of a pixel afterwards is what the painting
    // put there.
    QImage drawn(body.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    two.paintBody(painter, body, face);
    painter.end();
    // Samples both rows at the same relative spot, three pixels in from the right edge at mid
    // height, so that a difference in alpha stems from the hover.
    const auto fillAt = [&](const QRectF& row) { return qAlpha(drawn.pixel(int(row.right()) - 3, int(row.center().y()))); };
    EXPECT_GT(fillAt(controls[1].second), fillAt(controls[0].second));

    // These two differ in the run state alone and "one" differs from "two" in the pins, so each
    // comparison isolates one cause. A changed pin list asks for the longer transition in both
    // directions, and equal tiles ask for none.
    const ShortcutsTile one(*service, {{{focusId, "Focus Mode"}, std::nullopt}});
    const ShortcutsTile ran(*service, {{{focusId, "Focus Mode"}, ShortcutsAppService::RunState{Kind::running, {}}}});
    EXPECT_EQ(one.transitionFrom(two), ShortcutsTile::listSeconds);
    EXPECT_EQ(two.transitionFrom(one), ShortcutsTile::listSeconds);
    EXPECT_EQ(ran.transitionFrom(one), ShortcutsTile::glyphSeconds);
    EXPECT_EQ(one.transitionFrom(one), std::nullopt);
}

} // namespace morvick::shortcuts_test

#include "integrations/utilities/ui/ShortcutsCard.h"

namespace morvick::shortcuts_card_test {

TEST(ShortcutsCardRows, PinsFirstAndASearchThatIgnoresCaseAndAccents)
{
    SimPlatform platform;
    // No refresh is made and the tool does not exist, so the listing stays empty throughout and
    // the card's rows have nothing to draw on but the pins.
    ShortcutsAppService service(platform.defaults().standard(), QStringLiteral("/nonexistent"),
                                platform.manualScheduler());
    EXPECT_TRUE(ShortcutsCard::visibleShortcuts(service, QString()).isEmpty());
    service.togglePin({QStringLiteral("gone"), QStringLiteral("Gone")});
    EXPECT_TRUE(ShortcutsCard::visibleShortcuts(service, QString()).isEmpty())
        << "a pin the listing lacks shows only after a listing";

    // The blank must become %20 for the address to be valid. FullyEncoded is needed in the
    // comparison because the default text form of a QUrl turns it back into a blank.
    EXPECT_EQ(ShortcutsCard::editAddress(QStringLiteral("Send Mail")).toString(QUrl::FullyEncoded),
              "shortcuts://open-shortcut?name=Send%20Mail");
}

} // namespace morvick::shortcuts_card_test

namespace morvick::shortcuts_test {

TEST_F(ShortcutsTool, TheCardListsPinsFirstAndFiltersByName)
{
    // This pin is in no listing. Setting it before Mail also fixes the order of the pins that is
    // expected below.
    service->togglePin({QStringLiteral("gone"), QStringLiteral("Gone")});
    service->refresh(true);
    ASSERT_TRUE(test::waitUntil([&] { return !service->isLoading(); }));
    service->togglePin({mailId, QStringLiteral("Mail")});
    const auto names = [](const QList<AppShortcut>& list) {
        QStringList result;
        for (const AppShortcut& s : list)
            result << s.name;
        return result;
    };
    // Pins come first in the order they were set, even the one the tool did not list. Focus Mode
    // leads the tool's output but follows them because it is not pinned.
    EXPECT_EQ(names(ShortcutsCard::visibleShortcuts(*service, QString())), QStringList({"Gone", "Mail", "Focus Mode"}));
    // The query is trimmed of the blank and the tab, and compared without regard to case or
    // accents, so it still finds Mail.
    EXPECT_EQ(names(ShortcutsCard::visibleShortcuts(*service, QStringLiteral(" MAÍL\t"))), QStringList({"Mail"}));
    EXPECT_TRUE(ShortcutsCard::visibleShortcuts(*service, focusId).isEmpty()) << "identifiers are not searched";
}

} // namespace morvick::shortcuts_test

#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"

#include <QLabel>
#include <QToolButton>

namespace morvick::shortcuts_card_test {

// A stand-in "shortcuts" tool in `folder` that answers with these cases of
// "$1 $2" (shell case patterns with their commands).
QString shortcutsStandIn(const test::TempFolder& folder, const char* cases)
{
    const QString tool = folder.file(QStringLiteral("shortcuts"));
    QFile script(tool);
    // An empty path tells the caller that the script could not be written; the tests assert on it
    // before they go on.
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The cases go in as raw bytes, so their shell quotes and printf escapes arrive unchanged. A
    // call that matches none of them prints nothing and exits with zero, which the service takes
    // as success.
    script.write(QByteArray("#!/bin/sh\ncase \"$1 $2\" in\n") + cases + "esac\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return tool;
}

// A row tells its run's outcome by colour under the name: grey while it
// runs, green when done, orange with the failure's own words. A listing
// that failed shows its message beside the error symbol.
TEST(ShortcutsCardRows, StatusLinesCarryTheirOutcomeInColour)
{
    using Kind = ShortcutsAppService::RunState::Kind;
    test::TempFolder folder;
    // The shortcut named Good has no run case here and so succeeds by falling through, while the
    // other one exits with 1 and an error text.
    const QString tool = shortcutsStandIn(folder,
        "  'list --show-identifiers') printf 'Good (1B4E28BA-2FA1-11D2-883F-0016D3CCA427)\\nFail (6fa459ea-ee8a-3ca4-894e-db77e160355e)\\n'; exit 0;;\n"
        "  'run 6fa459ea-ee8a-3ca4-894e-db77e160355e') echo 'Error: It broke' >&2; exit 1;;\n");
    ASSERT_FALSE(tool.isEmpty());
    test::DockStoreTestWorld world;
    // The path has to be set before makeStore(), since the store's shortcuts service is to work
    // with this tool.
    world.shortcutsTool = tool;
    DockStore& store = world.makeStore();
    ShortcutsAppService& service = store.shortcutsApp();
    service.refresh(true);
    ASSERT_TRUE(test::waitUntil([&] { return service.shortcuts().size() == 2; }));
    service.run({QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"), QStringLiteral("Good")});
    service.run({QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e"), QStringLiteral("Fail")});
    // Both outcomes must be in before the card is built. The scheduler is not advanced in between,
    // so the success is not cleared after its two seconds.
    ASSERT_TRUE(test::waitUntil([&] {
        return service.runs().value("1B4E28BA-2FA1-11D2-883F-0016D3CCA427").kind == Kind::succeeded && service.runs().value("6fa459ea-ee8a-3ca4-894e-db77e160355e").kind == Kind::failed;
    }));

    ShortcutsCard card(DockApplication{}, store);
    // Finds the row by its identifier property rather than by position. It gives null when the row
    // is absent or has no status line, which the assertion below catches before the labels are
    // used.
    const auto statusOf = [&](const QString& id) -> QLabel* {
        for (QWidget* row : card.findChildren<QWidget*>(QStringLiteral("shortcutRow")))
            if (row->property("shortcutId").toString() == id)
                return row->findChild<QLabel*>(QStringLiteral("status"));
        return nullptr;
    };
    QLabel* done = statusOf("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    QLabel* failed = statusOf("6fa459ea-ee8a-3ca4-894e-db77e160355e");
    ASSERT_TRUE(done && failed);
    EXPECT_EQ(done->text(), "Done");
    // The style sheet is searched for the colour with its alpha first: (52, 199, 89) is written as
    // #ff34c759, and the orange further down as #ffff9500.
    EXPECT_TRUE(done->styleSheet().contains(QColor(52, 199, 89).name(QColor::HexArgb)));
    EXPECT_EQ(failed->text(), "It broke");
    EXPECT_TRUE(failed->styleSheet().contains(QColor(255, 149, 0).name(QColor::HexArgb)));

    // A separate world is used because its tool path names a file that was not created, so the
    // listing fails and leaves a load error for the second card.
    test::DockStoreTestWorld broken;
    broken.shortcutsTool = folder.file(QStringLiteral("missing"));
    DockStore& brokenStore = broken.makeStore();
    brokenStore.shortcutsApp().refresh(true);
    ASSERT_TRUE(test::waitUntil([&] { return brokenStore.shortcutsApp().loadError().has_value(); }));
    ShortcutsCard failing(DockApplication{}, brokenStore);
    EXPECT_TRUE(failing.findChild<QLabel*>(QStringLiteral("errorSymbol")));
}

} // namespace morvick::shortcuts_card_test

#include "widgets/framework/DockCardMotionWindow.h"

#include <QGraphicsEffect>

namespace morvick::shortcuts_card_test {

// In a card, a new run state fades its glyph in; a pin change keeps every
// row and glides the moved ones to their new places with the dock's spring;
// rows a search hides fade out and fade in when they come back. All of it
// only while the dock may move: otherwise everything stands where it belongs
// at once.
TEST(ShortcutsCardRows, PinAndRunChangesMoveOnlyAsTheCardAllows)
{
    using Kind = ShortcutsAppService::RunState::Kind;
    test::TempFolder folder;
    const QString tool = shortcutsStandIn(folder,
        "  'list --show-identifiers') printf 'Good (1B4E28BA-2FA1-11D2-883F-0016D3CCA427)\\nOther (6fa459ea-ee8a-3ca4-894e-db77e160355e)\\n'; exit 0;;\n");
    ASSERT_FALSE(tool.isEmpty());
    const AppShortcut good{QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"), QStringLiteral("Good")};
    const AppShortcut other{QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e"), QStringLiteral("Other")};

    // Each motion case gets a fresh world and window, so no pin, run or running animation carries
    // over from the case before.
    for (const test::DockCardMotionCase& row : test::dockCardMotionCases) {
        SCOPED_TRACE(row.name);
        const bool moves = row.moves();
        test::DockStoreTestWorld world;
        world.shortcutsTool = tool;
        DockStore& store = world.makeStore();
        ShortcutsAppService& service = store.shortcutsApp();
        service.refresh(true);
        ASSERT_TRUE(test::waitUntil([&] { return service.shortcuts().size() == 2; }));

        test::DockCardMotionWindow shown(row, world.scheduler);
        // The window owns the card as its parent. It is declared after the world and so is
        // destroyed first, which takes the card down before the store it refers to.
        auto* card = new ShortcutsCard(DockApplication{}, store, &shown.window);
        EXPECT_EQ(card->motionAllowed(), moves);
        // Looks the row up anew on each call, since a change may replace it. A row on its way out
        // goes by the name "leavingRow" and is not found here.
        const auto rowOf = [&](const AppShortcut& shortcut) -> QWidget* {
            for (QWidget* found : card->content()->findChildren<QWidget*>(QStringLiteral("shortcutRow")))
                if (found->property("shortcutId").toString() == shortcut.id)
                    return found;
            return nullptr;
        };
        const auto glyph = [&] { return rowOf(good) ? rowOf(good)->findChild<QLabel*>(QStringLiteral("glyph")) : nullptr; };

        service.run(good);
        ASSERT_TRUE(test::waitUntil([&] { return service.runs().value(good.id).kind == Kind::succeeded; }));
        ASSERT_TRUE(glyph());
        EXPECT_EQ(glyph()->graphicsEffect() != nullptr, moves) << "the new state's glyph fades in";

        // These pointers are kept to prove that pinning moves the existing widgets: a rebuilt list
        // would give other addresses.
        QWidget* goodRow = rowOf(good);
        QWidget* otherRow = rowOf(other);
        ASSERT_TRUE(goodRow && otherRow);
        const int otherWasAt = otherRow->y();
        ASSERT_GT(otherWasAt, goodRow->y());
        // Pinning Other puts it above Good. Right after the call a moving card still has it at its
        // old height, while a still card already has it at 0.
        service.togglePin(other);
        EXPECT_EQ(rowOf(good), goodRow) << "a pin change keeps the rows";
        EXPECT_EQ(rowOf(other), otherRow);
        EXPECT_EQ(otherRow->y(), moves ? otherWasAt : 0) << "the pinned row starts from where it stood";
        // At rest the pinned row is at the top and Good lies wholly below it, at least one row
        // height down.
        ASSERT_TRUE(test::waitUntil([&] { return otherRow->y() == 0 && goodRow->y() >= otherRow->height(); }))
            << "and comes to rest first";
        EXPECT_EQ(otherRow->findChild<QToolButton*>(QStringLiteral("pin"))->accessibleName(), "Remove from the Dock widget");

        // Other has not run yet, so the status line searched for next can belong to Good alone. In
        // a moving card it outlives the run's entry because it is still fading.
        world.scheduler.advance(3); // the run's outcome shows for two seconds
        ASSERT_FALSE(service.runs().contains(good.id));
        QLabel* status = card->content()->findChild<QLabel*>(QStringLiteral("status"));
        EXPECT_EQ(status != nullptr, moves) << "the ended run's line fades out, or goes at once";
        if (status)
            EXPECT_EQ(status->text(), "Done");

        // The query matches Good, so Other leaves the list at once as far as rowOf() can tell, and
        // just its fading remainder may still be there.
        card->setQuery(QStringLiteral("good"));
        EXPECT_FALSE(rowOf(other));
        QWidget* leaving = card->content()->findChild<QWidget*>(QStringLiteral("leavingRow"));
        EXPECT_EQ(leaving != nullptr, moves) << "a hidden row fades out where it stood";
        card->setQuery(QString());
        ASSERT_TRUE(rowOf(other));
        EXPECT_EQ(rowOf(other)->graphicsEffect() != nullptr, moves) << "and fades in when it comes back";

        // Running makes the clicked row again while its own click is under way.
        QWidget* ranFrom = rowOf(other);
        // The run is recorded and the row replaced inside this click, so the old row has to
        // outlast the signal of its own button. From here on its pointer is compared but no longer
        // used to reach the widget.
        ranFrom->findChild<QToolButton*>(QStringLiteral("run"))->click();
        ASSERT_TRUE(service.runs().contains(other.id));
        ASSERT_TRUE(rowOf(other));
        EXPECT_NE(rowOf(other), ranFrom);
        EXPECT_EQ(rowOf(other)->y(), 0) << "in the place of the old";
    }
}

} // namespace morvick::shortcuts_card_test
