/*
 * Defines the category under which drop handling logs its messages.
 */
#include "widgets/framework/DockInteractionLogging.h"

namespace morvick {
Q_LOGGING_CATEGORY(lcDockInteraction, "morvick.dock.interaction")
}
