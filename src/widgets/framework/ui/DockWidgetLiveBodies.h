#pragma once

#include "model/DockWidgetKind.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QList>
#include <functional>
#include <memory>

namespace morvick {

class DockStore;
class DockInteractionState;
class Observable;
struct DockApplication;

// Where each widget kind's live face comes from. A kind without one keeps the
// generic body.
namespace DockWidgetLiveBodies {

// The kinds that have a live face, so the only ones offered to the user. On
// this machine's own desktop the faces that read another application's
// window (the ChatGPT and Xcode ones) have nothing to read: those stay plain.
QList<DockWidgetKind> liveKinds(bool realDesktop = false);
// `state` is what the tile keeps for its kind (tileState), if anything.
std::shared_ptr<const DockWidgetView::LiveBody> make(DockWidgetKind kind, DockStore& store,
                                                     const DockApplication& application,
                                                     const std::shared_ptr<DockWidgetView::LiveState>& state);
// What a tile of `kind` keeps of its own while it stands in a dock, with its
// hold on the store's service made on first use; none for kinds that only
// share the store's lasting services. `interaction` tells whether the tile's
// dock is on screen.
std::shared_ptr<DockWidgetView::LiveState> tileState(DockWidgetKind kind, DockStore& store,
                                                     DockInteractionState* interaction = nullptr);
// A tile of `kind` appeared in a dock: its service starts when it needs to.
void appeared(DockWidgetKind kind, DockStore& store);
// What the live faces read besides the tiles' own states: a change of any of these means the faces are
// built again.
QList<Observable*> sources(DockStore& store);
// Calls `changed` on `receiver`'s thread whenever one of the sources changes,
// the services the store makes later among them.
void followSources(DockStore& store, QObject* receiver, const std::function<void()>& changed);

} // namespace DockWidgetLiveBodies

} // namespace morvick
