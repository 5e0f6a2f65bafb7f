/*
 * Checks the dock's drag-and-drop state against a scheduler advanced by hand, so that timed
 * behaviour needs no real waiting. The fixture feeds the state its pointer and mouse button
 * through callbacks and counts insertions that come and go. With it, the tests follow an insertion
 * from its first update through replacement, a delayed reset or a committed drop. Others cover how
 * long a held drag waits before an application comes forward, and how a place after one item is
 * rewritten as a place before the next.
 */
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/Workspace.h"
#include "platform/sim/SimDesktop.h"
#include "widgets/framework/DockInteractionState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

using Section = DockInsertion::Section;

// The flag is false for a place ahead of the item and true for one after it.
DockInsertion before(const char* id) { return {QString::fromLatin1(id), false, Section::applications}; }

struct Interaction : ::testing::Test {
    ManualScheduler scheduler;
    DockInteractionState state;
    bool buttonHeld = false;
    Point pointer;
    int presenceChanges = 0;

    Interaction()
    {
        state.setScheduler(&scheduler);
        state.setDockScreenFrame(Rect{100, 0, 500, 80});
        // The callbacks read the members when the state asks, so a test can change the button or
        // pointer after construction.
        state.leftMouseButtonDown = [this] { return buttonHeld; };
        state.mouseLocation = [this] { return pointer; };
        state.insertionChanged = [this] { ++presenceChanges; };
    }
};

} // namespace

TEST_F(Interaction, InsertionsChangeOnlyAfterSixPoints)
{
    state.updateInsertion(before("a"), Point{10, 10});
    EXPECT_EQ(state.insertion(), before("a")) << "the first insertion is taken wherever the pointer is";
    EXPECT_TRUE(state.isReceivingDrop());
    EXPECT_EQ(state.lastInsertionPoint(), (Point{10, 10}));

    // The limit includes 6 itself: 15.9 − 10 = 5.9 keeps "a", while 16 − 10 = 6 lets "b" in.
    // Distance counts from the last accepted change; had the refused attempt moved that point, the
    // second would be 0.1 away and refused too.
    state.updateInsertion(before("b"), Point{15.9, 10});
    EXPECT_EQ(state.insertion(), before("a")) << "5.9 points from the last change";
    state.updateInsertion(before("b"), Point{16, 10});
    EXPECT_EQ(state.insertion(), before("b"));
    EXPECT_EQ(state.lastInsertionPoint(), (Point{16, 10}));

    state.updateInsertion(before("b"), Point{400, 10});
    EXPECT_EQ(state.lastInsertionPoint(), (Point{16, 10})) << "repeating the shown insertion moves nothing";

    state.setInsertion(std::nullopt);
    EXPECT_FALSE(state.lastInsertionPoint());
    // This is the very point of the last accepted change, yet "c" is taken, because clearing the
    // insertion also forgot that point.
    state.updateInsertion(before("c"), Point{16, 10});
    EXPECT_EQ(state.insertion(), before("c")) << "after an absence, the next one is taken at once";
    EXPECT_EQ(presenceChanges, 3) << "told when an insertion comes and goes, not when it moves";
}

TEST_F(Interaction, TheResetWaitsForTheDragToLeave)
{
    state.updateInsertion(before("a"), Point{});
    state.setDropTarget(QStringLiteral("a"));
    // Held inside the dock: the insertion stays.
    buttonHeld = true;
    pointer = Point{300, 40};
    state.scheduleInsertionReset();
    scheduler.advance(DockInteractionState::insertionResetDelay);
    EXPECT_TRUE(state.insertion());

    // An update within 0.09 s cancels a pending reset.
    buttonHeld = false;
    state.scheduleInsertionReset();
    // The update comes at 0.05 s, before the delay ends; the further 0.1 s would carry an
    // uncancelled reset past its end.
    scheduler.advance(0.05);
    state.updateInsertion(before("a"), Point{});
    scheduler.advance(0.1);
    EXPECT_TRUE(state.insertion());

    // So does writing the same insertion, which notifies nobody.
    state.scheduleInsertionReset();
    QSignalSpy changed(&state, &Observable::changed);
    state.setInsertion(before("a"));
    EXPECT_EQ(changed.count(), 0);
    scheduler.advance(0.1);
    EXPECT_TRUE(state.insertion());

    // Released, or held outside the dock: everything clears.
    for (const bool held : {false, true}) {
        // Both are set anew in each round, since the round before has cleared them.
        state.updateInsertion(before("a"), Point{});
        state.setDropTarget(QStringLiteral("a"));
        buttonHeld = held;
        pointer = Point{50, 40};
        state.scheduleInsertionReset();
        scheduler.advance(DockInteractionState::insertionResetDelay);
        EXPECT_FALSE(state.insertion());
        EXPECT_FALSE(state.isReceivingDrop());
        EXPECT_FALSE(state.dropTargetID());
    }
}

TEST(DockInteractionStateSpringLoading, DelayFromTheSystemSetting)
{
    struct Case {
        QVariant setting;
        int milliseconds;
    };
    // The numbers fit 200 ms plus the setting in seconds, held between 0.2 and 2: 1.0 gives 1200,
    // 0.1 is raised to 0.2 and gives 400, 3 is lowered to 2 and gives 2200. 0.2049 makes 404.9,
    // cut to 404. A missing value or a string, even one that reads as a number, gives 700.
    const Case cases[] = {
        {QVariant(), 700},  {QVariant(1.0), 1200}, {QVariant(0.1), 400}, {QVariant(3), 2200},
        {QVariant(QStringLiteral("1.0")), 700}, {QVariant(0.2), 400}, {QVariant(0.2049), 404},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockInteractionState::springLoadingDelay(c.setting), c.milliseconds) << c.setting.toString().toStdString();
}

TEST(DockInteractionStateSpringLoading, BringsTheHeldApplicationForward)
{
    SimPlatform platform;
    ManualScheduler& scheduler = platform.manualScheduler();
    DockInteractionState state;
    state.setScheduler(&scheduler);
    state.setWorkspace(&platform.workspace());
    SimDesktop& desktop = platform.desktop();
    desktop.addApplication({QStringLiteral("com.apple.mail"), QStringLiteral("Mail"), QStringLiteral("Applications/Mail.app")});
    desktop.addApplication({QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"), QStringLiteral("Applications/Notes.app")});
    // The order matters: the application launched last is in front, so Mail starts behind Notes
    // and its coming forward can be seen.
    const int mail = desktop.launch(QStringLiteral("com.apple.mail"));
    const int notes = desktop.launch(QStringLiteral("com.apple.Notes"));
    auto front = [&platform] { return platform.workspace().frontmostApplication().value_or(RunningApplicationInfo{}).pid; };
    ASSERT_EQ(front(), notes);
    const DockInteractionState::SpringLoadTarget mailTarget{mail, {}};
    const double delay = 0.7;

    // The same tile again does not restart the wait.
    state.setDropTarget(QStringLiteral("mail"), mailTarget);
    scheduler.advance(0.5);
    state.setDropTarget(QStringLiteral("mail"), mailTarget);
    // 0.5 + 0.2 reaches 0.7 s from the first call. Had the second call restarted the wait, Mail
    // would still be behind here.
    scheduler.advance(delay - 0.5);
    EXPECT_EQ(front(), mail);

    // Another tile restarts it; a target without an application never fires.
    state.setDropTarget(std::nullopt);
    platform.workspace().activate(notes);
    state.setDropTarget(QStringLiteral("mail"), mailTarget);
    scheduler.advance(0.5);
    state.setDropTarget(QStringLiteral("notes"));
    scheduler.advance(5);
    EXPECT_EQ(front(), notes);
    EXPECT_FALSE(state.hasPendingSpringLoad());

    // An application that quit in the meantime: nothing.
    state.setDropTarget(QStringLiteral("mail"), mailTarget);
    // The wait is already running when Mail ends, so it elapses with a pid that no longer belongs
    // to a running application.
    desktop.terminate(mail);
    scheduler.advance(delay);
    EXPECT_EQ(front(), notes);
}

TEST_F(Interaction, InternalDropsMoveThroughThePanel)
{
    QList<QPair<QList<QUrl>, DockInsertion>> received;
    bool accepts = true;
    state.receiveInsertionDrop = [&](const QList<QUrl>& urls, const DockInsertion& insertion) {
        received.append({urls, insertion});
        return accepts;
    };
    const QUrl notes = QUrl::fromLocalFile(QStringLiteral("/Applications/Notes.app"));

    // Without an insertion or a dragged URL nothing changes at all.
    state.setDraggedURL(notes);
    EXPECT_FALSE(state.commitInternalDrop());
    state.setDraggedURL(std::nullopt);
    // The mirror of the case before: an insertion but no URL. The failed commit must leave this
    // insertion in place.
    state.updateInsertion(before("a"), Point{});
    EXPECT_FALSE(state.commitInternalDrop());
    EXPECT_TRUE(state.insertion());
    EXPECT_TRUE(received.isEmpty());

    state.setDraggedURL(notes);
    EXPECT_TRUE(state.commitInternalDrop());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].first, QList<QUrl>{notes});
    EXPECT_EQ(received[0].second, before("a"));
    EXPECT_FALSE(state.insertion());
    EXPECT_FALSE(state.isReceivingDrop());
    EXPECT_EQ(state.draggedURL(), notes) << "left for the drag-state callback";

    // A move the dock refuses is told and logged; the insertion still clears.
    accepts = false;
    // The dragged URL is still set from the drop before, so a new insertion is all this commit
    // needs.
    state.updateInsertion(before("b"), Point{});
    // Qt takes a plain function pointer here, so the lambda cannot capture and reports through a
    // property of the application object.
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("refused")))
            qApp->setProperty("refusalLogged", true);
    });
    EXPECT_FALSE(state.commitInternalDrop());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(qApp->property("refusalLogged").toBool());
    EXPECT_FALSE(state.insertion());
}

TEST(DockInsertion, NormalisedAfterAnItem)
{
    const QStringList ids = {"a", "b", "c"};
    struct Case {
        DockInsertion in, out;
    };
    // "After a" becomes "before b". After the last item there is no successor, so the id goes and
    // the flag stays. An unknown id, a place already before an item and one without an id come
    // back unchanged, and the section is kept throughout.
    const Case cases[] = {
        {{QStringLiteral("c"), true, Section::shortcuts}, {std::nullopt, true, Section::shortcuts}},
        {{QStringLiteral("a"), true, Section::applications}, {QStringLiteral("b"), false, Section::applications}},
        {{QStringLiteral("x"), true, Section::applications}, {QStringLiteral("x"), true, Section::applications}},
        {{QStringLiteral("b"), false, Section::applications}, {QStringLiteral("b"), false, Section::applications}},
        {{std::nullopt, true, Section::applications}, {std::nullopt, true, Section::applications}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in.normalized(ids), c.out);
}
