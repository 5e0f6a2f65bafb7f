#pragma once

#include <QString>
#include <QVariantMap>

namespace morvick {

// What one application asked its dock tile to show through the
// launcher-entry interface, and the reading of an "Update" signal's
// properties into it. Values no badge can show are refused (a negative count,
// a progress that is no number) or clamped (a count beyond the badge's
// twelve digits, a progress outside 0 … 1); what the signal leaves out, or
// gives as a value of another kind, stays as it was. Plain value, any thread.
struct LauncherEntryState {
    // The largest count shown: twelve digits, as long as a badge's text may be.
    static constexpr qint64 maximumCount = 999'999'999'999;

    qint64 count = 0;
    bool countVisible = false;
    double progress = 0;
    bool progressVisible = false;
    bool urgent = false;

    bool operator==(const LauncherEntryState&) const = default;

    // `state` with the properties of one "Update" signal applied.
    static LauncherEntryState updated(LauncherEntryState state, const QVariantMap& properties);
    // The label a tile carries: its count while shown and above zero; else
    // its progress while shown, in whole percent ("42%"); else a bullet while
    // it is urgent; empty for none.
    static QString labelOf(const LauncherEntryState& state);
};

} // namespace morvick
