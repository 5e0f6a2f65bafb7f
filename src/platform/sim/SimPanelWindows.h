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
    bool isDockPanel(const QWindow* window) const
    {
        for (const QPointer<QWindow>& panel : m_panels)
            if (panel == window)
                return true;
        return false;
    }

private:
    QList<QPointer<QWindow>> m_panels;
};

} // namespace morvick
