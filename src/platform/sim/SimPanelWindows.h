#pragma once

#include "platform/PanelWindows.h"

#include <QList>
#include <QPointer>
#include <QWindow>
#include <optional>

namespace morvick {

// Remembers which windows were made dock panels or floating windows of which
// role; there is no window manager
// to tell.
class SimPanelWindows final : public PanelWindows {
    Q_OBJECT
public:
    using PanelWindows::PanelWindows;

    void makeDockPanel(QWindow* window) override { m_panels << QPointer<QWindow>(window); }
    void makeFloatingWindow(QWindow* window, FloatingRole role) override
    {
        m_floating << QPointer<QWindow>(window);
        m_roles << role;
    }
    void willShow(QWindow* window) override
    {
        if (isDockPanel(window) || floatingRole(window))
            ++m_pendingShows;
    }
    void didShow(QWindow* window) override
    {
        if ((isDockPanel(window) || floatingRole(window)) && m_pendingShows > 0) {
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

    std::optional<FloatingRole> floatingRole(const QWindow* window) const
    {
        for (qsizetype i = 0; i < m_floating.size(); ++i)
            if (m_floating[i] == window)
                return m_roles[i];
        return std::nullopt;
    }

private:
    QList<QPointer<QWindow>> m_panels;
    QList<QPointer<QWindow>> m_floating;
    QList<FloatingRole> m_roles;
    int m_pendingShows = 0;
    int m_shows = 0;
};

} // namespace morvick
