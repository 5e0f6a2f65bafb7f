#pragma once

#include "foundation/Geometry.h"
#include "foundation/Scheduler.h"
#include "system/audio_display/DDCChannel.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class Backlight;
class DDCBus;
class Screens;
class SerialWorker;
class UserDefaults;
struct ScreenInfo;

// Sets the brightness of the displays: the built-in panel through its
// backlight, external displays over DDC/CI (VCP 0x10, one channel each,
// levels saved per display a second after the last change). Reports every
// change as a brightness event once the panel or display took it (a level
// it refuses is neither shown, kept nor saved). Main thread.
class DisplayBrightness final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        Backlight* backlight = nullptr;
        DDCBus* ddc = nullptr;
        Screens* screens = nullptr;
        UserDefaults* defaults = nullptr;
        Scheduler* scheduler = nullptr;
        std::function<Point()> pointer; // screen coordinates
    };
    explicit DisplayBrightness(QObject* parent = nullptr);
    explicit DisplayBrightness(Dependencies dependencies, QObject* parent = nullptr);
    ~DisplayBrightness() override;

    void setControlsExternal(bool on);
    bool controlsExternal() const { return m_controlsExternal; }
    // One key step on the display under the pointer, else the built-in one;
    // false when no display can be adjusted.
    bool step(bool up, bool fine);
    void setBrightness(quint32 display, double level);
    // The level last known of a display: the panel's own, or the last one an
    // external display took or was read at.
    std::optional<double> brightness(quint32 display) const;
    bool hasChannel(quint32 display) const { return m_channels.contains(display); }
    // The newest level sent to an external display and not answered yet.
    std::optional<double> pendingLevel(quint32 display) const;

    std::function<void(const DockHUDEvent&)> onChange;

    // "DisplayBrightness." and the display's vendor, product and serial
    // numbers, or its name when it gives no vendor.
    static QString defaultsKey(const ScreenInfo& screen);
    // Where levels were saved by screen name before displays were told apart
    // by their numbers; still read when nothing is saved under the new key.
    static QString legacyDefaultsKey(const ScreenInfo& screen);
    static bool isBuiltIn(const ScreenInfo& screen);

private:
    bool isDimmable(quint32 display) const;
    // The external displays a lookup serves.
    QList<ddc::DisplayIdentity> externalIdentities() const;
    void lookUpChannels();
    void scheduleSave(quint32 display, double level);
    // Reads what the display holds into its level (nothing shows).
    void readLevel(quint32 display, const std::shared_ptr<DDCChannel>& channel);
    // The display answered the write of `ticket`: taken, or refused.
    void writeAnswered(quint32 display, quint64 ticket, std::optional<double> taken);

    Dependencies m_deps;
    bool m_controlsExternal = false;
    QHash<quint32, std::shared_ptr<DDCChannel>> m_channels;
    QHash<quint32, double> m_levels;
    // The newest level sent to each external display and not answered yet:
    // the keys step on from it.
    struct Request {
        quint64 ticket = 0;
        double level = 0;
    };
    QHash<quint32, Request> m_requested;
    QHash<quint32, std::shared_ptr<ScopedTask>> m_saveTasks;
    std::unique_ptr<SerialWorker> m_lookups;
    int m_lookupGeneration = 0;
    QMetaObject::Connection m_screenObserver;
    QList<ddc::DisplayIdentity> m_identities; // of the last lookup
};

} // namespace morvick
