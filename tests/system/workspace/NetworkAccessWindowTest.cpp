/*
 * Drives the location-access window against fake controls on a simulated desktop, where time
 * passes when a test advances the scheduler. A test opens the window through the fixture, moves
 * the clock or changes the world, then reads the counters in the fake and finds child widgets by
 * object name. The window keeps the controls that opened it first, asks them for access after a
 * short delay and clears their presented flag when it closes. A last test, apart from the fixture,
 * looks up key codes in a simulated keyboard layout.
 */
#include "system/workspace/ui/NetworkAccessWindow.h"

#include "platform/Appearance.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimWorldLoader.h"
#include "system/workspace/NetworkAccessControls.h"
#include "system/workspace/VirtualKeyCode.h"
#include "system/workspace/WorkspaceTestWorld.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Answers come from plain fields that a test sets, while requests and cancels are just counted, so
// asking for access does not change what the window reads next. One flag, enabled, feeds both the
// services answer and the status.
struct FakeControls : NetworkAccessControls {
    bool enabled = false;
    bool requesting = false;
    bool presented = false;
    int requests = 0;
    int cancels = 0;

    bool locationServicesEnabled() const override { return enabled; }
    int locationStatus() const override { return enabled ? authorizedAlways : 0; }
    bool requestingNetworkAccess() const override { return requesting; }
    bool networkAccessNeedsRetry() const override { return false; }
    bool networkAccessWindowPresented() const override { return presented; }
    void setNetworkAccessWindowPresented(bool value) override { presented = value; }
    void cancelActivity() override { ++cancels; }
    void refreshWifi() override {}
    void requestNetworkAccess() override { ++requests; }
};

class NetworkAccessWindowTest : public ::testing::Test {
protected:
    FakeControls& open(FakeControls& controls)
    {
        controls.presented = true; // as every opener does first
        window.show(controls);
        return controls;
    }
    // findChild gives null for an unknown object name and callers use the result at once, so the
    // names in the tests must match those the window sets.
    QPushButton* button(const char* name) { return window.window()->findChild<QPushButton*>(QLatin1String(name)); }

    NetworkAccessWindow::Dependencies dependencies()
    {
        return { world.scheduler, world.platform.workspace(), world.platform.appearance(),
            world.platform.images() };
    }
    QLabel* label(const char* name) { return window.window()->findChild<QLabel*>(QLatin1String(name)); }

    test::WorkspaceTestWorld world;
    // Built from world by dependencies(), so world has to stay declared above it.
    NetworkAccessWindow window { dependencies() };
    FakeControls first;
    FakeControls second;
};

TEST_F(NetworkAccessWindowTest, AsksOnceAfterOpeningAndKeepsServingTheFirstControls)
{
    open(first);
    // The repeat must not double the pending request. The second controls are turned away instead,
    // with their flag cleared and one cancel.
    open(first);
    open(second);
    // The request waits longer than the 0.1 used in the closing test and has gone out by 0.25.
    world.scheduler.advance(0.25);

    EXPECT_EQ(first.requests, 1);
    EXPECT_TRUE(first.presented);
    EXPECT_EQ(second.requests, 0);
    EXPECT_FALSE(second.presented);
    EXPECT_EQ(second.cancels, 1);
    EXPECT_EQ(window.controls(), &first);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Wi-Fi networks"));
    EXPECT_TRUE(button("allow")->isVisibleTo(window.window()));

    // Access granted: "Done" replaces "Allow location" and closes the window.
    first.enabled = true;
    // The fake stores the flag silently, so the signal is raised by hand to make the window read
    // it again.
    emit first.changed();
    EXPECT_FALSE(button("allow")->isVisibleTo(window.window()));
    button("done")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(first.presented);
    EXPECT_EQ(first.cancels, 1);
}

TEST_F(NetworkAccessWindowTest, ClosingWithinTheDelayMeansNoRequest)
{
    open(first);
    world.scheduler.advance(0.1);
    window.close();
    world.scheduler.advance(1.0);
    EXPECT_EQ(first.requests, 0);
    EXPECT_FALSE(first.presented);
}

TEST_F(NetworkAccessWindowTest, OneWindowServesTheWholeProcess)
{
    NetworkAccessWindow& shared = NetworkAccessWindow::shared(dependencies());
    EXPECT_EQ(&NetworkAccessWindow::shared(dependencies()), &shared);
    EXPECT_EQ(shared.parent(), QCoreApplication::instance()); // it goes with the application
    // After this, shared() must build a new window instead of handing out the old address. Both
    // windows are deleted here because they were built from this test's world.
    delete &shared;
    NetworkAccessWindow& again = NetworkAccessWindow::shared(dependencies());
    EXPECT_FALSE(again.isVisible());
    delete &again;
}

TEST_F(NetworkAccessWindowTest, OpensCentredAndFollowsTheAppearance)
{
    AppearanceSettings dark = world.desktop.appearance();
    dark.dark = true;
    world.desktop.setAppearance(dark);
    open(first);
    QWidget* shown = window.window();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() halves whole edges, so 420 pixels from 0 give (0 + 419) / 2 = 209; a
    // distance of two leaves room for that rounding on both axes.
    EXPECT_LE((shown->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(shown->size(), QSize(420, 300));
    EXPECT_EQ(shown->palette().color(QPalette::Window), NetworkAccessWindow::settingsCanvasColor(true));

    // The success line carries the checkmark symbol in the readable success colour.
    const auto symbolColour = [&]() {
        // Read anew on each call, so a pixmap set after a change of appearance is seen. Only a
        // fully opaque pixel is taken, as smoothed edges are partly transparent.
        const QImage symbol = label("enabledSymbol")->pixmap().toImage();
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                if (qAlpha(symbol.pixel(x, y)) == 255)
                    return QColor(symbol.pixel(x, y)).rgb();
        return QColor().rgb();
    };
    EXPECT_EQ(symbolColour(), NetworkAccessWindow::readableSuccessColor(true).rgb());

    // A change of appearance while it is open shows at once.
    dark.dark = false;
    world.desktop.setAppearance(dark);
    EXPECT_EQ(shown->palette().color(QPalette::Window), NetworkAccessWindow::settingsCanvasColor(false));
    EXPECT_EQ(symbolColour(), NetworkAccessWindow::readableSuccessColor(false).rgb());
}

// Stands for a language table: every text comes back in capitals.
class ShoutingTranslator : public QTranslator {
public:
    QString translate(
        const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null string for other contexts lets Qt fall back to the source text, so only this
        // window's texts change.
        return QLatin1String(context) == QLatin1String("morvick::NetworkAccessWindow")
            ? QString::fromUtf8(source).toUpper()
            : QString();
    }
    // The base class counts as empty with no file loaded, and installTranslator then returns false
    // and sends no language change.
    bool isEmpty() const override { return false; }
};

TEST_F(NetworkAccessWindowTest, FollowsTheInterfaceLanguageWhileOpen)
{
    open(first);
    ShoutingTranslator shouting;
    ASSERT_TRUE(QCoreApplication::installTranslator(&shouting));
    // Top-level widgets get the language change as a posted event, so the queue has to run before
    // the texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("WI-FI NETWORKS"));
    EXPECT_EQ(button("allow")->text(), QStringLiteral("ALLOW LOCATION"));
    EXPECT_EQ(label("enabledLabel")->text(), QStringLiteral("LOCATION ACCESS IS ENABLED."));
    QCoreApplication::removeTranslator(&shouting);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Wi-Fi networks"));
}

TEST_F(NetworkAccessWindowTest, LocationSettingsOpenInSystemSettings)
{
    world.desktop.addApplication(
        *SimWorldLoader::defaultApplication(QStringLiteral("com.apple.systempreferences")));
    open(first);
    button("locationSettings")->click();
    world.scheduler.runDue();
    ASSERT_EQ(world.desktop.openedURLs().size(), 1);
    EXPECT_EQ(
        world.desktop.openedURLs().first().bundleIdentifier, QStringLiteral("com.apple.systempreferences"));
    EXPECT_EQ(world.desktop.openedURLs().first().urls,
        QList<QUrl> { QUrl(QString::fromLatin1(NetworkAccessWindow::locationSettingsURL)) });
}

TEST(VirtualKeyCodeTest, FindsTheKeyOfALetterInEitherCaseOrNone)
{
    SimFaults faults;
    SimKeyEvents keys(faults);
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("v")), std::optional<quint16>(9));
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("N")), std::optional<quint16>(45));
    EXPECT_EQ(virtualKeyCode(keys, QString()), std::nullopt);
    // The new layout replaces the old one, so v, found at 9 a moment ago, has no key now.
    keys.setLayout({{QStringLiteral("m"), 41}});
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("m")), std::optional<quint16>(41));
    EXPECT_EQ(virtualKeyCode(keys, QStringLiteral("v")), std::nullopt);
}

} // namespace
} // namespace morvick
