/*
 * Sends brightness levels down two paths. A dimmable built-in panel goes straight to the
 * backlight, whose callback raises onChange. An external display goes through its DDCChannel, and
 * the answer ends in writeAnswered, which updates m_levels, raises onChange and schedules the
 * save. Channels exist only after setControlsExternal(true) has started lookUpChannels and its
 * result has come back. m_requested holds the levels still under way, so quick key steps add up,
 * while m_lookupGeneration and m_identities mark lookups that are outdated or needless.
 */
#include "system/audio_display/DisplayBrightness.h"

#include "foundation/SerialWorker.h"
#include "platform/Backlight.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"
#include "system/audio_display/SystemMediaKeys.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace morvick {

// With no dependencies set, no display counts as dimmable, step returns false and
// setControlsExternal(true) has no effect.
DisplayBrightness::DisplayBrightness(QObject* parent) : DisplayBrightness(Dependencies{}, parent) {}

DisplayBrightness::DisplayBrightness(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_lookups(std::make_unique<SerialWorker>(QStringLiteral("Morvick.ddc-displays")))
{
}

// Lets the worker go ahead of the other members; by declaration order alone, m_identities and
// m_lookupGeneration would be destroyed before it.
DisplayBrightness::~DisplayBrightness() { m_lookups.reset(); }

bool DisplayBrightness::isBuiltIn(const ScreenInfo& screen)
{
    if (screen.builtIn)
        return true;
    // Linux names a panel's connector eDP, LVDS or DSI.
    for (const char* prefix : {"eDP", "LVDS", "DSI", "Built-in"}) {
        if (screen.name.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString DisplayBrightness::defaultsKey(const ScreenInfo& screen)
{
    // Without the display's vendor numbers, its name identifies it.
    if (screen.vendor == 0)
        return legacyDefaultsKey(screen);
    return QStringLiteral("DisplayBrightness.%1-%2-%3").arg(screen.vendor).arg(screen.product).arg(screen.serial);
}

QString DisplayBrightness::legacyDefaultsKey(const ScreenInfo& screen)
{
    return QStringLiteral("DisplayBrightness.") + screen.name;
}

bool DisplayBrightness::isDimmable(quint32 display) const
{
    // Asked anew at each call rather than cached, so a backlight that becomes unavailable moves
    // the display off the backlight path.
    if (display == 0 || !m_deps.backlight || !m_deps.backlight->isAvailable() || !m_deps.screens)
        return false;
    const std::optional<ScreenInfo> screen = m_deps.screens->screen(display);
    return screen && isBuiltIn(*screen);
}

std::optional<double> DisplayBrightness::brightness(quint32 display) const
{
    if (isDimmable(display))
        return m_deps.backlight->brightness();
    const auto it = m_levels.constFind(display);
    return it == m_levels.cend() ? std::nullopt : std::optional(*it);
}

std::optional<double> DisplayBrightness::pendingLevel(quint32 display) const
{
    const auto requested = m_requested.constFind(display);
    return requested == m_requested.cend() ? std::nullopt : std::optional(requested->level);
}

bool DisplayBrightness::step(bool up, bool fine)
{
    if (!m_deps.screens)
        return false;
    // The order is the preference: the display under the pointer first, then the built-in ones. A
    // built-in display under the pointer is listed twice, which just repeats a failed try.
    QList<quint32> candidates;
    const QList<ScreenInfo> screens = m_deps.screens->screens();
    if (m_deps.pointer) {
        const Point pointer = m_deps.pointer();
        for (const ScreenInfo& screen : screens) {
            if (Rect::fromQRectF(screen.frame).contains(pointer)) {
                candidates << screen.displayNumber;
                break;
            }
        }
    }
    for (const ScreenInfo& screen : screens) {
        if (isBuiltIn(screen))
            candidates << screen.displayNumber;
    }
    for (quint32 display : std::as_const(candidates)) {
        std::optional<double> current;
        if (isDimmable(display)) {
            const std::optional<double> read = m_deps.backlight->brightness();
            if (read && std::isfinite(*read))
                current = std::clamp(*read, 0.0, 1.0);
        }
        // The base is the level under way, else the one last known, else 0.5. If 0.5 is in force
        // and 0.6 is still unanswered, the next press steps from 0.6; from 0.5 it would ask for
        // the same level again.
        if (!current && m_channels.contains(display)) // repeats step on from a level on its way
            current = pendingLevel(display).value_or(m_levels.value(display, 0.5));
        if (!current)
            continue;
        // True tells that a display was found to step, not that it took the level; that answer
        // comes later.
        setBrightness(display, SystemMediaKeys::steppedLevel(current, up, fine));
        return true;
    }
    return false;
}

void DisplayBrightness::setBrightness(quint32 display, double level)
{
    // NaN is caught first because std::clamp would hand it through unchanged. An infinite level
    // ends at 0 or 1.
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    if (isDimmable(display)) {
        // Shown once the panel took it: a refused level shows nothing.
        m_deps.backlight->setBrightness(clamped, [self = QPointer(this), clamped, display](bool taken) {
            if (taken && self && self->onChange)
                self->onChange(DockHUDEvent::brightness(clamped, display));
        });
        return;
    }
    const auto channel = m_channels.constFind(display);
    if (channel == m_channels.cend())
        return;
    // Shown, kept and saved once the display takes it (writeAnswered).
    m_requested.insert(display, Request{(*channel)->set(DDCChannel::Control::brightness, clamped), clamped});
}

void DisplayBrightness::writeAnswered(quint32 display, quint64 ticket, std::optional<double> taken)
{
    // The answer to ticket 4 leaves a request with ticket 5 standing, so the keys keep stepping
    // from the newest level; an answer to 5 or later clears it. Refusals clear it too, or
    // pendingLevel would report that level on and on.
    if (const auto requested = m_requested.constFind(display);
        requested != m_requested.cend() && requested->ticket <= ticket)
        m_requested.erase(requested);
    if (!taken)
        return; // the channel logs the refusal; the level in force stands
    m_levels.insert(display, *taken);
    if (onChange)
        onChange(DockHUDEvent::brightness(*taken, display));
    scheduleSave(display, *taken);
}

void DisplayBrightness::scheduleSave(quint32 display, double level)
{
    if (!m_deps.screens || !m_deps.defaults || !m_deps.scheduler)
        return;
    const std::optional<ScreenInfo> screen = m_deps.screens->screen(display);
    if (!screen)
        return;
    // The key is worked out now, because the display may be unplugged by the time the save runs.
    // The task holds the defaults by bare pointer, so they must outlive it.
    const QString key = defaultsKey(*screen);
    UserDefaults* defaults = m_deps.defaults;
    std::shared_ptr<ScopedTask>& task = m_saveTasks[display];
    if (!task)
        task = std::make_shared<ScopedTask>();
    // Replacing the task restarts the second: ten changes in quick succession end in one write, of
    // the last level.
    task->replace(m_deps.scheduler->after(this, 1.0, [defaults, key, level] { defaults->set(key, level); }));
}

void DisplayBrightness::setControlsExternal(bool on)
{
    if (on) {
        // Without an available bus the switch stays off, and controlsExternal() keeps returning
        // false.
        if (m_controlsExternal || !m_deps.ddc || !m_deps.ddc->isAvailable() || !m_deps.screens)
            return;
        m_controlsExternal = true;
        // Only other displays are looked up again: a work area that changed
        // keeps the channels and what they have on their way.
        m_screenObserver = connect(m_deps.screens, &Screens::changed, this, [this] {
            if (externalIdentities() == m_identities)
                return;
            // m_levels is kept, so a display that comes back starts from the level it last took.
            m_channels.clear();
            m_requested.clear();
            lookUpChannels();
        }, Qt::QueuedConnection);
        lookUpChannels();
        return;
    }
    if (!m_controlsExternal)
        return;
    m_controlsExternal = false;
    disconnect(m_screenObserver);
    m_identities.clear();
    // Outdates a lookup still on the worker, whose result would otherwise bring channels back
    // after the switch went off.
    ++m_lookupGeneration;
    m_channels.clear();
    m_requested.clear();
}

QList<ddc::DisplayIdentity> DisplayBrightness::externalIdentities() const
{
    QList<ScreenInfo> external;
    for (const ScreenInfo& screen : m_deps.screens->screens()) {
        if (screen.displayNumber != 0 && !isBuiltIn(screen) && !isDimmable(screen.displayNumber))
            external << screen;
    }
    return ddc::screenIdentities(external);
}

void DisplayBrightness::lookUpChannels()
{
    const QList<ddc::DisplayIdentity> identities = externalIdentities();
    // Recorded even when empty, so the next screen change is compared with what is really
    // connected.
    m_identities = identities;
    if (identities.isEmpty())
        return;
    const int generation = ++m_lookupGeneration;
    DDCBus* bus = m_deps.ddc;
    using Found = QHash<quint32, std::shared_ptr<DDCLink>>;
    // The first function works on copies and the bus, not on members; those are touched in the
    // second one, which receives the links.
    m_lookups->run<Found>(this, [bus, identities]() -> Found {
        const QList<DDCCandidate> candidates = bus->candidates();
        Found found;
        const QHash<quint32, int> chosen = ddc::matchDisplays(identities, candidates);
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
            // A display whose candidate has no opener, or whose opener gives no link, gets no
            // channel, and setBrightness then ignores it.
            if (std::shared_ptr<DDCLink> link = candidates[*it].open ? candidates[*it].open() : nullptr)
                found.insert(it.key(), std::move(link));
        }
        return found;
    }, [this, generation](Found found) {
        if (generation != m_lookupGeneration || !m_controlsExternal)
            return;
        m_channels.clear();
        m_requested.clear(); // answers of the channels let go never come
        for (auto it = found.begin(); it != found.end(); ++it) {
            auto channel = std::make_shared<DDCChannel>(std::make_unique<SharedDDCLink>(*it));
            const quint32 display = it.key();
            connect(channel.get(), &DDCChannel::writeAccepted, this,
                    [this, display](DDCChannel::Control, double level, quint64 ticket) {
                writeAnswered(display, ticket, level);
            });
            connect(channel.get(), &DDCChannel::writeRejected, this,
                    [this, display](DDCChannel::Control, double, quint64 ticket) {
                writeAnswered(display, ticket, std::nullopt);
            });
            m_channels.insert(display, channel);
            // A level already known from this run is newer than the saved one and must not be
            // overwritten by it.
            if (!m_levels.contains(display)) {
                if (const std::optional<ScreenInfo> screen = m_deps.screens->screen(display); screen && m_deps.defaults) {
                    std::optional<double> saved = m_deps.defaults->numberValue(defaultsKey(*screen));
                    if (!saved)
                        saved = m_deps.defaults->numberValue(legacyDefaultsKey(*screen));
                    if (saved)
                        m_levels.insert(display, *saved);
                }
            }
            // Comes after the saved level is in place, so what the display reports replaces it.
            readLevel(display, channel);
        }
    });
}

void DisplayBrightness::readLevel(quint32 display, const std::shared_ptr<DDCChannel>& channel)
{
    DDCChannel* raw = channel.get();
    QPointer<DisplayBrightness> self(this);
    raw->onQueue([self, raw, display] {
        const std::optional<double> value = raw->read(DDCChannel::Control::brightness);
        // Posted to the channel, so Qt drops it if the channel is destroyed first. The pointer
        // comparison then refuses a value read through a channel that has since been replaced,
        // even for the same display number.
        QMetaObject::invokeMethod(raw, [self, raw, display, value] {
            // Without an answer the saved level, or none, stays.
            if (value && self && self->m_channels.value(display).get() == raw)
                self->m_levels.insert(display, *value);
        }, Qt::QueuedConnection);
    });
}

} // namespace morvick
