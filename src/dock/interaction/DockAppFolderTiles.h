#pragma once

#include "model/DockAppFolder.h"
#include "model/DockApplication.h"

#include <QImage>
#include <QList>
#include <QString>

namespace morvick {

class DockStore;

// An app folder as one dock tile: the tile's application (a pseudo path under
// "/morvick/app-folder/", never running, never pinned) with a composite icon
// of up to nine of its applications on a plate. Both are kept in small
// process-wide caches that are emptied in one go when they reach 12 entries.
// Main thread.
namespace DockAppFolderTiles {

inline constexpr int cacheLimit = 12;

DockApplication tileApplication(const DockAppFolder& folder, DockStore& store);
QImage folderIcon(const DockAppFolder& folder, DockStore& store);
// The composite: a 128-point plate (512 pixels) with the icons in rows of up
// to three, each row centred.
QImage composeFolderIcon(const QList<QImage>& icons);

// For tests.
int cachedTileApplications();
int cachedFolderIcons();
void clearCaches();

} // namespace DockAppFolderTiles

} // namespace morvick
