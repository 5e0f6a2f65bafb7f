#include "system/windows/DockWindowMinimizer.h"

#include "platform/Accessibility.h"
#include "platform/Screens.h"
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

void DockWindowMinimizer::setTileFrame(const std::optional<QString>& key, const Rect& frame)
{
    if (!key || key->isEmpty())
        return;
    quint32 display = 0;
    if (m_deps.screens) {
        const QPointF centre(frame.midX(), frame.midY());
        for (const ScreenInfo& screen : m_deps.screens->screens()) {
            if (screen.frame.contains(centre)) {
                display = screen.displayNumber;
                break;
            }
        }
    }
    m_targets[*key].insert(display, frame);
}

void DockWindowMinimizer::keepTargets(const QSet<QString>& keys)
{
    for (auto it = m_targets.begin(); it != m_targets.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_targets.erase(it);
}

void DockWindowMinimizer::forgetDisplay(std::optional<quint32> displayNumber)
{
    if (!displayNumber)
        return;
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        it->remove(*displayNumber);
        it = it->isEmpty() ? m_targets.erase(it) : std::next(it);
    }
}

void DockWindowMinimizer::stop()
{
    m_retry.cancel();
    set(m_active, false);
}

} // namespace morvick
