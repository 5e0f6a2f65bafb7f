/*
 * Drives a real panel widget against a simulated window manager, a keyboard broker and a frame
 * clock ticked by hand. The set-up frames, fills and shows one panel, collecting the surface
 * frames it reports, and the tests go on from that state: hiding and showing it, sliding its
 * layer, moving it, and clicking controls inside it to see when it asks for the keyboard.
 */
#include "dock/window/DockSlideCurve.h"
#include "dock/window/DockSlideLayer.h"
#include "dock/window/ui/DockPanelWidget.h"
#include "foundation/FrameClock.h"
#include "model/DockPreferences.h"
#include "platform/KeyboardFocusBroker.h"
#include "platform/sim/SimPanelWindows.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

struct PanelWidget : ::testing::Test {
    SimPanelWindows panelWindows;
    KeyboardFocusBroker broker;
    // The panel owns the clock, so this only watches it and turns null once the clock is gone. It
    // stands before the panel because the panel's constructor may already call the factory that
    // fills it.
    QPointer<ManualFrameClock> clock;
    // A primary screen 900 points high: Qt's y is 900 minus screen y.
    DockPanelWidget panel{DockPanelWidget::Dependencies{
        [] { return DesktopCoordinates{QPointF(0, 900)}; },
        [this]() -> std::unique_ptr<FrameClock> {
            auto made = std::make_unique<ManualFrameClock>();
            clock = made.get();
            return made;
        },
        panelWindows, broker}};
    QList<Rect> reported;

    void SetUp() override
    {
        // Connected before the first frame and content are set, so the first report is caught too;
        // the slide test counts on exactly one report from the set-up.
        QObject::connect(&panel, &DockPanelWindow::surfaceFrameChanged, [this](const Rect& frame) { reported << frame; });
        panel.setFrame(Rect{400, 0, 640, 120});
        panel.setContent(DockPanelContent{48, DockPosition::bottom, 1, 1, Size{400, 80}, false}, false);
        panel.orderFront();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(PanelWidget, IsADockPanelForTheWindowManagerBeforeItIsShown)
{
    EXPECT_TRUE(panelWindows.isDockPanel(panel.widget()->windowHandle()));
    EXPECT_TRUE(panel.widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(PanelWidget, TellsTheWindowManagerAgainEachTimeItIsShownAfterAHide)
{
    EXPECT_EQ(panelWindows.shows(), 1) << "shown once by the set-up";
    panel.orderFront();
    EXPECT_EQ(panelWindows.shows(), 1) << "already shown: nothing was withdrawn";
    // The round number is also the expected count: the set-up made show 1, so the first hide and
    // show makes 2 and the next 3.
    for (int round = 2; round <= 3; ++round) {
        panel.orderOut();
        EXPECT_FALSE(panel.isVisible());
        panel.orderFront();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panelWindows.shows(), round);
    }
}

TEST_F(PanelWidget, TheSurfaceKeepsReportingWhereItRestsWhileTheDockIsSlidAway)
{
    // Centred at the bottom edge of the panel, in screen coordinates.
    const Rect rest{520, 0, 400, 80};
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), rest);

    ASSERT_TRUE(clock);
    panel.slideLayer()->addSlide(DockSlideCurve::make(std::nullopt, true, Point{0, -128}));
    // 30 ticks of 0.05 s add up to 1.5 s, enough for the slide to run out and hold at its end, 128
    // points below rest.
    for (int frame = 0; frame < 30; ++frame)
        clock->tick(0.05);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.slideLayer()->translation(), (Point{0, -128})) << "drawn out of sight";
    EXPECT_EQ(reported.last(), rest) << "but still resting where the overlap monitor looks";
    EXPECT_EQ(reported.size(), 1);

    // Moving the panel moves the reported frame once.
    panel.setFrame(Rect{400, 40, 640, 120});
    QCoreApplication::processEvents();
    // The surface stays (640 - 400) / 2 = 120 points inside the panel, so x is 400 + 120 = 520; y
    // follows the panel's bottom edge to 40.
    EXPECT_EQ(reported.last(), (Rect{520, 40, 400, 80}));
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(PanelWidget, BecomesKeyOnlyForAControlThatEditsText)
{
    // The user's window has the keyboard.
    QWidget user;
    user.setGeometry(100, 100, 300, 200);
    user.show();
    user.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&user, 1000));
    ASSERT_FALSE(panel.isKey());
    QList<bool> keyChanges;
    QObject::connect(&panel, &DockPanelWindow::keyChanged, [&](bool key) { keyChanges << key; });
    QWidget* plain = new QWidget(panel.widget());
    // The three children sit side by side at 0 to 100, 200 to 360 and 400 to 560, inside the
    // 640-point panel, so a click at the centre of one reaches no other.
    plain->setGeometry(0, 0, 100, 40);
    plain->show();
    auto* field = new QLineEdit(panel.widget());
    field->setGeometry(200, 0, 160, 30);
    field->show();
    // A read-only field is still a QLineEdit, so the widget's class alone can't decide whether the
    // panel takes the keyboard.
    auto* readOnly = new QLineEdit(panel.widget());
    readOnly->setReadOnly(true);
    readOnly->setGeometry(400, 0, 160, 30);
    readOnly->show();

    // Clicks come through the window, as the window system delivers them.
    QWindow* window = panel.widget()->windowHandle();
    auto click = [window](QWidget* target) {
        QTest::mouseClick(window, Qt::LeftButton, {}, target->geometry().center());
    };
    for (QWidget* target : {plain, static_cast<QWidget*>(readOnly)}) {
        click(target);
        QCoreApplication::processEvents();
        EXPECT_FALSE(panel.isKey()) << "a click on what edits no text keeps the keyboard where it is";
    }
    EXPECT_EQ(broker.keyRequests(), 0);

    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isKey(); }, 1000));
    EXPECT_EQ(broker.keyRequests(), 1);
    EXPECT_EQ(keyChanges, QList<bool>{true});
    EXPECT_FALSE(panel.widget()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    panel.resignKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isKey(); }, 1000));
    EXPECT_FALSE(field->hasFocus());
    // No child is remembered as the focus widget, so activating the panel again would not put the
    // cursor back in the field.
    EXPECT_EQ(panel.widget()->focusWidget(), nullptr);
    EXPECT_TRUE(panel.widget()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        << "a later click takes no keyboard again";
    EXPECT_EQ(keyChanges, (QList<bool>{true, false}));
    EXPECT_TRUE(user.isActiveWindow()) << "the keyboard went back to the user's window";
}
