/*
 * Defines the logging category under which dock view messages are filed.
 */
#include "dock/view/DockViewLogging.h"

namespace morvick {
Q_LOGGING_CATEGORY(lcDockView, "morvick.dock.view")
}
