#include "system/windows/DockWindowMinimizer.h"

#include "platform/Accessibility.h"
#include "platform/UserDefaults.h"
#include "platform/WindowServer.h"
#include "system/session/DesktopActivityGate.h"

#include <QPointer>

namespace morvick {

DockWindowMinimizer::DockWindowMinimizer(Dependencies dependencies, QObject* parent)
    : Observable(parent), m_deps(dependencies)
{
    m_deps.defaults.set(QString::fromLatin1(settingKey), PlistValue(false));
}

DockWindowMinimizer::~DockWindowMinimizer() = default;

void DockWindowMinimizer::setEnabled(bool enabled)
{
    set(m_enabled, enabled);
    m_deps.defaults.set(QString::fromLatin1(settingKey), PlistValue(enabled));
    refresh();
}

void DockWindowMinimizer::refresh()
{
    if (!m_deps.gate.suspended()) {
        const bool permitted = m_deps.accessibility.isProcessTrusted(false)
                               && m_deps.windowServer.preflightScreenCaptureAccess();
        if (m_enabled && permitted) {
            set(m_error, std::optional<QString>());
            set(m_active, true);
        } else {
            set(m_active, false);
        }
    }
    updateRetryTimer(m_enabled && !m_active);
}

void DockWindowMinimizer::updateRetryTimer(bool needed)
{
    if (!needed || m_deps.gate.suspended()) {
        m_retry.cancel();
        return;
    }
    if (m_retry.isActive())
        return;
    QPointer<DockWindowMinimizer> self(this);
    m_retry.replace(m_deps.scheduler.every(
        this, retryInterval,
        [self] {
            if (self)
                self->refresh();
        },
        0.5));
}

void DockWindowMinimizer::stop()
{
    m_retry.cancel();
    set(m_active, false);
}

} // namespace morvick
