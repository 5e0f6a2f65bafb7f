#pragma once

#include "dock/model/DockWidgetKind.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QList>
#include <memory>

namespace morvick {

class DockStore;
class Observable;
struct DockApplication;

// Where each widget kind's live face comes from. A kind without one keeps the
// generic body.
namespace DockWidgetLiveBodies {

std::shared_ptr<const DockWidgetView::LiveBody> make(
    DockWidgetKind kind, DockStore& store, const DockApplication& application);
// A tile of `kind` appeared in a dock: its service starts when it needs to.
void appeared(DockWidgetKind kind, DockStore& store);
// What the live faces read: a change of any of these means the faces are
// built again.
QList<Observable*> sources(DockStore& store);

} // namespace DockWidgetLiveBodies

} // namespace morvick
