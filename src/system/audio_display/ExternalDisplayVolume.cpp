/*
 * Follows the default audio output and, when it is a display without its own settable volume,
 * finds the matching DDC link and sends levels through it. refresh() looks the link up on a
 * worker, adopt() takes it into use on the main thread, and reset() drops it. A level passes from
 * setVolume() into m_requests and becomes the level in force only in writeAnswered(). Results that
 * arrive late are recognised by the lookup generation, the channel pointer or the write ticket.
 */
#include "system/audio_display/ExternalDisplayVolume.h"

#include "foundation/SerialWorker.h"
#include "platform/AudioHardware.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace morvick {

ExternalDisplayVolume::ExternalDisplayVolume(std::optional<Dependencies> dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_lookups(std::make_unique<SerialWorker>(QStringLiteral("Morvick.ddc-lookup")))
{
}

ExternalDisplayVolume::~ExternalDisplayVolume()
{
    // The lookup worker goes first, while the other members still exist.
    m_lookups.reset();
}

void ExternalDisplayVolume::setEnabled(bool on)
{
    if (on) {
        // A second call while enabled returns here, which keeps the signals below from being
        // connected twice.
        if (m_enabled || !m_deps || !m_deps->ddc.isAvailable())
            return;
        m_enabled = true;
        m_outputListener = connect(&m_deps->audio, &AudioHardware::defaultOutputChanged, this,
                                   &ExternalDisplayVolume::refresh, Qt::QueuedConnection);
        // A display that comes or goes may be another one behind the same
        // output: its channel is dropped and the display looked up again. A
        // work area that changed (a strip reserved) is no other display.
        if (m_deps->screens) {
            m_screens = ddc::screenIdentities(m_deps->screens->screens());
            m_screenObserver = connect(m_deps->screens, &Screens::changed, this, [this] {
                QList<ddc::DisplayIdentity> now = ddc::screenIdentities(m_deps->screens->screens());
                if (now == m_screens)
                    return;
                m_screens = std::move(now);
                // The channel has to go before refresh(), which returns early when the device is
                // unchanged and a channel is held. m_device stays set, so if the new lookup finds
                // nothing, reset() still announces the loss.
                m_channel.reset();
                m_requests.clear();
                refresh();
            }, Qt::QueuedConnection);
        }
        refresh();
        return;
    }
    if (!m_enabled)
        return;
    // Cleared before reset(), and checked by refresh() and by the lookup's answer, so queued calls
    // that arrive after this do nothing.
    m_enabled = false;
    disconnect(m_outputListener);
    disconnect(m_screenObserver);
    reset();
}

// Returns a name only for an HDMI or DisplayPort output where none of elements 0 to 2 has a
// settable volume. An element whose settability can't be told counts as not settable.
std::optional<QString> ExternalDisplayVolume::displayOutputName(quint32 device) const
{
    if (!m_deps || device == 0)
        return std::nullopt;
    AudioHardware& audio = m_deps->audio;
    const std::optional<AudioHardware::Transport> transport = audio.transport(device);
    if (!transport || (*transport != AudioHardware::Transport::hdmi && *transport != AudioHardware::Transport::displayPort))
        return std::nullopt;
    for (int element : {0, 1, 2}) {
        if (audio.hasProperty(device, AudioHardware::Property::volume, element)
            && audio.isSettable(device, AudioHardware::Property::volume, element).value_or(false))
            return std::nullopt; // it has a volume of its own
    }
    return audio.name(device);
}

void ExternalDisplayVolume::refresh()
{
    if (!m_enabled || !m_deps)
        return;
    const quint32 device = m_deps->audio.defaultOutput().value_or(0);
    const std::optional<QString> name = displayOutputName(device);
    if (!name) {
        reset();
        return;
    }
    if (device == m_device && m_channel)
        return;
    // Each lookup takes a new number and reset() advances it too, so only the answer to the latest
    // lookup is used, however long an older one took.
    const int generation = ++m_lookupGeneration;
    DDCBus* bus = &m_deps->ddc;
    const QString wanted = *name;
    // This part runs on the worker and captures only the bus and the name, no member state. The
    // second function gets the link and checks that it is still wanted.
    m_lookups->run<std::shared_ptr<DDCLink>>(this, [bus, wanted]() -> std::shared_ptr<DDCLink> {
        const QList<DDCCandidate> candidates = bus->candidates();
        const std::optional<int> chosen = ddc::matchNamed(wanted, candidates);
        if (!chosen)
            return nullptr;
        return std::shared_ptr<DDCLink>(candidates[*chosen].open());
    }, [this, generation, device, wanted](std::shared_ptr<DDCLink> link) {
        if (generation != m_lookupGeneration || !m_enabled)
            return;
        // The output can change during the lookup before its queued signal is handled; a link
        // found for the old device is then dropped.
        if (m_deps->audio.defaultOutput().value_or(0) != device)
            return;
        if (link)
            adopt(device, wanted, std::make_shared<DDCChannel>(std::make_unique<SharedDDCLink>(std::move(link))));
        else
            reset();
    });
}

void ExternalDisplayVolume::adopt(quint32 device, const QString& name, std::shared_ptr<DDCChannel> channel)
{
    m_channel = std::move(channel);
    m_requests.clear();
    m_displayName = name;
    m_device = device;
    // The level saved for this output name stands in until the display has been read, and 0.5 when
    // none was saved.
    m_level = m_deps->defaults.numberValue(defaultsKey(name)).value_or(0.5);
    m_muted = false;
    // A raw pointer on purpose: a shared one held by the channel's own connection would keep the
    // channel alive for good. It is only compared, so answers from a replaced channel are ignored.
    DDCChannel* held = m_channel.get();
    connect(held, &DDCChannel::writeAccepted, this, [this, held](DDCChannel::Control, double, quint64 ticket) {
        if (m_channel.get() == held)
            writeAnswered(ticket, true);
    });
    connect(held, &DDCChannel::writeRejected, this, [this, held](DDCChannel::Control, double, quint64 ticket) {
        if (m_channel.get() == held)
            writeAnswered(ticket, false);
    });
    emit didChange(false);
    readDisplayVolume();
}

void ExternalDisplayVolume::readDisplayVolume()
{
    DDCChannel* channel = m_channel.get();
    if (!channel)
        return;
    QPointer<ExternalDisplayVolume> self(this);
    // On the channel's own worker, so a read never overlaps a queued write;
    // the channel never runs a job after it is gone.
    channel->onQueue([self, channel] {
        const std::optional<double> value = channel->read(DDCChannel::Control::volume);
        // Posted with the channel as context, so Qt drops the call if the channel is destroyed
        // first. The pointer check covers a channel that was replaced but still exists.
        QMetaObject::invokeMethod(channel, [self, channel, value] {
            if (!value || !self || self->m_channel.get() != channel || self->m_level == *value)
                return;
            self->m_level = *value;
            emit self->didChange(false);
        }, Qt::QueuedConnection);
    });
}

void ExternalDisplayVolume::setVolume(bool muted, bool fromKeys, double level)
{
    if (!m_channel || m_device == 0)
        return;
    // NaN is handled apart because its comparisons are all false and clamp could hand it back
    // unchanged. Muting at 0.4 sends 0.0 but records 0.4 in the request.
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    // Mute is the volume set to 0; the level is kept for unmuting.
    const quint64 ticket = m_channel->set(DDCChannel::Control::volume, muted ? 0.0 : clamped);
    m_requests.append(Request{ticket, muted, fromKeys, clamped});
}

void ExternalDisplayVolume::writeAnswered(quint64 ticket, bool taken)
{
    // Levels replaced before they were sent get no answer of their own: the
    // answer of a later one settles them too.
    std::optional<Request> answered;
    // Relies on tickets growing in the order sent. With 5, 6 and 7 waiting, an answer to 7 removes
    // all three and only 7 counts. A refused write is removed as well, so targetLevel() falls back
    // to m_level once nothing is waiting.
    while (!m_requests.isEmpty() && m_requests.front().ticket <= ticket) {
        if (m_requests.front().ticket == ticket)
            answered = m_requests.front();
        m_requests.removeFirst();
    }
    if (!answered || !taken)
        return; // the channel logs the refusal; the level in force stands
    m_level = answered->level;
    m_muted = answered->muted;
    emit didChange(answered->fromKeys);
    const QString key = defaultsKey(m_displayName);
    // Key and level are copied now, so the delayed save still writes this display's values if
    // another output is adopted meanwhile. While muted, the kept level is saved, not 0.
    const double saved = m_level;
    UserDefaults* defaults = &m_deps->defaults;
    m_saveTask.replace(m_deps->scheduler.after(this, 1.0, [defaults, key, saved] { defaults->set(key, saved); }));
}

void ExternalDisplayVolume::reset()
{
    // Advanced even when no device is served, so that a lookup still running can't adopt a display
    // after this.
    ++m_lookupGeneration;
    if (m_device == 0)
        return;
    m_device = 0;
    m_channel.reset();
    m_requests.clear();
    emit didChange(false);
}

} // namespace morvick
