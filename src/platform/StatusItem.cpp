/*
 * Defines the status item's destructor out of line, nothing more.
 */
#include "platform/StatusItem.h"

namespace morvick {

StatusItem::~StatusItem() = default;

} // namespace morvick
