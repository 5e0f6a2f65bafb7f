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
};

struct Look {
    QColor accent;
    bool dark = false;
};

// Working: an open ring; attention: a filled dot with a mark; completed: a
// check; otherwise a quiet ring.
void paintGlyph(QPainter& painter, const QRectF& square, const Flags& flags, const QColor& accent);
void paintTile(QPainter& painter, const QRectF& body, const DockWidgetMetrics& metrics, const TileContent& content,
    const Look& look);
// Where the capsule sits in `body`; empty without one.
QRectF capsuleRect(const QRectF& body, const DockWidgetMetrics& metrics, const TileContent& content);
QString othersBadgeText(int others);

} // namespace AgentActivityPainter

} // namespace morvick
