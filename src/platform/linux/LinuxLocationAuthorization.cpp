#include "platform/linux/LinuxLocationAuthorization.h"

#include <QGuiApplication>
#include <QWindow>

namespace morvick {

bool LinuxLocationAuthorization::isApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void LinuxLocationAuthorization::activateApplication()
{
    // Nothing to bring forward without a window; the prompt never shows here.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) {
            window->requestActivate();
            return;
        }
}

} // namespace morvick
