/*
 * Hands out flat-coloured pictures of simulated windows: both public captures go through
 * capture(), which returns a null image as soon as one check fails, and one mutex covers the
 * checks, the drawing and the count.
 */
#include "platform/sim/SimWindowCapture.h"

#include "platform/sim/SimDesktop.h"

#include <QMutexLocker>

namespace morvick {

QImage SimWindowCapture::capture(quint32 windowNumber, QSize pixels, bool minimized) const
{
    QMutexLocker lock(&m_mutex);
    if (pixels.isEmpty() || !m_desktop.permissions().screenCaptureAllowed)
        return {};
    // Taken only after the size and permission checks, so a call they turn away leaves an armed
    // fault for the next one.
    if (m_desktop.faults().take(QStringLiteral("windowCapture.capture")))
        return {};
    const std::optional<SimWindow> window = m_desktop.window(windowNumber);
    if (!window || window->minimized != minimized || (!minimized && !window->onscreen))
        return {};
    QColor colour(0x4a, 0x90, 0xe2);
    if (const SimRunningApplication* owner = m_desktop.application(window->ownerPid)) {
        if (const SimInstalledApplication* installed
            = m_desktop.installedApplication(owner->info.bundleIdentifier))
            colour = installed->iconColor;
    }
    // Counts pictures made, not calls: whatever returned a null image above is left out.
    ++m_count;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(minimized ? colour.lighter(150) : colour);
    return image;
}

QImage SimWindowCapture::captureWindow(quint32 windowNumber, QSize pixels) const
{
    return capture(windowNumber, pixels, false);
}

QImage SimWindowCapture::captureMinimizedWindow(quint32 windowNumber, QSize pixels) const
{
    return capture(windowNumber, pixels, true);
}

int SimWindowCapture::captureCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

} // namespace morvick
