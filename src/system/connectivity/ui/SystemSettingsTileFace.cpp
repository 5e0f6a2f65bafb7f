#include "system/connectivity/ui/SystemSettingsTileFace.h"

#include "platform/Images.h"
#include "system/connectivity/SystemSettingsPaneIcons.h"
#include "widgets/framework/DockWidgetMetrics.h"

#include <QCoreApplication>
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
    const double width = side * double(count) + gap * double(count - 1);
    double x = body.center().x() - width / 2;
    const double y = body.center().y() - side / 2;
    for (qsizetype i = 0; i < count; ++i, x += side + gap)
        rects.append(QRectF(x, y, side, side));
    return rects;
}

void paint(QPainter& painter, const QRectF& body, const QList<SystemSettingsAction>& actions,
           const DockWidgetMetrics& metrics)
{
    static const Images images;
    const QList<QRectF> rects = iconRects(body, actions.size(), metrics);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < rects.size(); ++i)
        painter.drawImage(rects[i], SystemSettingsPaneIcons::paneIcon(actions[i], images));
    painter.restore();
}

std::optional<SystemSettingsAction> actionAt(const QRectF& body, const QList<SystemSettingsAction>& actions,
                                             const DockWidgetMetrics& metrics, const QPointF& point)
{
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
    return QLocale().createSeparatedList(titles);
}

} // namespace SystemSettingsTileFace

namespace SystemSettingsPanelRequest {

namespace {
QHash<QString, SystemSettingsAction>& pendingPanels()
{
    static QHash<QString, SystemSettingsAction> pending;
    return pending;
}
} // namespace

void request(const QString& applicationID, SystemSettingsAction action)
{
    pendingPanels().insert(applicationID, action);
}

std::optional<SystemSettingsAction> take(const QString& applicationID)
{
    const auto found = pendingPanels().constFind(applicationID);
    if (found == pendingPanels().cend())
        return std::nullopt;
    const SystemSettingsAction action = *found;
    pendingPanels().remove(applicationID);
    return action;
}

} // namespace SystemSettingsPanelRequest

} // namespace morvick
