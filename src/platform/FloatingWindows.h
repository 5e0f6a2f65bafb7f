#pragma once

#include "platform/PanelWindows.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace morvick {

// The windows that float beside the dock (its tooltip, fans, cards, the
// status HUD) as the window manager should know them: each of its role's
// type, on every workspace as the dock is, kept above and out of task bars
// and pagers, said again before and after every show (a hide withdraws the
// window and the window manager forgets). The desktop platform names the
// window system's panel windows here while it lives; without them nothing is
// told. Main thread.
class FloatingWindows final : public QObject {
    Q_OBJECT
public:
    using Role = PanelWindows::FloatingRole;

    static FloatingWindows& shared();

    void setPanelWindows(PanelWindows* panelWindows) { m_panelWindows = panelWindows; }
    // Makes the top-level `window` native now and tells its role; lasts as
    // long as the window.
    void adopt(QWidget* window, Role role);
    // Tells the role of a window that the window manager never manages (a
    // menu), once it is native; nothing to say again at its shows.
    void describe(QWidget* window, Role role);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    QPointer<PanelWindows> m_panelWindows;
};

} // namespace morvick
