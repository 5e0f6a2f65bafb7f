#pragma once

#include "dock/model/DockPreferences.h"
#include "dock/model/DockWidgetKind.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace morvick {

// The face of a widget tile: its frame, the application's icon and the
// widget's title. The live bodies of each kind come with their features.
namespace DockWidgetView {

struct Face {
    DockWidgetKind kind = DockWidgetKind::clock;
    QString applicationName;
    QImage icon;
    double iconSize = 60; // u × zoom
    DockSurfaceStyle style = DockSurfaceStyle::system;
    bool dark = false;
    bool reduceTransparency = false;
    QColor accent;
    bool operator==(const Face&) const = default;
};

void paint(QPainter& painter, const QRectF& rect, const Face& face);

} // namespace DockWidgetView

} // namespace morvick
