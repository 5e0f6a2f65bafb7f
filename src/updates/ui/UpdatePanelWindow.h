#pragma once

#include "updates/MorvickUpdateService.h"

#include <QImage>
#include <memory>

namespace morvick {

class Images;

// The update panel as a window of its own, showing `model`. `brandMark` is
// the product's mark for the header.
std::unique_ptr<UpdatePanel> makeUpdatePanelWindow(MorvickUpdateModel& model, const Images& images,
                                                   QImage brandMark);

} // namespace morvick
