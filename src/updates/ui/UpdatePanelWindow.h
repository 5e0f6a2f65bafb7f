#pragma once

#include "updates/MorvickUpdateService.h"

#include <memory>

namespace morvick {

// The update panel as a small window of its own.
std::unique_ptr<UpdatePanel> makeUpdatePanelWindow();

} // namespace morvick
