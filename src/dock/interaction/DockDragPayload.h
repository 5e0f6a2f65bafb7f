#pragma once

#include <QList>
#include <QUrl>
#include <optional>

class QMimeData;

namespace morvick {

// What a drag of a dock tile carries: our own type with the dragged item and
// this process's drag token, and the item's URL as a plain URL list, so other
// programs take it as a file or link.
namespace DockDragPayload {

inline constexpr const char* mimeType = "application/x-morvick-dock-item";

// A new payload for a tile drag that starts now.
QMimeData* make(const QUrl& url);
// The drag in flight ended; payloads made for it stop counting as the dock's.
void finish();
// A drag counts as coming from the dock only when it started in this process,
// is still the drag in flight, and carries the dragged item; the mere presence
// of the type proves nothing.
bool isFromDock(const QMimeData* data, const std::optional<QUrl>& draggedURL);
// The URLs a drop offers.
QList<QUrl> urls(const QMimeData* data);

} // namespace DockDragPayload

} // namespace morvick
