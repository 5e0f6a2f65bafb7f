#pragma once

#include "updates/MorvickUpdateService.h"

#include <QImage>
#include <functional>
#include <memory>

namespace morvick {

class Images;

// The update panel as a window of its own, showing `model`. `brandMark` is
// the product's mark for the header; `reduceMotion` says whether the
// desktop asks for no motion (none: no motion).
std::unique_ptr<UpdatePanel> makeUpdatePanelWindow(MorvickUpdateModel& model, const Images& images,
                                                   QImage brandMark, std::function<bool()> reduceMotion = {});

} // namespace morvick
