#include "dock/model/DockStore.h"
#include "dock/model/UserDefaultsDockPersistence.h"
#include "system/session/DesktopActivityGate.h"
#include "system/session/DesktopSessionMonitor.h"
#include "system/session/DesktopSessionState.h"
#include "dock/window/DockWindowController.h"
#include "dock/window/PointerLocation.h"
#include "dock/window/ui/DockWindowControllerFactory.h"
#include "foundation/Logging.h"
#include "system/windows/WindowObserverHub.h"
#include "platform/DesktopPlatform.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "system/workspace/DockNotificationService.h"
#include "system/workspace/SystemWorkspaceService.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace morvick;

namespace {

constexpr auto bundleIdentifier = "app.morvick.Morvick";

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

// SIGTERM and SIGINT reach the event loop through a socket pair, so a stop
// from outside quits through the same orderly shutdown as a user's Quit.
int signalSockets[2] = {-1, -1};

void forwardSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

void installQuitSignals(QObject* context, std::function<void()> quit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [quit = std::move(quit)] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalSockets[1], &byte, 1);
        quit();
    });
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvick"));
    QApplication::setApplicationVersion(QStringLiteral(MORVICK_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("morvick.app"));
    // The dock lives without windows of its own in the task list; closing the
    // last card must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    DesktopPlatform platform;
    if (platform.worldError())
        qCWarning(lcApp) << "simulated desktop:" << platform.worldError()->message;

    // Diagnostic modes print one JSON document and never show a dock.
    if (DockNotificationService::wantsDiagnostic(app.arguments()))
        return runBadgeDiagnosis(app.arguments(), platform);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the screen to <file> before quitting."),
                                        QStringLiteral("file"));
    QCommandLineOption quitAfterOption(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit cleanly after <seconds>."), QStringLiteral("seconds"));
    parser.addOption(screenshotOption);
    parser.addOption(quitAfterOption);
    parser.process(app);

    DesktopActivityGate& gate = DesktopActivityGate::shared();
    gate.primeFromSession(platform.sessionState());

    SimDesktop& desktop = platform.desktop();
    SystemWorkspaceService workspace(SystemWorkspaceService::Dependencies{
        platform.workspace(), platform.bundles(), platform.images(), platform.windowList(), platform.accessibility(),
        platform.scheduler(), gate, QString::fromLatin1(bundleIdentifier), int(::getpid()),
        {desktop.applicationsFolder(), desktop.homeFolder() + QStringLiteral("/Applications")}});
    UserDefaultsDockPersistence persistence(platform.defaults().standard(), platform.files(),
                                            QString::fromLatin1(bundleIdentifier));

    auto store = std::make_unique<DockStore>(DockStore::Dependencies{
        workspace, persistence, platform.workspace(), platform.systemEvents(), platform.scheduler(), gate,
        platform.files(), platform.trash(), platform.images(), platform.sounds(), platform.defaults(), platform.accessibility(),
        platform.keyEvents(), platform.scriptHost(), platform.automationConsent(), platform.windowServer(),
        desktop.rootFolder()});

    QtPointerLocation pointer(platform.screens());
    std::unique_ptr<DockWindowController> dock;
    DesktopSessionMonitor session(platform.workspace(), platform.distributedNotifications(),
                                  [&platform] { return DesktopSessionState::current(platform.sessionState()); },
                                  gate);
    session.start([&](bool inactive) {
        store->setSuspended(inactive);
        if (dock)
            dock->setSuspended(inactive);
    });
    store->start();
    dock = makeDockWindowController(platform, *store, gate, pointer, [] {});
    dock->showDocks();

    // Quitting waits for the store's asynchronous shutdown step, once.
    bool terminating = false;
    auto terminate = [&] {
        if (terminating)
            return;
        terminating = true;
        store->prepareForTermination([&app] { app.quit(); });
    };

    installQuitSignals(&app, terminate);

    if (parser.isSet(quitAfterOption)) {
        const double seconds = parser.value(quitAfterOption).toDouble();
        const QString shot = parser.value(screenshotOption);
        QTimer::singleShot(int(std::max(0.0, seconds) * 1000), &app, [&, shot] {
            if (!shot.isEmpty())
                saveScreenshot(shot);
            terminate();
        });
    }

    const int status = app.exec();
    session.stop();
    dock.reset();
    store->stop();
    platform.defaults().synchronizeAll();
    return status;
}
