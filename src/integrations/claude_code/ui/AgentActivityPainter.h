#pragma once

#include "widgets/framework/DockWidgetMetrics.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace morvick {

// The agent glyph and the agent tile's body, shared by the agent tiles: a
// title line with a count of further sessions, a status line with the glyph,
// and an optional capsule control at the trailing side.
namespace AgentActivityPainter {

struct Flags {
    bool working = false;
    bool needsAttention = false;
    bool completed = false;
};

// The glyph's named symbol: a check once done, a raised hand while the
// person is needed, a waveform while working, a speech bubble otherwise.
QString glyphSymbol(const Flags& flags);
bool sameGlyph(const Flags& a, const Flags& b);

// The bounce a finished turn gives the glyph: its scale `elapsed` seconds
// after it began (1 when at rest).
inline constexpr double bounceSeconds = 0.5;
double bounceScale(double elapsed);
// A change of `completed` swaps the symbol with this ease-in-out.
inline constexpr double completionSwapSeconds = 0.22;
double easeInOut(double t);
// How far a change `elapsed` seconds old has come, 0…1: the symbol swap of
// a change of `completed` eases in and out over 0.22 s, any other over the
// status's 0.2 s ease-out.
double statusProgress(double elapsed);
double glyphProgress(const Flags& from, const Flags& to, double elapsed);
inline constexpr double statusSeconds = 0.2;

struct TileContent {
    QString title;
    QString status;
    Flags flags;
    int others = 0;
    std::optional<QString> capsule;
    // A change that is playing: the status and glyph before it, and how far
    // it has come (0…1, eased). The new status rises into place as it fades
    // in; the old one sinks as it fades out.
    std::optional<QString> statusFrom;
    Flags flagsFrom;
    double progress = 1;
    // The symbol swap's own progress, and the bounce's scale.
    double glyphProgress = 1;
    double glyphScale = 1;
};

struct Look {
    QColor accent;
    bool dark = false;
};

// The glyph's symbol in `accent`, centred in `square` and scaled about its
// centre by `scale`.
void paintGlyph(QPainter& painter, const QRectF& square, const Flags& flags, const QColor& accent, double scale = 1);
// A symbol being replaced: the old one shrinks away as the new one grows in.
void paintGlyphChange(QPainter& painter, const QRectF& square, const Flags& from, const Flags& to,
    const QColor& accent, double progress, double scale = 1);
void paintTile(QPainter& painter, const QRectF& body, const DockWidgetMetrics& metrics, const TileContent& content,
    const Look& look);
// Where the capsule sits in `body`; empty without one.
QRectF capsuleRect(const QRectF& body, const DockWidgetMetrics& metrics, const TileContent& content);
QString othersBadgeText(int others);

} // namespace AgentActivityPainter

} // namespace morvick
