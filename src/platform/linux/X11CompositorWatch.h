#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <xcb/xcb.h>

class QWindow;

namespace morvick {

class X11Desktop;

// Whether a compositing manager runs on the screen: it owns the selection
// _NET_WM_CM_S<screen> while it does. Followed through XFixes selection
// events, and handed to WindowTranslucency, with the blur request that
// compositors honouring _KDE_NET_WM_BLUR_BEHIND_REGION read. Main thread.
class X11CompositorWatch final : public QObject {
    Q_OBJECT
public:
    explicit X11CompositorWatch(X11Desktop& desktop, QObject* parent = nullptr);
    ~X11CompositorWatch() override;

    bool composited() const { return m_composited; }

private:
    void handle(const xcb_generic_event_t* event);
    void refresh();
    void requestBlur(QWindow* window, const QList<QRect>& region);

    X11Desktop& m_desktop;
    xcb_atom_t m_selection = 0;
    quint8 m_selectionNotify = 0; // the XFixes event code; 0 without XFixes
    bool m_composited = false;
};

} // namespace morvick
