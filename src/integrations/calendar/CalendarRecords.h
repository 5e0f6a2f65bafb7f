#pragma once

#include "integrations/meetings/MeetingLink.h"

#include <QColor>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// A calendar's or reminder list's colour as sRGB components, without alpha.
struct CalendarTint {
    double red = 0.45;
    double green = 0.5;
    double blue = 0.6;

    // The tint of a calendar whose colour cannot be read.
    static CalendarTint fallback() { return {0.45, 0.5, 0.6}; }
    // The colour in sRGB, components as they are (not clamped), alpha dropped.
    static CalendarTint fromCalendarColor(const std::optional<QColor>& color);
    // The colour at full opacity.
    QColor color(double alpha = 1.0) const;
    bool operator==(const CalendarTint&) const = default;
};
size_t qHash(const CalendarTint& tint, size_t seed = 0);

// One calendar that can hold events; identified by `id`.
struct CalendarSource {
    QString id;
    QString title;
    CalendarTint tint;
    bool writable = false;
    bool isDefault = false;
};

// One occurrence of one event, a snapshot the views copy freely.
struct CalendarEventSummary {
    QString id; // identifies this occurrence
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    QString calendarName;
    QString eventIdentifier; // shared by all occurrences of a series; empty when the store gives none
    bool editable = false;
    bool recurring = false;
    QString notes;
    QString calendarID;
    CalendarTint tint;
    QString location;
    std::optional<QUrl> url;
    std::optional<MeetingLink> meeting;
    bool declined = false;

    // Exact: a change of any field, the tint or `declined` included, is a change.
    bool operator==(const CalendarEventSummary&) const = default;

    // The store identifier (or `fallbackBase`) followed by the start in
    // seconds since 1970, written shortest and always with a fraction.
    static QString occurrenceIdentifier(const QString& storeIdentifier, const QDateTime& start,
        const QString& fallbackBase);
    // The seconds part alone: "1800000000.0", "-86400.0", "1800000000.5".
    static QString startSecondsText(const QDateTime& start);
};

} // namespace morvick
