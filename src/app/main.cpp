#include "app/AppDelegate.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/ui/ShellTestHooks.h"
#include "dock/model/DockStore.h"
#include "foundation/FrameClock.h"
#include "foundation/Logging.h"
#include "platform/DesktopPlatform.h"
#include "platform/linux/X11ClientWindows.h"
#include "platform/linux/X11PointerDragMonitor.h"
#include "system/windows/WindowReservationService.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>

using namespace morvick;

namespace {

// How long the event loop may take to start the shutdown after a stop.
constexpr double quitGraceSeconds = 10;

// Saves what the primary screen shows, as a user would see it; whether it did.
bool saveScreenshot(const QString& path)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    if (shot.isNull() || !shot.save(path)) {
        qCWarning(lcApp) << "could not save the screenshot to" << path;
        return false;
    }
    return true;
}

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QCoreApplication::translate("CommandLine", "Save a picture of the screen to <file> before quitting."),
                                  QCoreApplication::translate("CommandLine", "file")};
    QCommandLineOption quitAfter{QStringLiteral("quit-after"),
                                 QCoreApplication::translate("CommandLine", "Quit cleanly after <seconds>."),
                                 QCoreApplication::translate("CommandLine", "seconds")};
    QCommandLineOption diagnoseWifi{QStringLiteral("diagnose-wifi"),
                                    QCoreApplication::translate("CommandLine", "Print the Wi-Fi diagnosis and exit.")};
    QCommandLineOption requestLocation{
        QStringLiteral("request-location"),
        QCoreApplication::translate("CommandLine", "With --diagnose-wifi: ask for Location.")};
    QCommandLineOption diagnoseBadges{QStringLiteral("diagnose-badges"),
                                      QCoreApplication::translate("CommandLine", "Print the badge diagnosis and exit.")};
    QCommandLineOption selfTest{QStringLiteral("self-test"),
                                QCoreApplication::translate("CommandLine", "With --diagnose-badges: test this program's tile.")};
    QCommandLineOption showCard{
        QStringLiteral("show-card"),
        QCoreApplication::translate("CommandLine", "Open the card of the dock application <bundle id> once shown."),
        QCoreApplication::translate("CommandLine", "bundle id")};
    QCommandLineOption simulatedDesktop{
        QStringLiteral("simulated-desktop"),
        QCoreApplication::translate("CommandLine", "Show the applications of the simulated desktop instead of this one's, with simulated Wi-Fi, Bluetooth and Location.")};
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    CommandLine()
    {
        // The diagnostic switches print one JSON document and never show a dock.
        parser.addOptions({screenshot, quitAfter, showCard, diagnoseWifi, requestLocation, diagnoseBadges, selfTest,
                           simulatedDesktop});
    }
    // Reads the arguments the way start-up treats them: what it does not know
    // is passed over and the program starts as usual. Only help and version
    // end the process here.
    void read(const QStringList& arguments)
    {
        const QStringList known = withoutSingleDashWords(arguments);
        if (parser.parse(known)) {
            // Help and version as Qt shows them (with --help-all's list too).
            parser.process(known);
            return;
        }
        qCInfo(lcApp) << "ignoring what the command line does not know:" << parser.errorText();
        if (!asksForHelpOrVersion(known))
            return;
        if (parser.isSet(version) && !parser.isSet(help))
            parser.showVersion();
        parser.showHelp(0);
    }
    // "-quit-after" or "-version" is not a switch of ours, and read as a run of
    // one-letter switches it would turn into -v and end the process.
    static QStringList withoutSingleDashWords(const QStringList& arguments)
    {
        QStringList kept;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments.at(i);
            const bool singleDashWord = i > 0 && argument.size() > 2 && argument.startsWith(QLatin1Char('-'))
                && !argument.startsWith(QLatin1String("--"));
            if (argument == QLatin1String("--")) {
                kept += arguments.mid(i);
                break;
            }
            if (!singleDashWord)
                kept << argument;
        }
        return kept;
    }
    // Runs and ends by itself: no dock, nothing to hand over. Exact spellings
    // only, as the diagnostics themselves test them.
    static bool answersAlone(const QStringList& arguments)
    {
        return asksForHelpOrVersion(arguments) || arguments.contains(QStringLiteral("--diagnose-wifi"))
            || arguments.contains(QStringLiteral("--diagnose-badges"));
    }
    static bool asksForHelpOrVersion(const QStringList& arguments)
    {
        static const QStringList spellings = {QStringLiteral("-h"), QStringLiteral("-?"), QStringLiteral("--help"),
                                              QStringLiteral("--help-all"), QStringLiteral("-v"),
                                              QStringLiteral("--version")};
        return std::any_of(spellings.begin(), spellings.end(),
                           [&arguments](const QString& spelling) { return arguments.mid(1).contains(spelling); });
    }
};

// Help, version and the diagnoses print their answer and end: they need no
// display, and where there is none (a terminal over SSH, a build machine)
// Qt must not stop them for want of one.
void answerWithoutADisplayIfNeeded(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::answersAlone(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything else: a stop from outside during start-up must still
    // end through the orderly shutdown.
    QuitSignals::install();
    const bool reportStartup = qEnvironmentVariableIsSet("MORVICK_REPORT_STARTUP");
    if (reportStartup)
        ShellTestHooks::reportStep(QStringLiteral("main"));

    // On X11 Qt hands each frame to the server in shared memory and, before
    // drawing the next one over the same place, waits for the server to have
    // read it: a round trip per frame, where the magnified tiles redraw the
    // same place sixty times a second. Their small updates are cheaper sent
    // over the connection. The user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    answerWithoutADisplayIfNeeded(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvick"));
    QApplication::setApplicationVersion(QStringLiteral(MORVICK_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("morvick.app"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Animation frames in step with the fastest screen: a dock on any of
    // them draws no frame its display never shows.
    setDisplayRefreshRate([] {
        double rate = 0;
        for (const QScreen* screen : QGuiApplication::screens())
            rate = std::max(rate, screen->refreshRate());
        return rate;
    });
    if (qEnvironmentVariableIsSet("MORVICK_REPORT_EVENT_COUNTS"))
        ShellTestHooks::countEventLoop();
    if (reportStartup) {
        ShellTestHooks::reportFirstDockFrame();
        ShellTestHooks::reportStep(QStringLiteral("application"));
    }

    // A second start hands over to the running program (which reopens) and
    // ends, before it touches the state the running one owns.
    SingleInstance instance(SingleInstance::defaultPath());
    {
        if (!CommandLine::answersAlone(QCoreApplication::arguments())) {
            if (instance.handOver()) {
                qCInfo(lcApp) << "Morvick is already running; it was asked to reopen";
                return 0;
            }
            if (!instance.listen())
                qCWarning(lcApp) << "later starts of Morvick will not reach this one: each will run on its own";
        }
    }

    if (reportStartup)
        ShellTestHooks::reportStep(QStringLiteral("platform"));
    // The desktop's own applications, unless the simulated ones are asked for.
    DesktopPlatform platform(QString(), app.arguments().mid(1).contains(QStringLiteral("--simulated-desktop"))
                                            ? DesktopPlatform::Applications::Simulated
                                            : DesktopPlatform::Applications::Desktop);
    if (reportStartup)
        ShellTestHooks::reportStep(QStringLiteral("delegate"));
    if (platform.worldError())
        qCWarning(lcApp) << "simulated desktop:" << platform.worldError()->message;
    // A stop the main thread cannot take (it is stuck) still keeps the
    // settings written so far; nothing of it runs once the platform goes.
    QuitSignals::setWatchdog(quitGraceSeconds, [&platform] { (void)platform.defaults().synchronizeAll(); });
    const struct Disarm {
        ~Disarm() { QuitSignals::disarm(); }
    } disarmBeforeThePlatformGoes;

    AppDelegate::Options options;
    options.arguments = app.arguments();
    options.startServicesAfterFirstFrame = true;
    options.terminateNow = [] { QCoreApplication::exit(0); };
    // The update feed and its signing key are this build's own information.
    options.updates = {QStringLiteral(MORVICK_UPDATE_FEED_URL), QStringLiteral(MORVICK_UPDATE_PUBLIC_KEY)};
    // Drags anywhere on the desktop, heard from the input devices rather than
    // asked of the server on every look; the pointer query where they cannot be had.
    const std::unique_ptr<X11PointerDragMonitor> drags =
        platform.clientWindows() ? X11PointerDragMonitor::open() : nullptr;
    if (X11PointerDragMonitor* monitor = drags.get())
        options.leftButtonDown = [monitor] { return monitor->leftButtonDown(); };
    else if (X11ClientWindows* clientWindows = platform.clientWindows())
        options.leftButtonDown = [clientWindows] { return clientWindows->leftButtonDown(); };
    if (reportStartup)
        options.trace = ShellTestHooks::reportStep;
    AppDelegate delegate(platform, std::move(options));
    // The help texts in the interface language the user chose.
    delegate.localization();
    CommandLine commandLine;
    commandLine.read(app.arguments());

    if (const std::optional<int> status = delegate.applicationDidFinishLaunching()) {
        QuitSignals::restoreDefault();
        return *status;
    }
    QuitSignals::deliverTo(&delegate, [&delegate] { delegate.applicationShouldTerminate(); });
    if (drags)
        QObject::connect(drags.get(), &X11PointerDragMonitor::leftDragChanged, &delegate.store().windowSpace(),
                         &WindowReservationService::pointerEvent);

    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    if (commandLine.parser.isSet(commandLine.showCard))
        ShellTestHooks::showApplicationCard(delegate, commandLine.parser.value(commandLine.showCard));
    if (qEnvironmentVariableIsSet("MORVICK_TEST_STDIN_COMMANDS"))
        ShellTestHooks::runStdinCommands(delegate);
    // A screenshot asked for and not saved fails the run, so scripts see it.
    bool screenshotFailed = false;
    if (commandLine.parser.isSet(commandLine.quitAfter)) {
        const double seconds = commandLine.parser.value(commandLine.quitAfter).toDouble();
        const QString shot = commandLine.parser.value(commandLine.screenshot);
        QTimer::singleShot(int(std::max(0.0, seconds) * 1000), &delegate, [&delegate, &screenshotFailed, shot] {
            if (!shot.isEmpty())
                screenshotFailed = !saveScreenshot(shot);
            delegate.applicationShouldTerminate();
        });
    }

    const int status = app.exec();
    delegate.applicationWillTerminate();
    platform.defaults().synchronizeAll();
    return status != 0 ? status : (screenshotFailed ? 1 : 0);
}
