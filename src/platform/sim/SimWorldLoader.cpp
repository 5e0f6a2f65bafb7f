/*
 * Turns a JSON description of a world into state on a simulated desktop. The text first becomes a
 * World of plain structs, which readWorld() and its helpers fill and check, stopping at the first
 * error; only then does load() touch the desktop, so a rejected description changes nothing there.
 * load() keeps a fixed order: settings, installed applications, launches with their windows and
 * sessions, home files, this program's own process and last the front application. loadFile()
 * feeds it from disk, while defaultApplication() uses only the reading half.
 */
#include "platform/sim/SimWorldLoader.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace morvick {

namespace {

// Only the bounds are required in the description; the other members have a default.
struct WorldWindow {
    QString title;
    QRectF bounds;
    int layer = 0;
    bool minimized = false;
};

// What to install, and how to start it. `hidden`, `windows` and `sessions` are filled only from
// the object form of "running", so they keep their defaults for an application that does not run.
struct WorldApplication {
    SimInstalledApplication installed;
    bool thisProgram = false; // runs as this very process
    bool running = false;
    bool hidden = false;
    QList<WorldWindow> windows;
    // Shells below the application, each with the command in front (or none).
    QList<QStringList> sessions;
};

// A file of the user's home on the simulated desktop ("{home}" in its text
// stands for the home folder); an empty text with `folder` makes a folder.
struct WorldFile {
    QString path;
    QByteArray text;
    // Decides by itself: when it is set, load() makes a folder and does not look at the text.
    bool folder = false;
};

// The optional members tell a missing section from a given one: where one is unset, load() leaves
// the desktop's own setting alone. Missing lists are simply empty.
struct World {
    QList<ScreenInfo> screens;
    QList<WorldApplication> applications;
    QString frontmost;
    std::optional<AppearanceSettings> appearance;
    std::optional<NetworkPathStatus> network;
    std::optional<SimPermissions> permissions;
    std::optional<DockArea> dockArea;
    QList<WorldFile> homeFiles;
};

// Errors in the content of a description carry code 1; loadFile() uses 2 for a file that cannot be
// read.
std::unexpected<Error> invalid(const QString& message)
{
    return fail(QString::fromLatin1(SimWorldLoader::errorDomain), 1, message);
}

// Reads x, y, width and height, so [0, 25, 1440, 875] gives a rectangle from y 25 down to 900.
// `what` names the rectangle in the error message. A size of zero passes, and so do negative
// positions.
Result<QRectF> readRect(const QJsonValue& value, const QString& what)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 4)
        return invalid(QStringLiteral("%1 must be an array of four numbers.").arg(what));
    double parts[4];
    for (int i = 0; i < 4; ++i) {
        if (!array[i].isDouble())
            return invalid(QStringLiteral("%1 must be an array of four numbers.").arg(what));
        parts[i] = array[i].toDouble();
    }
    if (parts[2] < 0 || parts[3] < 0)
        return invalid(QStringLiteral("%1 has a negative size.").arg(what));
    return QRectF(parts[0], parts[1], parts[2], parts[3]);
}

Result<ScreenInfo> readScreen(const QJsonObject& object, int index)
{
    const QString what = QStringLiteral("Screen %1").arg(index + 1);
    ScreenInfo screen;
    screen.displayNumber = quint32(object.value(QStringLiteral("displayNumber")).toInteger(0));
    screen.uuid = object.value(QStringLiteral("uuid")).toString();
    screen.name = object.value(QStringLiteral("name")).toString();
    auto frame = readRect(object.value(QStringLiteral("frame")), what + QStringLiteral(" frame"));
    if (!frame)
        return fail(frame.error());
    screen.frame = *frame;
    // The whole frame counts as visible unless the description gives a visible frame of its own.
    screen.visibleFrame = *frame;
    if (object.contains(QStringLiteral("visibleFrame"))) {
        auto visible = readRect(object.value(QStringLiteral("visibleFrame")), what + QStringLiteral(" visible frame"));
        if (!visible)
            return fail(visible.error());
        screen.visibleFrame = *visible;
    }
    // A missing scale, or one that is not a number, becomes 1; a given 0 or negative number is an
    // error.
    screen.backingScaleFactor = object.value(QStringLiteral("scale")).toDouble(1.0);
    if (screen.backingScaleFactor <= 0)
        return invalid(what + QStringLiteral(" has a scale that is not positive."));
    return screen;
}

Result<WorldApplication> readApplication(const QJsonObject& object, int index)
{
    WorldApplication application;
    SimInstalledApplication& installed = application.installed;
    installed.bundleIdentifier = object.value(QStringLiteral("bundleIdentifier")).toString();
    installed.name = object.value(QStringLiteral("name")).toString();
    // load() launches, attaches and activates applications by their identifier, so it must not be
    // empty.
    if (installed.bundleIdentifier.isEmpty() || installed.name.isEmpty())
        return invalid(QStringLiteral("Application %1 needs a bundle identifier and a name.").arg(index + 1));
    // The name becomes a folder name: keep it inside the applications folder.
    if (installed.name.contains(QLatin1Char('/')) || installed.name.startsWith(QLatin1Char('.')))
        return invalid(QStringLiteral("Application %1 has a name that is not a file name.").arg(index + 1));
    const QString path = object.value(QStringLiteral("path")).toString();
    // An empty path is accepted. The test for ".." looks at whole components: Tools/../X is
    // refused, Tools/A..B passes.
    if (path.startsWith(QLatin1Char('/')) || path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return invalid(QStringLiteral("Application %1 has a path outside the simulated system.").arg(index + 1));
    installed.path = path;
    installed.version = object.value(QStringLiteral("version")).toString(installed.version);
    installed.agent = object.value(QStringLiteral("agent")).toBool();
    installed.backgroundOnly = object.value(QStringLiteral("backgroundOnly")).toBool();
    if (object.contains(QStringLiteral("color"))) {
        // A missing colour keeps the default; a given one must be in a form QColor reads, such as
        // #4a90e2 or steelblue.
        const QColor color = QColor::fromString(object.value(QStringLiteral("color")).toString());
        if (!color.isValid())
            return invalid(QStringLiteral("Application %1 has an unknown colour.").arg(index + 1));
        installed.iconColor = color;
    }
    for (const QJsonValue& scheme : object.value(QStringLiteral("urlSchemes")).toArray())
        installed.urlSchemes.append(scheme.toString());
    for (const QJsonValue& type : object.value(QStringLiteral("contentTypes")).toArray())
        installed.contentTypes.append(type.toString());
    installed.badge = object.value(QStringLiteral("badge")).toString();

    application.thisProgram = object.value(QStringLiteral("thisProgram")).toBool();
    const QJsonValue running = object.value(QStringLiteral("running"));
    // There are two forms: true or false, or an object with details, which means running even when
    // it is empty. A missing entry means not running; anything else, null included, is an error.
    if (running.isBool()) {
        application.running = running.toBool();
    } else if (running.isObject()) {
        application.running = true;
        const QJsonObject state = running.toObject();
        application.hidden = state.value(QStringLiteral("hidden")).toBool();
        const QJsonArray windows = state.value(QStringLiteral("windows")).toArray();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QJsonObject windowObject = windows[i].toObject();
            WorldWindow window;
            window.title = windowObject.value(QStringLiteral("title")).toString();
            auto bounds = readRect(windowObject.value(QStringLiteral("bounds")),
                                   QStringLiteral("Window %1 of %2").arg(i + 1).arg(installed.name));
            if (!bounds)
                return fail(bounds.error());
            window.bounds = *bounds;
            window.layer = windowObject.value(QStringLiteral("layer")).toInt(0);
            window.minimized = windowObject.value(QStringLiteral("minimized")).toBool();
            application.windows.append(window);
        }
        for (const QJsonValue& session : state.value(QStringLiteral("sessions")).toArray()) {
            QStringList commands;
            for (const QJsonValue& command : session.toArray())
                commands.append(command.toString());
            // toString() turns an entry that is not a string into an empty one, so ["zsh", 5] is
            // refused just like ["zsh", ""].
            if (commands.isEmpty() || commands.contains(QString()))
                return invalid(QStringLiteral("A terminal session of %1 needs a shell and no empty commands.").arg(installed.name));
            application.sessions.append(commands);
        }
    } else if (!running.isUndefined()) {
        return invalid(QStringLiteral("Application %1 has a running state that is neither true/false nor an object.").arg(index + 1));
    }
    // load() ties this program to the current process, so launching it as well would give it a
    // second one. An explicit "running": false is allowed.
    if (application.thisProgram && application.running)
        return invalid(
            QStringLiteral("Application %1 is this program, which runs by itself.").arg(index + 1));
    return application;
}

Result<World> readWorld(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return invalid(QStringLiteral("The world description is not valid JSON: %1.").arg(parseError.errorString()));
    if (!document.isObject())
        return invalid(QStringLiteral("The world description must be a JSON object."));
    const QJsonObject root = document.object();

    World world;
    // The lists of screens, applications and home files may all be missing and then read as empty,
    // so {} is a valid world.
    const QJsonArray screens = root.value(QStringLiteral("screens")).toArray();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        auto screen = readScreen(screens[i].toObject(), int(i));
        if (!screen)
            return fail(screen.error());
        world.screens.append(*screen);
    }
    const QJsonArray applications = root.value(QStringLiteral("applications")).toArray();
    int programs = 0;
    for (qsizetype i = 0; i < applications.size(); ++i) {
        auto application = readApplication(applications[i].toObject(), int(i));
        if (!application)
            return fail(application.error());
        // The flag adds 0 or 1. More than one such application is refused below, as both would
        // claim the same process.
        programs += application->thisProgram;
        world.applications.append(*application);
    }
    if (programs > 1)
        return invalid(QStringLiteral("Only one application can be this program."));
    world.frontmost = root.value(QStringLiteral("frontmost")).toString();
    for (const QJsonValue& value : root.value(QStringLiteral("homeFiles")).toArray()) {
        const QJsonObject object = value.toObject();
        WorldFile file;
        file.path = object.value(QStringLiteral("path")).toString();
        file.folder = object.value(QStringLiteral("folder")).toBool();
        file.text = object.value(QStringLiteral("text")).toString().toUtf8();
        // Inside the simulated home, always.
        if (file.path.isEmpty() || file.path.startsWith(QLatin1Char('/'))
            || file.path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return invalid(QStringLiteral("A home file has a path outside the simulated home: %1.").arg(file.path));
        world.homeFiles.append(file);
    }

    if (root.contains(QStringLiteral("appearance"))) {
        const QJsonObject object = root.value(QStringLiteral("appearance")).toObject();
        AppearanceSettings appearance;
        appearance.dark = object.value(QStringLiteral("dark")).toBool();
        // Absent or null: the user set no accent.
        if (const QJsonValue accent = object.value(QStringLiteral("accentColor")); !accent.isUndefined() && !accent.isNull()) {
            // toInt() gives -2 for anything that is not a whole number, so 2.5 falls out of the
            // range just as 7 does, while -1 and 6 still pass.
            const int value = accent.toInt(-2);
            if (!accent.isDouble() || value < -1 || value > 6)
                return invalid(QStringLiteral("The accent colour must lie between -1 and 6."));
            appearance.accentColor = value;
        }
        appearance.reduceTransparency = object.value(QStringLiteral("reduceTransparency")).toBool();
        appearance.reduceMotion = object.value(QStringLiteral("reduceMotion")).toBool();
        world.appearance = appearance;
    }
    if (root.contains(QStringLiteral("network"))) {
        const QJsonObject object = root.value(QStringLiteral("network")).toObject();
        NetworkPathStatus network;
        // A network section without a status counts as satisfied; an unknown word is an error.
        const QString status = object.value(QStringLiteral("status")).toString(QStringLiteral("satisfied"));
        if (status == QLatin1String("satisfied"))
            network.status = NetworkPathStatus::Status::Satisfied;
        else if (status == QLatin1String("unsatisfied"))
            network.status = NetworkPathStatus::Status::Unsatisfied;
        else if (status == QLatin1String("requiresConnection"))
            network.status = NetworkPathStatus::Status::RequiresConnection;
        else
            return invalid(QStringLiteral("Unknown network status “%1”.").arg(status));
        network.isExpensive = object.value(QStringLiteral("expensive")).toBool();
        network.isConstrained = object.value(QStringLiteral("constrained")).toBool();
        for (const QJsonValue& name : object.value(QStringLiteral("interfaces")).toArray())
            network.interfaces << name.toString();
        world.network = network;
    }
    if (root.contains(QStringLiteral("permissions"))) {
        const QJsonObject object = root.value(QStringLiteral("permissions")).toObject();
        SimPermissions permissions;
        // Inside a given section, a permission that is left out is granted; it takes an explicit
        // false to withdraw it.
        permissions.accessibilityTrusted = object.value(QStringLiteral("accessibility")).toBool(true);
        permissions.screenCaptureAllowed = object.value(QStringLiteral("screenCapture")).toBool(true);
        world.permissions = permissions;
    }
    if (root.contains(QStringLiteral("dockArea"))) {
        const QJsonObject object = root.value(QStringLiteral("dockArea")).toObject();
        auto rect = readRect(object.value(QStringLiteral("rect")), QStringLiteral("The Dock area"));
        if (!rect)
            return fail(rect.error());
        // Only the rectangle is required: the reason falls back to 0 and the orientation to 2.
        world.dockArea = DockArea{*rect, object.value(QStringLiteral("reason")).toInt(0),
                                  object.value(QStringLiteral("orientation")).toInt(2)};
    }
    return world;
}

} // namespace

Status SimWorldLoader::load(SimDesktop& desktop, const QByteArray& json)
{
    auto world = readWorld(json);
    if (!world)
        return fail(world.error());

    for (const ScreenInfo& screen : world->screens)
        desktop.addScreen(screen);
    if (world->appearance)
        desktop.setAppearance(*world->appearance);
    if (world->network)
        desktop.setNetworkPath(*world->network);
    if (world->permissions)
        desktop.permissions() = *world->permissions;
    if (world->dockArea)
        desktop.dockServer().area = *world->dockArea;
    // Installed in a pass of their own before the first launch, since launch() is given just an
    // identifier and not the application.
    for (const WorldApplication& application : world->applications)
        desktop.addApplication(application.installed);
    QList<ProcessRecord> processes;
    // The number is raised before use, so the first shell gets 70001. The counter runs on across
    // all applications, so no two session processes share a number.
    int nextProcess = 70000;
    for (const WorldApplication& application : world->applications) {
        if (!application.running)
            continue;
        // Launched neither activated nor hidden, so the order of the list does not settle which
        // application comes to the front; that is done at the end.
        const int pid = desktop.launch(application.installed.bundleIdentifier, SimLaunchOptions{false, false});
        for (const WorldWindow& window : application.windows) {
            SimWindow simWindow;
            simWindow.title = window.title;
            simWindow.bounds = window.bounds;
            simWindow.layer = window.layer;
            simWindow.minimized = window.minimized;
            desktop.addWindow(pid, simWindow);
        }
        if (application.hidden)
            desktop.hide(pid);
        // Each session: a login shell in its own group, the command in front
        // of its terminal in another.
        for (const QStringList& session : application.sessions) {
            const int shell = ++nextProcess;
            // Take [zsh, vim, less] as the first session: shell is 70001 and front 70002. zsh has
            // group 70001; vim and less get 70002 and 70003, are both children of the shell and
            // share group 70002. The next session then starts at 70004. With a shell alone, front
            // is the shell itself, 70001.
            const int front = session.size() > 1 ? shell + 1 : shell;
            processes.append(ProcessRecord{shell, pid, shell, front, session.first()});
            for (qsizetype i = 1; i < session.size(); ++i)
                processes.append(ProcessRecord{++nextProcess, shell, front, front, session[i]});
        }
    }
    // Set once, with the sessions of all applications together; a world without sessions leaves
    // the desktop's processes untouched.
    if (!processes.isEmpty())
        desktop.processes().setProcesses(processes);
    // Files the dock reads from the home (editors' records and projects); a
    // file already there is left as it is.
    const QDir home(desktop.homeFolder());
    for (const WorldFile& file : world->homeFiles) {
        const QString path = home.filePath(file.path);
        if (file.folder) {
            QDir().mkpath(path);
            continue;
        }
        if (QFileInfo::exists(path))
            continue;
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        // The text is copied because `file` is const and replace() works in place. The home folder
        // goes in percent-encoded, as a path inside a URL: /tmp/my home becomes /tmp/my%20home.
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(file.text).replace(
                "{home}", QUrl::fromLocalFile(desktop.homeFolder()).path(QUrl::FullyEncoded).toUtf8()));
    }
    for (const WorldApplication& application : world->applications) {
        // This program is not launched but tied to the pid of the real process. That comes before
        // the activation below, so it can be named as the front application too.
        if (application.thisProgram)
            desktop.attachOwnProcess(
                application.installed.bundleIdentifier, int(QCoreApplication::applicationPid()));
    }
    if (!world->frontmost.isEmpty()) {
        // An identifier that belongs to no running application is passed over, and the load still
        // succeeds.
        if (const SimRunningApplication* front = desktop.applicationByBundleId(world->frontmost))
            desktop.activate(front->info.pid);
    }
    return {};
}

std::optional<SimInstalledApplication> SimWorldLoader::defaultApplication(const QString& bundleIdentifier)
{
    // Reads and checks the whole built-in description afresh on each call, so an error anywhere in
    // it gives nullopt just as an unknown identifier does. The first match is returned as a copy,
    // since `world` ends with this function.
    QFile file(QString::fromLatin1(defaultWorldResource));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto world = readWorld(file.readAll());
    if (!world)
        return std::nullopt;
    for (const WorldApplication& application : world->applications) {
        if (application.installed.bundleIdentifier == bundleIdentifier)
            return application.installed;
    }
    return std::nullopt;
}

Status SimWorldLoader::loadFile(SimDesktop& desktop, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QString::fromLatin1(errorDomain), 2,
                    QStringLiteral("The world description %1 cannot be read: %2.").arg(path, file.errorString()));
    return load(desktop, file.readAll());
}

} // namespace morvick
