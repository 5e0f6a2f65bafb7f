#pragma once

#include "system/connectivity/SystemSettingsAction.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace morvick {

struct DockWidgetMetrics;

// The system-settings tile: one to three pane icons in a row, centred in the
// body the widget frame gives, each a button that opens its setting's panel.
namespace SystemSettingsTileFace {

// The icons' squares, in stored order.
QList<QRectF> iconRects(const QRectF& body, qsizetype count, const DockWidgetMetrics& metrics);
void paint(QPainter& painter, const QRectF& body, const QList<SystemSettingsAction>& actions,
           const DockWidgetMetrics& metrics);
std::optional<SystemSettingsAction> actionAt(const QRectF& body, const QList<SystemSettingsAction>& actions,
                                             const DockWidgetMetrics& metrics, const QPointF& point);
// What assistive technology reads for the tile: the settings it offers.
QString accessibilityValue(const QList<SystemSettingsAction>& actions);

} // namespace SystemSettingsTileFace

// A click on a tile's icon asks for that setting's panel; the tile's card
// takes the request when it builds its content. Main thread only.
namespace SystemSettingsPanelRequest {
void request(const QString& applicationID, SystemSettingsAction action);
std::optional<SystemSettingsAction> take(const QString& applicationID);
} // namespace SystemSettingsPanelRequest

} // namespace morvick
