#pragma once

#include "model/DockNoticeKind.h"
#include "system/audio_display/DisplayBrightness.h"
#include "system/audio_display/DockHUDEvent.h"
#include "system/audio_display/ExternalDisplayVolume.h"
#include "system/audio_display/SystemMediaKeys.h"
#include "system/audio_display/SystemNoticeMonitor.h"
#include "system/audio_display/SystemStatusMonitor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <optional>

namespace morvick {

// The status HUD's sources, as the dock window drives them.

} // namespace morvick
