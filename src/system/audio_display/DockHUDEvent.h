#pragma once

#include "model/DockNoticeKind.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace morvick {

// What the status HUD shows. One value type for the seven cases; each case
// reads only its own fields.
struct DockHUDEvent {
    enum class Kind { volume, device, brightness, capsLock, inputSource, lowBattery, timer };

    Kind kind = Kind::timer;
    QString title; // timer: what ended
    QString next;  // timer: what starts now, possibly empty

    double level = 0;           // volume, brightness: 0…1
    bool muted = false;         // volume
    QString name;               // device, inputSource, lowBattery
    QString symbol;             // device, lowBattery
    bool connected = true;      // device: connected or disconnected
    std::optional<int> battery; // device: percent
    quint32 display = 0;        // brightness: the display id
    bool on = false;            // capsLock
    int percent = 0;            // lowBattery
    bool critical = false;      // lowBattery

    static DockHUDEvent timer(QString title, QString next)
    {
        DockHUDEvent event;
        event.kind = Kind::timer;
        event.title = std::move(title);
        event.next = std::move(next);
        return event;
    }
    static DockHUDEvent volume(double level, bool muted)
    {
        DockHUDEvent event;
        event.kind = Kind::volume;
        event.level = level;
        event.muted = muted;
        return event;
    }
    static DockHUDEvent device(QString name, QString symbol, bool connected, std::optional<int> battery = {})
    {
        DockHUDEvent event;
        event.kind = Kind::device;
        event.name = std::move(name);
        event.symbol = std::move(symbol);
        event.connected = connected;
        event.battery = battery;
        return event;
    }
    static DockHUDEvent brightness(double level, quint32 display)
    {
        DockHUDEvent event;
        event.kind = Kind::brightness;
        event.level = level;
        event.display = display;
        return event;
    }
    static DockHUDEvent capsLock(bool on)
    {
        DockHUDEvent event;
        event.kind = Kind::capsLock;
        event.on = on;
        return event;
    }
    static DockHUDEvent inputSource(QString name)
    {
        DockHUDEvent event;
        event.kind = Kind::inputSource;
        event.name = std::move(name);
        return event;
    }
    static DockHUDEvent lowBattery(QString name, QString symbol, int percent, bool critical)
    {
        DockHUDEvent event;
        event.kind = Kind::lowBattery;
        event.name = std::move(name);
        event.symbol = std::move(symbol);
        event.percent = percent;
        event.critical = critical;
        return event;
    }

    // Which kind of level a slider shows.
    enum class Level { volume, brightness };

    // The card form of an event that is not a level.
    struct Notice {
        QString symbol;
        QString title;
        QString subtitle;
        std::optional<int> battery;
        bool alert = false;
        bool operator==(const Notice&) const = default;
    };

    bool isLevel() const { return kind == Kind::volume || kind == Kind::brightness; }
    // The symbol-font name drawn for the event.
    QString symbolName() const;
    // Texts of the notice card (localised); none for volume and brightness.
    std::optional<Notice> notice() const;
    // Seconds the HUD keeps the event on screen.
    double displayTime() const;

    // The switchable notice kind at the same position as the event's case.
    DockNoticeKind noticeKind() const { return static_cast<DockNoticeKind>(static_cast<int>(kind)); }

    bool operator==(const DockHUDEvent&) const = default;
};

} // namespace morvick
