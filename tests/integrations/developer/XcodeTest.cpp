/*
 * Checks two sides of XcodeSession: the AppleScript text it builds, and what it reads from Xcode's
 * toolbar. The script test runs nothing and only searches the returned strings. The toolbar tests
 * grow an accessibility tree in a simulated desktop, read it back through the platform interface
 * and compare the result. Table-driven tests build a new window for each case, since elements
 * added to a toolbar stay there for later reads.
 */
#include "integrations/developer/XcodeSession.h"

#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(XcodeScripts, ValuesGoInAsLiteralsThatStillCompile)
{
    const QString odd = QStringLiteral("/Users/ann/My \"odd\\\" app\n\r.xcodeproj");
    // The scheme id carries a quote that, unescaped, would end the AppleScript literal early and
    // turn the rest into a shell command. Escaped, it stays plain text inside the literal.
    const QString script = XcodeSession::schemeSelectionScript(QStringLiteral("7\" & do shell script \"x"), odd);
    // The backslash pass runs first: a backslash and a quote become three
    // backslashes and a quote; line breaks become escapes.
    EXPECT_TRUE(script.contains(QStringLiteral("\"/Users/ann/My \\\"odd\\\\\\\" app\\n\\r.xcodeproj\"")));
    EXPECT_TRUE(script.contains(QStringLiteral("scheme id \"7\\\" & do shell script \\\"x\" of w")));
    EXPECT_FALSE(script.contains(QLatin1Char('\r')));
    EXPECT_TRUE(script.contains(QStringLiteral("The Xcode project changed. Refresh targets.")));
    EXPECT_FALSE(script.startsWith(QStringLiteral("if application id"))); // no running guard
    // Names outside the accepted commands give no script at all, instead of being pasted in as a
    // statement.
    for (const char* command : {"archive", "pause", "Build", ""})
        EXPECT_EQ(XcodeSession::actionScript(QString::fromLatin1(command), std::nullopt), std::nullopt) << command;
    EXPECT_TRUE(XcodeSession::actionScript(QStringLiteral("test"), odd)->contains(QStringLiteral("\ntest w\n")));
    // An empty wanted workspace skips the search for it.
    EXPECT_FALSE(XcodeSession::workspaceLookupScript(QString()).contains(QStringLiteral("repeat")));
}

// Xcode's window with a toolbar, built in the simulated accessibility world.
struct XcodeWindow {
    SimPlatform platform;
    // A reference into platform, so platform has to be declared first: members are initialised in
    // declaration order.
    SimAccessibilityWorld& world = platform.desktop().accessibility();
    const int pid = 4242;
    AXElement toolbar;

    XcodeWindow()
    {
        const AXElement application = world.addApplication(pid, QStringLiteral("Xcode"));
        const AXElement window = world.add(application, QStringLiteral("AXWindow"), QStringLiteral("App.xcodeproj"));
        const AXElement group = world.add(window, QStringLiteral("AXGroup"));
        toolbar = world.add(group, QStringLiteral("AXToolbar"));
    }
    AXElement text(const AXElement& parent, const QString& value, const QString& description = {})
    {
        const AXElement element = world.add(parent, QStringLiteral("AXStaticText"));
        world.set(element, QStringLiteral("AXValue"), value);
        if (!description.isEmpty())
            world.set(element, QStringLiteral("AXDescription"), description);
        return element;
    }
    void indicator(double value, double minimum, double maximum)
    {
        const AXElement element = world.add(toolbar, QStringLiteral("AXProgressIndicator"));
        world.set(element, QStringLiteral("AXValue"), value);
        world.set(element, QStringLiteral("AXMinValue"), minimum);
        world.set(element, QStringLiteral("AXMaxValue"), maximum);
    }
    XcodeToolbarReading read() { return XcodeSession::readToolbar(platform.accessibility(), pid); }
};

struct XcodeToolbar : XcodeWindow, ::testing::Test {};

TEST_F(XcodeToolbar, ProgressIsAFractionOfTheIndicatorsRange)
{
    struct Case {
        double value, minimum, maximum;
        std::optional<double> progress;
    };
    // The fraction is (value - minimum) / (maximum - minimum), held within 0 to 1: 15 in 10 to 20
    // gives 5 / 10 = 0.5, and 150 of 100 gives 1. An empty range has no fraction, so there is no
    // progress instead of a division by zero.
    for (const Case& c : QList<Case>{{25, 0, 100, 0.25}, {150, 0, 100, 1.0}, {-5, 0, 100, 0.0}, {3, 0, 0, std::nullopt},
                                     {15, 10, 20, 0.5}}) {
        XcodeWindow fresh;
        fresh.indicator(c.value, c.minimum, c.maximum);
        EXPECT_EQ(fresh.read().progress, c.progress) << c.value << " of " << c.minimum << "…" << c.maximum;
    }
}

TEST_F(XcodeToolbar, StatusTextsSayWhatXcodeDoesAndHowItEnded)
{
    using A = XcodeToolbarReading::Activity;
    struct Case {
        QStringList texts;
        std::optional<A> activity;
        std::optional<bool> succeeded;
    };
    // Activity and outcome are independent: a finished build's text beside a running one yields
    // both building and true. The Spanish text shows that matching isn't limited to English.
    const QList<Case> cases = {
        {{"Build Succeeded | Today at 10:42"}, std::nullopt, true},
        {{"Build Failed"}, std::nullopt, false},
        {{"Build Cancelled"}, std::nullopt, std::nullopt}, // stopped by the user: no failure
        {{"Build Succeeded", "Building App 3 of 7"}, A::building, true},
        {{"Compilando App"}, A::building, std::nullopt},
        {{"Nothing to say"}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        XcodeWindow fresh;
        for (const QString& t : c.texts)
            fresh.text(fresh.toolbar, t);
        const XcodeToolbarReading reading = fresh.read();
        EXPECT_EQ(reading.activity, c.activity) << c.texts.join('|').toStdString();
        EXPECT_EQ(reading.succeeded, c.succeeded) << c.texts.join('|').toStdString();
    }
    // The value and the description name different activities; the one in the value has to win.
    text(toolbar, QStringLiteral("Archiving"), QStringLiteral("Building"));
    EXPECT_EQ(read().activity, A::archiving);
}

TEST_F(XcodeToolbar, TheWalkKeepsToItsBounds)
{
    // Status texts deeper than eleven levels below the toolbar are not read.
    AXElement deep = toolbar;
    for (int depth = 1; depth <= 12; ++depth)
        deep = world.add(deep, QStringLiteral("AXGroup"));
    // Twelve nested groups put this text at level 13, past the limit, so its failure must not show
    // up.
    text(deep, QStringLiteral("Build Failed"));
    EXPECT_EQ(read().succeeded, std::nullopt);

    platform.desktop().permissions().accessibilityTrusted = false;
    // This text sits directly in the toolbar and would read as a failure; without the permission
    // the whole reading stays at its defaults.
    text(toolbar, QStringLiteral("Build Failed"));
    EXPECT_EQ(read(), XcodeToolbarReading{});
}

} // namespace
} // namespace morvick
