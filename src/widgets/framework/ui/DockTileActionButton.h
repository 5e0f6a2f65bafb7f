#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QRectF>

namespace morvick {

// Where a tile's one action button stands (the calculator's copy, the quick
// note's send): at the trailing end of the body, centred on its height, at
// the widget action icon's size.
QRectF trailingActionButtonRect(const QRectF& body, const DockWidgetView::Face& face);

} // namespace morvick
