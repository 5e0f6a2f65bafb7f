/*
 * Models a desktop in memory: installed applications, running processes, a front-to-back window
 * list, screens, appearance, session and power state. An installed application is also written out
 * as a bundle folder, and launch() turns it into an entry in m_running, which the focus, hide and
 * quit code then works on. Focus changes go through setActive(), so at most one application is
 * active. State is changed before the matching signal goes out, and observers may call back in and
 * change the world; code that goes on after a signal must therefore look entries up again or work
 * from copies. A process id of 0 stands for none.
 */
#include "platform/sim/SimDesktop.h"

#include "foundation/Clock.h"
#include "platform/PropertyList.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimApplicationIcons.h"
#include "platform/sim/SimProcessWorld.h"
#include "platform/sim/SimScriptWorld.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace morvick {

namespace {

Q_LOGGING_CATEGORY(lcSimDesktop, "morvick.sim.desktop")

QByteArray infoPlist(const SimInstalledApplication& application)
{
    // writeBundle() compares these bytes with the Info.plist on disk, so a change to a value
    // written here leads to the bundle being written again.
    PlistDictionary info;
    info.insert(QStringLiteral("CFBundleIdentifier"), application.bundleIdentifier);
    info.insert(QStringLiteral("CFBundleName"), application.name);
    info.insert(QStringLiteral("CFBundleDisplayName"), application.name);
    info.insert(QStringLiteral("CFBundleExecutable"), application.executableName());
    info.insert(QStringLiteral("CFBundlePackageType"), "APPL");
    info.insert(QStringLiteral("CFBundleShortVersionString"), application.version);
    info.insert(QStringLiteral("CFBundleVersion"), application.version);
    info.insert(QStringLiteral("CFBundleIconFile"), "AppIcon");
    // Both flags may be set, and then both keys are written; activationPolicy() lets
    // backgroundOnly win in that case.
    if (application.agent)
        info.insert(QStringLiteral("LSUIElement"), true);
    if (application.backgroundOnly)
        info.insert(QStringLiteral("LSBackgroundOnly"), true);
    // One URL type entry carries the whole list of schemes. Without schemes the key is left out
    // rather than written empty.
    if (!application.urlSchemes.isEmpty()) {
        PlistDictionary type;
        type.insert(QStringLiteral("CFBundleURLName"), application.bundleIdentifier);
        type.insert(QStringLiteral("CFBundleURLSchemes"), PlistValue(application.urlSchemes));
        info.insert(QStringLiteral("CFBundleURLTypes"), PlistArray{PlistValue(type)});
    }
    // A failed serialization gives empty bytes, not an error the caller could see.
    return serializePropertyList(PlistValue(info), PlistFormat::Xml).value_or(QByteArray());
}

// A rounded square in the application's colour with its initial: enough for a
// tile to be told apart at a glance.
QImage iconImage(const SimInstalledApplication& application)
{
    constexpr int side = 256;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialized pixels, so the area outside the rounded square must be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The square leaves a 20 pixel margin: it runs from 20 to 236 and is 216 wide. The gradient
    // below spans the same 20 to 236, from the lighter shade at the top to the plain colour at the
    // bottom.
    shape.addRoundedRect(QRectF(20, 20, side - 40, side - 40), 48, 48);
    QLinearGradient fill(0, 20, 0, side - 20);
    fill.setColorAt(0, application.iconColor.lighter(125));
    fill.setColorAt(1, application.iconColor);
    painter.fillPath(shape, fill);
    // Text needs the font database, which only exists inside a GUI application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !application.name.isEmpty()) {
        QFont font;
        font.setPixelSize(120);
        font.setBold(true);
        painter.setFont(font);
        // Pale tiles get a dark letter, others a white one. The default colour (0x4a, 0x90, 0xe2)
        // has lightness (226 + 74) / 2 = 150, which is not above 170, so its letter is white.
        painter.setPen(application.iconColor.lightness() > 170 ? QColor(40, 40, 40) : QColor(Qt::white));
        painter.drawText(QRectF(20, 20, side - 40, side - 40), Qt::AlignCenter, application.name.left(1).toUpper());
    }
    painter.end();
    return image;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a reader sees either the
// old content or the complete new one. The result of write() need not be checked here: after a
// failed write, commit() discards the file and returns false.
bool writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

// The root is stored cleaned, without a trailing slash, because the folder methods append "/..."
// to it directly. The two callbacks set here read the desktop's state when they are called, so
// later changes to permissions or applications count without setting them again.
SimDesktop::SimDesktop(QString rootFolder, const Clock& clock, QObject* parent)
    : QObject(parent), m_root(QDir::cleanPath(rootFolder)), m_clock(clock)
{
    m_accessibility = std::make_unique<SimAccessibilityWorld>(m_faults);
    m_accessibility->setTrustSource([this] { return m_permissions.accessibilityTrusted; });
    m_scripting = std::make_unique<SimScriptWorld>(m_faults);
    m_processes = std::make_unique<SimProcessWorld>();
    // Scripts reach the desktop's applications: installed ones exist, running
    // ones answer.
    m_scripting->setLookup([this](const QString& bundleIdentifier,
                                  const QString& name) -> std::optional<SimScriptWorld::ApplicationState> {
        // An identifier takes precedence: if one is given but not installed, the name is not
        // tried. A name matches without regard to case, and the first match in installation order
        // wins.
        const SimInstalledApplication* installed = nullptr;
        if (!bundleIdentifier.isEmpty()) {
            installed = installedApplication(bundleIdentifier);
        } else {
            for (const SimInstalledApplication& application : std::as_const(m_installed))
                if (application.name.compare(name, Qt::CaseInsensitive) == 0) {
                    installed = &application;
                    break;
                }
        }
        if (!installed)
            return std::nullopt;
        return SimScriptWorld::ApplicationState{installed->bundleIdentifier, installed->name,
                                                applicationByBundleId(installed->bundleIdentifier) != nullptr};
    });
    // Without a root the world lives in memory only and touches no disk.
    if (m_root.isEmpty())
        return;
    QDir().mkpath(applicationsFolder());
    QDir().mkpath(trashFolder());
}

// Defined here because the header only forward-declares the worlds held by unique_ptr, and
// deleting them needs their complete types.
SimDesktop::~SimDesktop() = default;

QString SimDesktop::applicationsFolder() const { return m_root + QStringLiteral("/Applications"); }
QString SimDesktop::homeFolder() const { return m_root + QStringLiteral("/home"); }
QString SimDesktop::trashFolder() const { return homeFolder() + QStringLiteral("/.Trash"); }

// --- Installed applications ---

const SimInstalledApplication& SimDesktop::addApplication(SimInstalledApplication application)
{
    // With root "/tmp/w" and name "Mail", an empty path becomes "/tmp/w/Applications/Mail.app",
    // and the relative path "Extra/Mail.app" becomes "/tmp/w/Extra/Mail.app".
    if (application.path.isEmpty())
        application.path = applicationsFolder() + QLatin1Char('/') + application.name + QStringLiteral(".app");
    else if (QDir::isRelativePath(application.path))
        application.path = m_root + QLatin1Char('/') + application.path;
    // installedApplicationAt() compares cleaned paths for equality, so the stored path must be in
    // the same form.
    application.path = QDir::cleanPath(application.path);
    writeBundle(application);
    // A badge given in the world shows on the system Dock's tile from the start.
    if (!application.badge.isEmpty())
        setDockTileBadge(application.bundleIdentifier, application.badge);

    // An identifier already installed is replaced in place, so its position and the index stay as
    // they are. The returned reference points into m_installed and must not be kept across later
    // additions or removals.
    if (auto it = m_installedIndex.constFind(application.bundleIdentifier); it != m_installedIndex.cend()) {
        SimInstalledApplication& existing = m_installed[*it];
        existing = std::move(application);
        return existing;
    }
    // The index entry comes first: size() is still the position the new item will get, and the
    // identifier is gone from the local variable once it has been moved into the list.
    m_installedIndex.insert(application.bundleIdentifier, m_installed.size());
    m_installed.append(std::move(application));
    return m_installed.last();
}

// Brings the bundle folder in line with the application, doing nothing more if plist and icon are
// already current. Failures are logged and not reported to addApplication(), which installs the
// application in memory regardless.
void SimDesktop::writeBundle(const SimInstalledApplication& application)
{
    const QString contents = application.path + QStringLiteral("/Contents");
    // mkpath also succeeds for folders that already exist. The MacOS folder is created but no
    // executable is written into it.
    if (!QDir().mkpath(contents + QStringLiteral("/Resources")) || !QDir().mkpath(contents + QStringLiteral("/MacOS"))) {
        qCWarning(lcSimDesktop) << "Cannot create the bundle folder" << application.path;
        return;
    }
    const QByteArray plist = infoPlist(application);
    // A theme's icon is linked in as AppIcon.svg or AppIcon.png; without one
    // the bundle gets a drawn AppIcon.png.
    const std::optional<QString> themeIcon = simApplicationIconPath(application.bundleIdentifier, application.name);
    const QString resources = contents + QStringLiteral("/Resources/");
    const QString iconFile =
        themeIcon ? resources + QStringLiteral("AppIcon.") + QFileInfo(*themeIcon).suffix() : application.iconPath();
    QFile current(application.infoPlistPath());
    // A world loaded at every start finds its bundles already written.
    const bool iconCurrent = themeIcon ? QFileInfo(iconFile).symLinkTarget() == *themeIcon
                                       : QFileInfo(iconFile).isFile() && !QFileInfo(iconFile).isSymLink();
    // A theme icon counts as current if the link points at the same file, a drawn one if it is a
    // plain file rather than a link; its pixels are not compared. A missing icon thus causes a
    // rewrite even when the plist matches.
    const bool unchanged = current.open(QIODevice::ReadOnly) && current.readAll() == plist && iconCurrent;
    if (unchanged)
        return;
    if (!writeAtomically(application.infoPlistPath(), plist))
        qCWarning(lcSimDesktop) << "Cannot write" << application.infoPlistPath();
    // Both names go, since the icon may change between a theme's svg, a theme's png and a drawn
    // png. QFile::link does not replace an existing file, and QSaveFile follows links, so a
    // leftover AppIcon.png link would send the drawn image into the theme's own file.
    for (const char* stale : {"AppIcon.png", "AppIcon.svg"})
        QFile::remove(resources + QLatin1String(stale));
    if (themeIcon) {
        if (!QFile::link(*themeIcon, iconFile))
            qCWarning(lcSimDesktop) << "Cannot link" << iconFile;
        return;
    }
    QByteArray png;
    {
        // The scope closes the buffer before png is written to disk below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Light compression: flat colours still pack small, and worlds build fast.
        iconImage(application).save(&buffer, "PNG", 80);
    }
    if (!writeAtomically(application.iconPath(), png))
        qCWarning(lcSimDesktop) << "Cannot write" << application.iconPath();
}

// Takes the application out of m_installed and its index. Running instances are not ended; they
// stay in m_running.
void SimDesktop::removeApplication(const QString& bundleIdentifier)
{
    const auto it = m_installedIndex.constFind(bundleIdentifier);
    if (it == m_installedIndex.cend())
        return;
    // Copied out of the hash because the loop at the end still needs it after the entry has been
    // erased.
    const qsizetype index = *it;
    // Only ever delete inside our own world.
    if (m_installed[index].path.startsWith(m_root + QLatin1Char('/')))
        QDir(m_installed[index].path).removeRecursively();
    // Entries behind the removed one move down by one, so their index values must follow. Removing
    // B from A, B, C (0, 1, 2) leaves C at 1, and the loop starting at 1 corrects just that entry.
    m_installed.removeAt(index);
    m_installedIndex.erase(it);
    for (qsizetype i = index; i < m_installed.size(); ++i)
        m_installedIndex[m_installed[i].bundleIdentifier] = i;
}

// The pointer leads into m_installed, so use it before applications are added or removed.
const SimInstalledApplication* SimDesktop::installedApplication(const QString& bundleIdentifier) const
{
    const auto it = m_installedIndex.constFind(bundleIdentifier);
    return it == m_installedIndex.cend() ? nullptr : &m_installed[*it];
}

const SimInstalledApplication* SimDesktop::installedApplicationAt(const QString& path) const
{
    // Cleaning lets variants such as a trailing slash or a ".." step match the stored path. The
    // comparison itself is exact, including case.
    const QString clean = QDir::cleanPath(path);
    for (const SimInstalledApplication& application : m_installed) {
        if (application.path == clean)
            return &application;
    }
    return nullptr;
}

// --- Running applications ---

SimRunningApplication* SimDesktop::findRunning(int pid)
{
    // The result points into m_running and may dangle once that list changes. Callers that emit a
    // signal in between have to search again.
    for (SimRunningApplication& application : m_running) {
        if (application.info.pid == pid)
            return &application;
    }
    return nullptr;
}

const SimRunningApplication* SimDesktop::application(int pid) const
{
    // Reuses the search above; the const_cast changes nothing in the world, and the result is
    // handed out as const again.
    return const_cast<SimDesktop*>(this)->findRunning(pid);
}

const SimRunningApplication* SimDesktop::applicationByBundleId(const QString& bundleIdentifier) const
{
    // launch() appends, so the first match is the instance started earliest.
    for (const SimRunningApplication& application : m_running) {
        if (application.info.bundleIdentifier == bundleIdentifier)
            return &application;
    }
    return nullptr;
}

const SimRunningApplication* SimDesktop::applicationByName(const QString& name) const
{
    for (const SimRunningApplication& application : m_running) {
        if (application.info.localizedName == name)
            return &application;
    }
    return nullptr;
}

QList<RunningApplicationInfo> SimDesktop::runningApplications() const
{
    QList<RunningApplicationInfo> all;
    all.reserve(m_running.size());
    for (const SimRunningApplication& application : m_running)
        all.append(application.info);
    return all;
}

std::optional<RunningApplicationInfo> SimDesktop::frontmostApplication() const
{
    // Between its two signals setActive() leaves no application active, so an observer of
    // applicationDeactivated gets nullopt here during a switch.
    for (const SimRunningApplication& application : m_running) {
        if (application.info.isActive)
            return application.info;
    }
    return std::nullopt;
}

// Returns 0 without a signal when nothing is started. Otherwise the process is added to m_running
// before applicationLaunched goes out, so observers can already look it up, and activation follows
// as a separate step.
int SimDesktop::launch(const QString& bundleIdentifier, const SimLaunchOptions& options)
{
    const SimInstalledApplication* installed = installedApplication(bundleIdentifier);
    if (!installed)
        return 0;
    SimRunningApplication running;
    RunningApplicationInfo& info = running.info;
    if (options.pid) {
        if (findRunning(*options.pid))
            return 0;
        info.pid = *options.pid;
    } else {
        // Skips ids given out by hand.
        while (findRunning(m_nextPid))
            ++m_nextPid;
        // Numbering starts at 400. If 400 was already given out by hand, the loop above moves on
        // to 401, this launch gets 401 and the next search starts at 402.
        info.pid = m_nextPid++;
    }
    info.bundleIdentifier = installed->bundleIdentifier;
    info.bundlePath = installed->path;
    info.executablePath = installed->path + QStringLiteral("/Contents/MacOS/") + installed->executableName();
    info.localizedName = installed->name;
    info.activationPolicy = installed->activationPolicy();
    info.isHidden = options.hidden;
    // The time comes from the desktop's own clock, so it follows whatever clock the world was
    // built with.
    info.launchDate = m_clock.now();
    m_running.append(running);
    emit applicationLaunched(info);
    if (options.activate && !options.hidden && info.activationPolicy != ActivationPolicy::Prohibited)
        setActive(info.pid);
    return info.pid;
}

// Moves focus to the given process, or to none for 0 or an unknown id. Observers hear
// applicationDeactivated, then windowsChanged if the stack was reordered, then
// applicationActivated. It does not look at hidden state or policy; that is left to the callers.
void SimDesktop::setActive(int pid)
{
    SimRunningApplication* next = pid ? findRunning(pid) : nullptr;
    SimRunningApplication* previous = nullptr;
    for (SimRunningApplication& application : m_running) {
        if (application.info.isActive)
            previous = &application;
    }
    if (previous == next)
        return;
    if (previous) {
        previous->info.isActive = false;
        previous->info.ownsMenuBar = false;
        emit applicationDeactivated(previous->info);
        // Observers may have changed the world; look the new one up again.
        next = pid ? findRunning(pid) : nullptr;
    }
    if (!next)
        return;
    next->info.isActive = true;
    // An active accessory application leaves the menu bar without an owner in this model.
    next->info.ownsMenuBar = next->info.activationPolicy == ActivationPolicy::Regular;
    // Its windows come to the front, keeping their own order.
    QList<SimWindow> own;
    QList<SimWindow> others;
    for (const SimWindow& window : std::as_const(m_windows))
        (window.ownerPid == pid ? own : others).append(window);
    // With windows A1, B1, A2 from front to back, activating A gives A1, A2, B1. If A's windows
    // already lead the list in that order, nothing moves and windowsChanged stays silent.
    if (!own.isEmpty() && m_windows.mid(0, own.size()) != own) {
        m_windows = own + others;
        emit windowsChanged();
    }
    const RunningApplicationInfo info = next->info;
    emit applicationActivated(info);
}

void SimDesktop::activateNext(int excludingPid)
{
    // The owner of the frontmost visible window takes over, else the Finder.
    for (const SimWindow& window : std::as_const(m_windows)) {
        // A window may belong to a process that is not running, since addWindow() accepts any pid,
        // so the owner can be null.
        const SimRunningApplication* owner = application(window.ownerPid);
        if (window.ownerPid != excludingPid && window.onscreen && window.layer == 0 && owner
            && !owner->info.isHidden && owner->info.activationPolicy == ActivationPolicy::Regular) {
            // setActive() may reorder m_windows, the list this loop is walking, so the method has
            // to return straight afterwards.
            setActive(window.ownerPid);
            return;
        }
    }
    // The Finder needs no visible window to take over, but it must be running and not be the
    // excluded process itself.
    const SimRunningApplication* finder = applicationByBundleId(finderIdentifier);
    if (finder && finder->info.pid != excludingPid) {
        if (finder->info.isHidden)
            unhide(finder->info.pid);
        setActive(finder->info.pid);
        return;
    }
    // With no candidate left, the desktop has no active application.
    setActive(0);
}

void SimDesktop::activate(int pid)
{
    SimRunningApplication* running = findRunning(pid);
    if (!running || running->info.activationPolicy == ActivationPolicy::Prohibited)
        return;
    // Unhiding first means that the windows are back onscreen by the time observers hear of the
    // activation.
    if (running->info.isHidden)
        unhide(pid);
    setActive(pid);
}

void SimDesktop::hide(int pid)
{
    SimRunningApplication* running = findRunning(pid);
    if (!running || running->info.isHidden)
        return;
    // Set before the signals and before activateNext(), so observers already see the application
    // as hidden.
    running->info.isHidden = true;
    const bool wasActive = running->info.isActive;
    bool windowsMoved = false;
    for (SimWindow& window : m_windows) {
        if (window.ownerPid == pid && window.onscreen) {
            window.onscreen = false;
            windowsMoved = true;
        }
    }
    // Taken before the first signal, because an observer may change m_running and leave the
    // pointer dangling.
    const RunningApplicationInfo info = running->info;
    if (windowsMoved)
        emit windowsChanged();
    emit applicationHidden(info);
    if (wasActive)
        activateNext(pid);
}

// Brings the windows back without giving the application focus; activate() does both.
void SimDesktop::unhide(int pid)
{
    SimRunningApplication* running = findRunning(pid);
    if (!running || !running->info.isHidden)
        return;
    running->info.isHidden = false;
    bool windowsMoved = false;
    for (SimWindow& window : m_windows) {
        // Minimized windows stay offscreen, as hiding the application is not what took them away.
        if (window.ownerPid == pid && !window.minimized && !window.onscreen) {
            window.onscreen = true;
            windowsMoved = true;
        }
    }
    const RunningApplicationInfo info = running->info;
    if (windowsMoved)
        emit windowsChanged();
    emit applicationUnhidden(info);
}

// For an active process the order is applicationDeactivated, windowsChanged if it had windows,
// applicationTerminated, and then the activation of a successor. Focus is dropped first so that
// the process is still listed while observers hear of its deactivation.
void SimDesktop::terminate(int pid)
{
    SimRunningApplication* running = findRunning(pid);
    if (!running)
        return;
    const bool wasActive = running->info.isActive;
    if (wasActive)
        setActive(0);
    // Observers of the deactivation may have ended this process already; then there is nothing
    // left to announce.
    running = findRunning(pid);
    if (!running)
        return;
    // The signal needs the details after the entry is gone from m_running, so they are copied and
    // marked as terminated here.
    RunningApplicationInfo info = running->info;
    info.isTerminated = true;
    info.isActive = false;
    info.ownsMenuBar = false;
    m_running.removeIf([pid](const SimRunningApplication& application) { return application.info.pid == pid; });
    // Clearing the id lets attachOwnProcess() work again later.
    if (pid == m_ownPid)
        m_ownPid = 0;
    if (m_windows.removeIf([pid](const SimWindow& window) { return window.ownerPid == pid; }) > 0)
        emit windowsChanged();
    emit applicationTerminated(info);
    if (wasActive)
        activateNext(pid);
}

void SimDesktop::setRefusesToQuit(int pid, bool refuses)
{
    // Merely stores the flag; terminate() does not consult it.
    if (SimRunningApplication* running = findRunning(pid))
        running->refusesToQuit = refuses;
}

void SimDesktop::setActivationPolicy(int pid, ActivationPolicy policy)
{
    SimRunningApplication* running = findRunning(pid);
    if (!running || running->info.activationPolicy == policy)
        return;
    running->info.activationPolicy = policy;
    // Ownership follows the new policy at once: an active accessory that becomes regular gains the
    // menu bar, and an active regular one that becomes an accessory loses it.
    running->info.ownsMenuBar = running->info.isActive && policy == ActivationPolicy::Regular;
    const RunningApplicationInfo info = running->info;
    emit activationPolicyChanged(info);
    // Nothing background-only stays in front.
    if (info.isActive && policy == ActivationPolicy::Prohibited)
        activateNext(pid);
}

bool SimDesktop::attachOwnProcess(const QString& bundleIdentifier, int pid)
{
    // One attachment at a time. Ids of 0 and below are refused, as 0 already means "not attached"
    // here and "failed" in launch().
    if (m_ownPid != 0 || pid <= 0)
        return false;
    // Joins neither activated nor hidden. m_ownPid is set after launch() returns, so during
    // applicationLaunched ownProcessID() still gives 0.
    if (launch(bundleIdentifier, SimLaunchOptions { false, false, pid }) != pid)
        return false;
    m_ownPid = pid;
    return true;
}

void SimDesktop::setDockTileBadge(const QString& bundleIdentifier, const QString& label)
{
    // For an empty label the removal happens inside this condition, and the method returns early
    // only if there was no badge to remove. For other labels it returns if the same text is
    // already shown. The signal below thus stands for a real change.
    if (label.isEmpty() ? m_dockTileBadges.remove(bundleIdentifier) == 0
                        : m_dockTileBadges.value(bundleIdentifier) == label)
        return;
    if (!label.isEmpty())
        m_dockTileBadges.insert(bundleIdentifier, label);
    emit dockTileBadgesChanged();
}

// --- Windows ---

quint32 SimDesktop::addWindow(int pid, SimWindow window)
{
    window.ownerPid = pid;
    // Numbers start at 100. A window that brings 250 moves the counter to 251, while one that
    // brings 50 leaves it alone, so an automatic number lies above those used before.
    if (window.number == 0)
        window.number = m_nextWindow++;
    else
        m_nextWindow = std::max(m_nextWindow, window.number + 1);
    // A new window of a hidden application starts offscreen, and unhide() brings it back unless it
    // is minimized.
    const SimRunningApplication* owner = application(pid);
    if (window.minimized || (owner && owner->info.isHidden))
        window.onscreen = false;
    // The list runs front to back, so a new window opens in front of the others.
    m_windows.prepend(window);
    emit windowsChanged();
    return window.number;
}

// Replaces the window with the same number in full and keeps its place in the stack. The values
// are taken as given, without the onscreen adjustment of addWindow(); an unknown number is
// ignored.
void SimDesktop::updateWindow(const SimWindow& window)
{
    for (SimWindow& existing : m_windows) {
        if (existing.number == window.number) {
            if (existing == window)
                return;
            existing = window;
            emit windowsChanged();
            return;
        }
    }
}

void SimDesktop::removeWindow(quint32 number)
{
    if (m_windows.removeIf([number](const SimWindow& window) { return window.number == number; }) > 0)
        emit windowsChanged();
}

void SimDesktop::raiseWindow(quint32 number)
{
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].number != number)
            continue;
        // A window already in front causes no signal.
        if (i > 0) {
            m_windows.move(i, 0);
            emit windowsChanged();
        }
        return;
    }
}

QList<SimWindow> SimDesktop::windows(int pid) const
{
    QList<SimWindow> own;
    for (const SimWindow& window : m_windows) {
        if (window.ownerPid == pid)
            own.append(window);
    }
    return own;
}

std::optional<SimWindow> SimDesktop::window(quint32 number) const
{
    for (const SimWindow& window : m_windows) {
        if (window.number == number)
            return window;
    }
    return std::nullopt;
}

// --- Screens ---

quint32 SimDesktop::addScreen(ScreenInfo screen)
{
    // The first automatic number is 1. A screen that brings 5 moves the counter to 6, and removing
    // a screen does not make its number available to automatic numbering again.
    if (screen.displayNumber == 0)
        screen.displayNumber = m_nextDisplay;
    m_nextDisplay = std::max(m_nextDisplay, screen.displayNumber + 1);
    // A rectangle without positive width and height counts as not given; the whole frame is then
    // usable.
    if (!screen.visibleFrame.isValid())
        screen.visibleFrame = screen.frame;
    m_screens.append(screen);
    // The first screen added becomes the main one, as does the first added after the last was
    // removed.
    if (m_mainScreen == 0)
        m_mainScreen = screen.displayNumber;
    emit screensChanged();
    return screen.displayNumber;
}

void SimDesktop::updateScreen(const ScreenInfo& screen)
{
    for (ScreenInfo& existing : m_screens) {
        if (existing.displayNumber == screen.displayNumber) {
            if (existing == screen)
                return;
            existing = screen;
            emit screensChanged();
            return;
        }
    }
}

void SimDesktop::removeScreen(quint32 displayNumber)
{
    if (m_screens.removeIf([displayNumber](const ScreenInfo& screen) { return screen.displayNumber == displayNumber; }) == 0)
        return;
    // Losing the main screen promotes the first one left, or gives 0 when none remains. This is
    // settled before screensChanged, so observers see a consistent pair of list and main number.
    if (m_mainScreen == displayNumber)
        m_mainScreen = m_screens.isEmpty() ? 0 : m_screens.first().displayNumber;
    emit screensChanged();
}

void SimDesktop::setMainScreen(quint32 displayNumber)
{
    if (m_mainScreen == displayNumber)
        return;
    m_mainScreen = displayNumber;
    emit screensChanged();
}

// --- Appearance, network ---

void SimDesktop::setAppearance(const AppearanceSettings& appearance)
{
    if (m_appearance == appearance)
        return;
    // Worked out before the assignment, which overwrites the old value. Other appearance changes
    // raise appearanceChanged alone, without the distributed notification.
    const bool themeChanged = m_appearance.dark != appearance.dark;
    m_appearance = appearance;
    emit appearanceChanged();
    if (themeChanged)
        postDistributedNotification(QStringLiteral("AppleInterfaceThemeChangedNotification"));
}

void SimDesktop::setNetworkPath(const NetworkPathStatus& status)
{
    if (m_network == status)
        return;
    m_network = status;
    emit networkPathChanged();
}

// --- Session and power ---

void SimDesktop::setSession(const SimSession& session) { m_session = session; }

void SimDesktop::lock()
{
    // There is no check for an already locked screen, so repeated calls post the notification
    // again.
    m_session.screenLocked = true;
    postDistributedNotification(QStringLiteral("com.apple.screenIsLocked"));
}

void SimDesktop::unlock()
{
    m_session.screenLocked = false;
    // Unlocking also ends the screen saver, without a separate didstop notification.
    m_session.screenSaverRunning = false;
    postDistributedNotification(QStringLiteral("com.apple.screenIsUnlocked"));
}

void SimDesktop::startScreenSaver()
{
    m_session.screenSaverRunning = true;
    postDistributedNotification(QStringLiteral("com.apple.screensaver.didstart"));
}

void SimDesktop::stopScreenSaver()
{
    m_session.screenSaverRunning = false;
    postDistributedNotification(QStringLiteral("com.apple.screensaver.didstop"));
}

// A machine going to sleep darkens its displays first; waking is the reverse.
void SimDesktop::sleep()
{
    // Displays that already sleep raise no second screensDidSleep, so then only willSleep is
    // heard. In wake(), didWake comes before screensDidWake.
    sleepDisplays();
    m_session.systemSleeping = true;
    emit willSleep();
}

void SimDesktop::wake()
{
    m_session.systemSleeping = false;
    emit didWake();
    wakeDisplays();
}

void SimDesktop::sleepDisplays()
{
    if (m_session.displaysSleeping)
        return;
    m_session.displaysSleeping = true;
    emit screensDidSleep();
}

void SimDesktop::wakeDisplays()
{
    if (!m_session.displaysSleeping)
        return;
    m_session.displaysSleeping = false;
    emit screensDidWake();
}

void SimDesktop::switchUserOut()
{
    // The flag changes before the signal, so an observer that reads session() finds the new state.
    m_session.onConsole = false;
    emit sessionDidResignActive();
}

void SimDesktop::switchUserIn()
{
    m_session.onConsole = true;
    emit sessionDidBecomeActive();
}

// These three carry no state: the desktop's Clock is not touched, so a test that needs another
// time must change that clock itself.
void SimDesktop::changeClock() { emit clockChanged(); }
void SimDesktop::changeDay() { emit dayChanged(); }
void SimDesktop::changeTimeZone() { emit timeZoneChanged(); }

void SimDesktop::moveDockArea(const QRectF& rect)
{
    // Updates the rectangle but adds nothing to the recorded writes, since this move comes from
    // another party.
    m_dockServer.area.rect = rect;
    emit dockAreaMoved(rect);
}

void SimDesktop::postDistributedNotification(const QString& name, const QVariantMap& userInfo)
{
    emit distributedNotificationPosted(name, userInfo);
}

void SimDesktop::pressInOtherWindow(bool rightButton) { emit otherWindowPressed(rightButton); }

} // namespace morvick
