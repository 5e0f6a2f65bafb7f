#include "app/AppDelegate.h"
#include "app/QuitSignals.h"
#include "app/ui/ShellTestHooks.h"
#include "foundation/Logging.h"
#include "platform/DesktopPlatform.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

using namespace morvick;

namespace {

// Saves what the primary screen shows, as a user would see it.
void saveScreenshot(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPixmap shot = screen->grabWindow(0);
    if (!shot.save(path))
        qCWarning(lcApp) << "could not save the screenshot to" << path;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything else: a stop from outside during start-up must still
    // end through the orderly shutdown.
    QuitSignals::install();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvick"));
    QApplication::setApplicationVersion(QStringLiteral(MORVICK_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("morvick.app"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("MORVICK_REPORT_STARTUP"))
        ShellTestHooks::reportFirstDockFrame();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the screen to <file> before quitting."),
                                        QStringLiteral("file"));
    QCommandLineOption quitAfterOption(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit cleanly after <seconds>."), QStringLiteral("seconds"));
    QCommandLineOption showCardOption(QStringLiteral("show-card"),
        QStringLiteral("Open the card of the dock application <bundle id> once shown."),
        QStringLiteral("bundle id"));
    parser.addOption(screenshotOption);
    parser.addOption(quitAfterOption);
    parser.addOption(showCardOption);
    // The diagnostic switches print one JSON document and never show a dock.
    parser.addOption({QStringLiteral("diagnose-wifi"), QStringLiteral("Print the Wi-Fi diagnosis and exit.")});
    parser.addOption({QStringLiteral("request-location"), QStringLiteral("With --diagnose-wifi: ask for Location.")});
    parser.addOption({QStringLiteral("diagnose-badges"), QStringLiteral("Print the badge diagnosis and exit.")});
    parser.addOption({QStringLiteral("self-test"), QStringLiteral("With --diagnose-badges: test this program's tile.")});
    parser.process(app);

    DesktopPlatform platform;
    if (platform.worldError())
        qCWarning(lcApp) << "simulated desktop:" << platform.worldError()->message;

    AppDelegate::Options options;
    options.arguments = app.arguments();
    options.terminateNow = [] { QCoreApplication::exit(0); };
    AppDelegate delegate(platform, std::move(options));
    if (const std::optional<int> status = delegate.applicationDidFinishLaunching()) {
        QuitSignals::restoreDefault();
        return *status;
    }
    QuitSignals::deliverTo(&delegate, [&delegate] { delegate.applicationShouldTerminate(); });

    if (const QString actions = qEnvironmentVariable("MORVICK_TEST_POPOVER_ACTIONS"); !actions.isEmpty())
        ShellTestHooks::runPopoverActions(delegate, actions);
    if (parser.isSet(showCardOption))
        ShellTestHooks::showApplicationCard(delegate, parser.value(showCardOption));
    if (qEnvironmentVariableIsSet("MORVICK_TEST_STDIN_COMMANDS"))
        ShellTestHooks::runStdinCommands(delegate);
    if (parser.isSet(quitAfterOption)) {
        const double seconds = parser.value(quitAfterOption).toDouble();
        const QString shot = parser.value(screenshotOption);
        QTimer::singleShot(int(std::max(0.0, seconds) * 1000), &delegate, [&delegate, shot] {
            if (!shot.isEmpty())
                saveScreenshot(shot);
            delegate.applicationShouldTerminate();
        });
    }

    const int status = app.exec();
    delegate.applicationWillTerminate();
    platform.defaults().synchronizeAll();
    return status;
}
