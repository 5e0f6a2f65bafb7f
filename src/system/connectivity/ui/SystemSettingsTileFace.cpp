/*
 * Lays out, animates, paints and hit-tests a centred row of square icons. Poses, painting and hit
 * testing all rest on the same layout function, so a click is matched against the squares where
 * the icons come to rest, whatever motion is playing. Painting asks for the poses of the current
 * moment and turns each into a scaled rectangle and an opacity. Callers must pass the same body
 * and metrics to painting and hit testing.
 */
#include "system/connectivity/ui/SystemSettingsTileFace.h"

#include "platform/Images.h"
#include "system/connectivity/SystemSettingsPaneIcons.h"
#include "widgets/framework/DockWidgetMetrics.h"

#include <QCoreApplication>
#include <algorithm>
#include <QHash>
#include <QLocale>
#include <QPainter>

namespace morvick {

namespace SystemSettingsTileFace {

QList<QRectF> iconRects(const QRectF& body, qsizetype count, const DockWidgetMetrics& metrics)
{
    QList<QRectF> rects;
    if (count <= 0)
        return rects;
    const double side = metrics.scaled(42);
    const double gap = metrics.scaled(6);
    // There is one gap fewer than icons: with a side of 42 and a gap of 6, three icons take 3 * 42
    // + 2 * 6 = 138, so the row starts 69 left of the centre.
    const double width = side * double(count) + gap * double(count - 1);
    double x = body.center().x() - width / 2;
    const double y = body.center().y() - side / 2;
    for (qsizetype i = 0; i < count; ++i, x += side + gap)
        rects.append(QRectF(x, y, side, side));
    return rects;
}

QList<IconPose> poses(const QRectF& body, const QList<SystemSettingsAction>& actions,
                      const DockWidgetMetrics& metrics, const Motion& motion)
{
    constexpr double enteringScale = 0.86;
    const QList<QRectF> rects = iconRects(body, actions.size(), metrics);
    // Without an earlier list p is 1 and `before` equals `actions`, so neither the entering,
    // sliding nor leaving branch applies.
    const double p = motion.from ? motion.progress : 1.0;
    // Only the opacity is clamped; the scale uses p as it comes, so progress above 1 makes an
    // entering icon briefly larger than its square.
    const double fade = std::clamp(p, 0.0, 1.0);
    QList<IconPose> result;
    const QList<SystemSettingsAction> before = motion.from.value_or(actions);
    const QList<QRectF> oldRects = iconRects(body, before.size(), metrics);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        IconPose pose {actions[i], rects[i]};
        const qsizetype was = before.indexOf(actions[i]);
        if (was < 0) {
            // Halfway, at p = 0.5, the scale is 0.93 and the opacity 0.5.
            pose.scale = enteringScale + (1 - enteringScale) * p;
            pose.opacity = fade;
        } else if (p < 1) {
            const QRectF& from = oldRects[was];
            pose.rect.moveTopLeft(from.topLeft() + (rects[i].topLeft() - from.topLeft()) * p);
        }
        // The index refers to the new list. The factors multiply, so a press adds to an entrance
        // still playing.
        if (motion.pressed == i) {
            pose.opacity *= 1 - 0.35 * motion.pressDepth;
            if (motion.pressShrinks)
                pose.scale *= 1 - 0.12 * motion.pressDepth;
        }
        result.append(pose);
    }
    // Removed icons come after the current ones, so the first poses keep the indexes of `actions`.
    if (p < 1)
        for (qsizetype j = 0; j < before.size(); ++j)
            if (!actions.contains(before[j]))
                result.append({before[j], oldRects[j], 1 - (1 - enteringScale) * p, 1 - fade});
    return result;
}

void paint(QPainter& painter, const QRectF& body, const QList<SystemSettingsAction>& actions,
           const DockWidgetMetrics& metrics, const Motion& motion)
{
    static const Images images;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // setOpacity() replaces the painter's value, so the caller's opacity is kept here and
    // multiplied into each icon's.
    const double opacity = painter.opacity();
    for (const IconPose& pose : poses(body, actions, metrics, motion)) {
        if (pose.opacity <= 0 || pose.scale <= 0)
            continue;
        QRectF rect(0, 0, pose.rect.width() * pose.scale, pose.rect.height() * pose.scale);
        rect.moveCenter(pose.rect.center());
        painter.setOpacity(opacity * pose.opacity);
        painter.drawImage(rect, SystemSettingsPaneIcons::paneIcon(pose.action, images));
    }
    painter.restore();
}

std::optional<SystemSettingsAction> actionAt(const QRectF& body, const QList<SystemSettingsAction>& actions,
                                             const DockWidgetMetrics& metrics, const QPointF& point)
{
    // A point in a gap or outside the row gives no action.
    const QList<QRectF> rects = iconRects(body, actions.size(), metrics);
    for (qsizetype i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return actions[i];
    return std::nullopt;
}

QString accessibilityValue(const QList<SystemSettingsAction>& actions)
{
    QStringList titles;
    for (SystemSettingsAction action : actions)
        titles << title(action);
    // Uses the default locale, which AppLocalization sets to the interface language.
    return QLocale().createSeparatedList(titles);
}

} // namespace SystemSettingsTileFace


} // namespace morvick
