/*
 * Declares the logging category for code that logs dock interaction.
 */
#pragma once

#include <QLoggingCategory>

namespace morvick {
Q_DECLARE_LOGGING_CATEGORY(lcDockInteraction)
}
