#pragma once

#include "platform/Accessibility.h"

#include <QString>

namespace morvick {

class SimAccessibilityWorld;

// The download control in the toolbar of the simulated Chrome's window, as
// Accessibility shows it: a button whose title tells the running download
// and its share done, with a progress indicator inside while it runs.
class SimChromeDownloads {
public:
    explicit SimChromeDownloads(SimAccessibilityWorld& world);

    // Builds the window of the running browser `pid`, without a download.
    void install(int pid);
    int pid() const { return m_pid; }

    // A download of `name` starts; its share is unknown until told.
    void start(const QString& name);
    void setProgress(double fraction);
    // The download finished; the toolbar says so until cleared.
    void finish();
    void cancel();
    // The download control goes away.
    void clear();

    AXElement toolbar() const { return m_toolbar; }

private:
    void retitle(const QString& title, const QString& description);

    SimAccessibilityWorld& m_world;
    int m_pid = 0;
    AXElement m_window;
    AXElement m_toolbar;
    AXElement m_button;
    AXElement m_indicator;
    QString m_name;
};

} // namespace morvick
