#pragma once

#include "platform/PanelWindows.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace morvick {

// Remembers which windows were made dock panels; there is no window manager
// to tell.
class SimPanelWindows final : public PanelWindows {
    Q_OBJECT
public:
    using PanelWindows::PanelWindows;

    void makeDockPanel(QWindow* window) override { m_panels << QPointer<QWindow>(window); }
    void willShow(QWindow* window) override
    {
        if (isDockPanel(window))
            ++m_pendingShows;
    }
    void didShow(QWindow* window) override
    {
        if (isDockPanel(window) && m_pendingShows > 0) {
            --m_pendingShows;
            ++m_shows;
        }
    }
    // How often a panel was shown with its state said again, before and after.
    int shows() const { return m_shows; }
    bool isDockPanel(const QWindow* window) const
    {
        for (const QPointer<QWindow>& panel : m_panels)
            if (panel == window)
                return true;
        return false;
    }

private:
    QList<QPointer<QWindow>> m_panels;
    int m_pendingShows = 0;
    int m_shows = 0;
};

} // namespace morvick
