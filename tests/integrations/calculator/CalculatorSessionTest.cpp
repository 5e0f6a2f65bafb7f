#include "foundation/Scheduler.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calculator/NativeCalculatorClient.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/apps/SimApplications.h"
#include "platform/sim/apps/SimCalculatorApp.h"
#include "system/session/DesktopActivityGate.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace morvick::calculator_test {

const QString calculatorId = QStringLiteral("com.apple.calculator");
const QString minus = QStringLiteral("\u2212");
const QString times = QStringLiteral("\u00D7");
const QString divide = QStringLiteral("\u00F7");

TEST(CalculatorKeyPresses, EnterNegativeOperandsAsDigitsThenNegate)
{
    struct Case {
        QString text;
        QStringList keys;
    };
    const Case cases[] = {
        {"12+3", {"1", "2", "+", "3"}},
        {"2*-3", {"2", times, "3", QStringLiteral("\u00B1")}},
        {"-(2+3)", {"(", "2", "+", "3", ")", QStringLiteral("\u00B1")}},
        {QStringLiteral("(\u22125)"), {"(", "5", QStringLiteral("\u00B1"), ")"}},
        {"50%", {"5", "0", "%"}},
        {"5-3", {"5", minus, "3"}},
        {"+7", {"7"}},
        {"--7", {"7"}},
        {"1,5/2", {"1", ".", "5", divide, "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(NativeCalculatorClient::keyPresses(c.text), c.keys);
    }
    for (const QString& refused : {QString(), QStringLiteral("2+a"), QStringLiteral("2\t+2"), QStringLiteral("(2"),
                                   QStringLiteral("2\u00A0+2"), QString(257, u'1')}) {
        SCOPED_TRACE(refused.toStdString());
        const auto keys = NativeCalculatorClient::keyPresses(refused);
        ASSERT_FALSE(keys);
        EXPECT_EQ(keys.error().message, "Check the expression");
        EXPECT_EQ(keys.error().domain, "Morvick.Calculator");
    }
}

TEST(CalculatorKeyPresses, CanonicalFormFollowsTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(NativeCalculatorClient::canonicalize(QStringLiteral("1.234,5"), german), "1234.5");
    EXPECT_EQ(NativeCalculatorClient::canonicalize(QStringLiteral("12,5"), german), "12.5");
    EXPECT_EQ(NativeCalculatorClient::canonicalize(QStringLiteral("\u22121,000.5"), QLocale(QLocale::English)),
              "-1000.5");
}

// The session over the simulated Calculator application.
struct CalculatorOnSimulatedDesktop : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    ManualScheduler& scheduler = platform.manualScheduler();
    DesktopActivityGate gate;
    SimApplications applications{desktop, desktop.scripting(), desktop.accessibility()};
    QList<double> pauses;
    NativeCalculatorClient* client = nullptr;
    std::unique_ptr<CalculatorSession> session;

    CalculatorOnSimulatedDesktop()
    {
        SimInstalledApplication calculator;
        calculator.bundleIdentifier = calculatorId;
        calculator.name = QStringLiteral("Calculator");
        desktop.addApplication(calculator);
        applications.install();
        auto made = std::make_unique<NativeCalculatorClient>(platform.accessibility(), platform.workspace(), gate,
                                                             scheduler.clock(),
                                                             [this](double seconds) { pauses.append(seconds); });
        client = made.get();
        session = std::make_unique<CalculatorSession>(
            CalculatorSession::Dependencies{platform.workspace(), gate, scheduler, &platform.accessibility()},
            std::move(made), true);
    }
    int launch() { return desktop.launch(calculatorId); }
    SimCalculatorApp& app() { return applications.calculator(); }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    void pressAll(const QStringList& keys)
    {
        for (const QString& key : keys)
            session->press(key);
        settle();
    }
};

TEST_F(CalculatorOnSimulatedDesktop, LocalModeEditsAndEvaluatesTheDraft)
{
    ASSERT_FALSE(session->isRunning());
    pressAll({"7", times, "6"});
    EXPECT_EQ(session->resultText(), "42");
    session->evaluate();
    EXPECT_EQ(session->expression(), "42");

    pressAll({"AC", "1", divide, "3"});
    session->evaluate();
    EXPECT_EQ(session->expression(), "0.3333333333");

    pressAll({"AC", "1", divide, "0"});
    EXPECT_FALSE(session->canEvaluate());
    session->evaluate();
    EXPECT_EQ(session->error(), "Check the expression");
    EXPECT_EQ(session->expression(), QString("1") + divide + "0");
    EXPECT_EQ(session->resultText(), QStringLiteral("\u2014"));

    pressAll({"AC", "\u232B", minus, "5", "0", "%"});
    EXPECT_EQ(session->expression(), "-50%");
    session->evaluate();
    EXPECT_EQ(session->expression(), "-0.5");

    // Delete takes off one whole character: an emoji, a letter with its mark.
    const std::pair<QString, QString> deletions[] = {
        {QStringLiteral("12\U0001F600"), "12"}, {QStringLiteral("1e\u0301"), "1"}, {QStringLiteral("1\U0001F44D\U0001F3FD"), "1"},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), ""}, {"7", ""},
    };
    for (const auto& [typed, left] : deletions) {
        ASSERT_TRUE(session->edit(typed));
        session->press("\u232B");
        EXPECT_EQ(session->expression(), left) << typed.toStdString();
    }

    // The 257th character is not appended; the field refuses a longer text.
    pressAll({"AC"});
    ASSERT_TRUE(session->edit(QString(256, u'1')));
    session->press("1");
    EXPECT_EQ(session->expression().size(), 256);
    EXPECT_FALSE(session->edit(QString(257, u'1')));

    // Tiny results read as zero, keeping their sign.
    EXPECT_EQ(CalculatorSession::draftText(-1e-12), "-0");
    EXPECT_EQ(CalculatorSession::draftText(100), "100");
    EXPECT_EQ(CalculatorSession::formatResult(1000000.5, QLocale(QLocale::English, QLocale::UnitedStates)),
              "1,000,000.5");
    EXPECT_EQ(CalculatorSession::formatResult(2, QLocale(QLocale::English, QLocale::UnitedStates)), "2");
}

TEST_F(CalculatorOnSimulatedDesktop, ReadingsTellWhyTheApplicationCannotBeMirrored)
{
    EXPECT_EQ(client->readTree(std::nullopt).reading, CalculatorReading{});

    const int pid = launch();
    const auto basic = client->readTree(pid).reading;
    EXPECT_TRUE(basic.running);
    EXPECT_EQ(basic.pid, pid);
    EXPECT_FALSE(basic.error);
    EXPECT_TRUE(basic.keys.contains("="));
    EXPECT_FALSE(basic.keys.contains("("));
    EXPECT_EQ(basic.display, "0");

    desktop.permissions().accessibilityTrusted = false;
    const auto untrusted = client->readTree(pid).reading;
    EXPECT_TRUE(untrusted.running);
    EXPECT_TRUE(untrusted.keys.isEmpty());
    EXPECT_EQ(untrusted.error, "Allow Accessibility access to sync Calculator.");
    desktop.permissions().accessibilityTrusted = true;

    gate.setSuspended(true);
    const auto paused = client->readTree(pid).reading;
    EXPECT_FALSE(paused.running);
    EXPECT_EQ(paused.error, "Calculator is paused while the Mac is locked.");
    gate.setSuspended(false);

    // A window without its keypad cannot be mirrored.
    desktop.accessibility().removeApplication(pid);
    desktop.accessibility().addApplication(pid, "Calculator");
    EXPECT_EQ(client->readTree(pid).reading.error, "Calculator controls are unavailable.");
}

TEST_F(CalculatorOnSimulatedDesktop, MirrorsKeysAndExpressionsIntoTheOpenApplication)
{
    launch();
    session->setEnabled(true);
    settle();
    ASSERT_TRUE(session->isRunning());
    EXPECT_TRUE(session->isPolling());

    pressAll({"7", times, "6"});
    session->evaluate();
    settle();
    EXPECT_FALSE(session->isBusy());
    EXPECT_EQ(app().display(), "42");
    EXPECT_EQ(session->resultText(), "42");
    EXPECT_EQ(session->expression(), "42");

    // A typed edit goes over as a whole: cleared, entered, then "=".
    ASSERT_TRUE(session->edit("2+2"));
    EXPECT_TRUE(session->dirtyNativeDraft());
    session->evaluate();
    settle();
    EXPECT_FALSE(session->dirtyNativeDraft());
    EXPECT_EQ(app().display(), "4");
    EXPECT_EQ(app().pressed().mid(app().pressed().size() - 5),
              QStringList({"AllClear", "Two", "Add", "Two", "Equals"}));

    // Parentheses need the scientific keypad: nothing is pressed, the text
    // stays as a local edit and "=" waits until the user acts.
    const qsizetype pressedBefore = app().pressed().size();
    ASSERT_TRUE(session->edit("(1+2)*3"));
    session->evaluate();
    settle();
    EXPECT_EQ(session->error(), "This expression needs controls unavailable in Calculator's current mode.");
    EXPECT_EQ(session->expression(), "(1+2)*3");
    EXPECT_TRUE(session->dirtyNativeDraft());
    EXPECT_FALSE(session->canEvaluate());
    EXPECT_EQ(app().pressed().size(), pressedBefore);

    app().setScientific(true);
    session->refresh();
    settle();
    EXPECT_EQ(session->error(), "This expression needs controls unavailable in Calculator's current mode.");
    session->evaluate();
    settle();
    EXPECT_FALSE(session->error());
    EXPECT_EQ(app().display(), "9");

    // Quitting leaves the application's last expression as the draft.
    desktop.terminate(desktop.applicationByBundleId(calculatorId)->info.pid);
    session->refresh();
    settle();
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(session->expression(), "9");
    EXPECT_EQ(session->resultText(), "9");
}

TEST_F(CalculatorOnSimulatedDesktop, StopVoidsWorkInFlightAndALockedDesktopChangesNothing)
{
    launch();
    session->setEnabled(true);
    settle();
    session->press("5");
    EXPECT_TRUE(session->isBusy());
    session->stop(); // before the queued command runs
    settle();
    EXPECT_FALSE(session->isBusy());
    EXPECT_FALSE(session->isPolling());
    EXPECT_FALSE(app().pressed().contains("Five"));

    gate.setSuspended(true);
    session->press("5");
    session->evaluate();
    session->setEnabled(true);
    settle();
    EXPECT_FALSE(session->isPolling());
    EXPECT_FALSE(app().pressed().contains("Five"));
}

TEST_F(CalculatorOnSimulatedDesktop, ClearPressesEntryClearThenAllClear)
{
    const int pid = launch();
    session->setEnabled(true);
    settle();
    pressAll({"1", "2"});
    ASSERT_EQ(client->readTree(pid).buttons.contains("AC"), true);
    session->press("AC");
    settle();
    const QStringList pressed = app().pressed();
    EXPECT_EQ(pressed.mid(pressed.size() - 2), QStringList({"Clear", "AllClear"}));
    EXPECT_TRUE(pauses.contains(NativeCalculatorClient::pauseBetweenClears));
}

TEST(CalculatorClientThreads, CommandsRunOnTheClientsOwnWorker)
{
    test::ThreadedWorkers threaded;
    SimPlatform platform;
    DesktopActivityGate gate;
    SimApplications applications{platform.desktop(), platform.desktop().scripting(), platform.desktop().accessibility()};
    SimInstalledApplication calculator;
    calculator.bundleIdentifier = calculatorId;
    calculator.name = QStringLiteral("Calculator");
    platform.desktop().addApplication(calculator);
    applications.install();
    platform.desktop().launch(calculatorId);
    NativeCalculatorClient client(platform.accessibility(), platform.workspace(), gate,
                                  platform.manualScheduler().clock(), [](double) {});
    QObject owner;
    std::optional<Result<CalculatorReading>> answer;
    client.perform(&owner, CalculatorCommand::expression("12*3"), std::make_shared<std::atomic<bool>>(false),
                   [&answer](Result<CalculatorReading> reading) { answer = std::move(reading); });
    EXPECT_FALSE(answer.has_value()); // answered later, on this thread
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->display, "36");
}

} // namespace morvick::calculator_test
