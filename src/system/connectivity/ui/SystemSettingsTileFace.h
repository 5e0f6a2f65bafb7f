#pragma once

#include "model/SystemSettingsAction.h"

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

// What moves on the tile: a change of the icons that plays (the earlier list
// and the spring's progress) and an icon held down.
struct Motion {
    std::optional<QList<SystemSettingsAction>> from;
    double progress = 1;
    std::optional<qsizetype> pressed;
    double pressDepth = 0; // 0…1
    bool pressShrinks = false;
};
// How one icon stands at a moment of the motion.
struct IconPose {
    SystemSettingsAction action;
    QRectF rect; // before scaling
    double scale = 1;
    double opacity = 1;
};
// Icons that stay slide from their old place to the new one; an added icon
// grows from 0.86 while it fades in, a removed one shrinks to 0.86 while it
// fades out. A pressed icon dims to 65 % and, with motion, shrinks to 0.88.
QList<IconPose> poses(const QRectF& body, const QList<SystemSettingsAction>& actions,
                      const DockWidgetMetrics& metrics, const Motion& motion);
void paint(QPainter& painter, const QRectF& body, const QList<SystemSettingsAction>& actions,
           const DockWidgetMetrics& metrics, const Motion& motion = {});
std::optional<SystemSettingsAction> actionAt(const QRectF& body, const QList<SystemSettingsAction>& actions,
                                             const DockWidgetMetrics& metrics, const QPointF& point);
// What assistive technology reads for the tile: the settings it offers.
QString accessibilityValue(const QList<SystemSettingsAction>& actions);

} // namespace SystemSettingsTileFace

} // namespace morvick
