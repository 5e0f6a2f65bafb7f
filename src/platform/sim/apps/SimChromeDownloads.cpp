/*
 * Shows a browser download in the toolbar as accessibility elements: a button that names the file
 * and its state, with a progress indicator inside while the download runs. Installing supplies the
 * toolbar and comes first; starting, progress, finishing and cancelling then retitle the same
 * button until it is cleared. Whether the two handles are valid decides what is created and what
 * is reused.
 */
#include "platform/sim/apps/SimChromeDownloads.h"

#include "platform/sim/SimAccessibilityWorld.h"

#include <cmath>

namespace morvick {

SimChromeDownloads::SimChromeDownloads(SimAccessibilityWorld& world)
    : m_world(world)
{
}

void SimChromeDownloads::install(int pid)
{
    m_pid = pid;
    // The desktop may already show the browser's windows; the toolbar goes
    // into the front one then.
    const AXElement application = m_world.hasApplication(pid)
        ? AXElement::application(pid)
        : m_world.addApplication(pid, QStringLiteral("Google Chrome"));
    const auto windows = m_world.read(application, QString::fromLatin1(ax::windows));
    // A failed read, a value that is not a list and an empty list all end in a new window.
    const auto list = windows ? windows->elements() : std::nullopt;
    m_window = list && !list->isEmpty()
        ? list->first()
        : m_world.add(application, QStringLiteral("AXWindow"), QStringLiteral("New Tab - Google Chrome"));
    const AXElement frame = m_world.add(m_window, QStringLiteral("AXGroup"));
    m_toolbar = m_world.add(frame, QStringLiteral("AXToolbar"));
    m_world.add(m_toolbar, QStringLiteral("AXButton"), QStringLiteral("Back"));
    m_world.add(m_toolbar, QStringLiteral("AXTextField"), QStringLiteral("Address and search bar"));
    m_world.add(m_window, QStringLiteral("AXWebArea"), QStringLiteral("New Tab"));
    // Handles from an earlier install belong to another toolbar, so the next download must create
    // its own.
    m_button = {};
    m_indicator = {};
}

void SimChromeDownloads::retitle(const QString& title, const QString& description)
{
    // The button appears with the first download and is then reused, which keeps the indicator
    // inside it in place.
    if (!m_button.isValid()) {
        m_button = m_world.add(m_toolbar, QStringLiteral("AXButton"), title);
        m_world.set(m_button, QString::fromLatin1(ax::identifier), QStringLiteral("download-bubble"));
    } else {
        m_world.set(m_button, QString::fromLatin1(ax::title), title);
    }
    m_world.set(m_button, QString::fromLatin1(ax::description), description);
}

void SimChromeDownloads::start(const QString& name)
{
    m_name = name;
    retitle(QStringLiteral("Downloading %1").arg(name), QStringLiteral("Downloads"));
    if (!m_indicator.isValid()) {
        m_indicator = m_world.add(m_button, QStringLiteral("AXProgressIndicator"));
        // The value stays empty until setProgress() knows how far the download is.
        m_world.set(m_indicator, QString::fromLatin1(ax::value), AXValue());
    }
}

void SimChromeDownloads::setProgress(double fraction)
{
    // Progress without a running indicator, for instance after finish(), starts the last named
    // download again.
    if (!m_indicator.isValid())
        start(m_name);
    // Rounded down, so 0.999 shows 99 and not 100 too early. The indicator gets the exact value:
    // 0.456 gives 45 in the title and 45.6 there. Nothing clamps the fraction, so it must lie
    // between 0 and 1.
    const int percent = int(std::floor(fraction * 100));
    retitle(QStringLiteral("Downloading %1, %2 %").arg(m_name).arg(percent), QStringLiteral("Downloads"));
    m_world.set(m_indicator, QString::fromLatin1(ax::value), AXValue(fraction * 100));
    m_world.set(m_indicator, QStringLiteral("AXMinValue"), AXValue(0.0));
    m_world.set(m_indicator, QStringLiteral("AXMaxValue"), AXValue(100.0));
}

void SimChromeDownloads::finish()
{
    if (m_indicator.isValid())
        m_world.remove(m_indicator);
    // Without the reset, the next start() would take the removed indicator for a live one and add
    // none.
    m_indicator = {};
    retitle(m_name, QStringLiteral("Download complete"));
}

void SimChromeDownloads::cancel()
{
    if (m_indicator.isValid())
        m_world.remove(m_indicator);
    m_indicator = {};
    retitle(m_name, QStringLiteral("Download canceled"));
}

void SimChromeDownloads::clear()
{
    if (m_button.isValid())
        m_world.remove(m_button);
    m_button = {};
    // The indicator sat inside the button, so its handle is dropped along with it.
    m_indicator = {};
}

} // namespace morvick
