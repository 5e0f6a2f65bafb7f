#include "integrations/calculator/CalculatorSession.h"

#include "platform/Workspace.h"

namespace morvick {

CalculatorSession::CalculatorSession(const Workspace& workspace, QObject* parent)
    : Observable(parent)
    , m_running(!workspace.runningApplications(QString::fromLatin1(calculatorBundleIdentifier)).isEmpty())
{
}

} // namespace morvick
