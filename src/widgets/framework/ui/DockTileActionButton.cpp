/*
 * Places the button by its centre: with a body ending at 200 and a button 24 wide, the centre is
 * at x 188.
 */
#include "widgets/framework/ui/DockTileActionButton.h"

#include "widgets/framework/DockWidgetFonts.h"

namespace morvick {

QRectF trailingActionButtonRect(const QRectF& body, const DockWidgetView::Face& face)
{
    const QSizeF size = WidgetActionIcon::minimumSize(DockWidgetView::metrics(face));
    QRectF button(QPointF(), size);
    button.moveCenter(QPointF(body.right() - size.width() / 2, body.center().y()));
    return button;
}

} // namespace morvick
