#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <optional>

class QMimeData;

namespace morvick {

// The dock's drag format. A dragged tile carries its URL as a plain URL list
// (other programs take it as a file or link) and, under the dock's own type
// "com.morvick.dock-item", the URL's path standardised with symbolic links
// resolved. Every drop target of the dock reads a drag the same way
// (readDroppedURLs). Main thread.
//
// The dock's type alone proves nothing: any program can put it on a drag. A
// drag counts as the dock's own only while it is the tile drag in flight of
// this process, which a private token of this process on the drag shows.
namespace DockDragPayload {

inline constexpr const char* mimeType = "com.morvick.dock-item";
// The private token that ties a payload to the drag in flight of this process.
inline constexpr const char* tokenType = "application/x-morvick-drag-token";

// The types every drop target of the dock takes, in this order: file URLs,
// URLs, the dock's own.
const QStringList& dropTypes();

// A new payload for a tile drag that starts now (makeDockItemPasteboardItem).
QMimeData* make(const QUrl& url);
// The drag in flight ended; payloads made for it stop counting as the dock's.
void finish();
// Whether the drag is the dock's own tile drag of `draggedURL` now in flight.
bool isFromDock(const QMimeData* data, const std::optional<QUrl>& draggedURL);

// The URLs a drop carries, first match wins: file URLs (and spacers, from the
// dock's own drags only) in their order; else web links (http or https with a
// host). May be empty.
QList<QUrl> readDroppedURLs(const QMimeData* data, bool internal);
// The web links of a drag.
QList<QUrl> readWebURLs(const QMimeData* data);
// The objects as URLs, or nothing at all when any one of them is not a URL.
QList<QUrl> urlsFromPasteboardObjects(const QVariantList& objects);

} // namespace DockDragPayload

} // namespace morvick
