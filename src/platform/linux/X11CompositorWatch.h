#pragma once

#include "platform/WindowTranslucency.h"

#include <QHash>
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
// compositors honouring _KDE_NET_WM_BLUR_BEHIND_REGION read (written only
// while one announces it on the root window: the glass changes at every
// frame of a hover, and each write costs the server and us an event), and with
// the shapes (XFixes regions, bounding and input) that cut each window to what
// it draws. Main thread.
class X11CompositorWatch final : public QObject {
    Q_OBJECT
public:
    explicit X11CompositorWatch(X11Desktop& desktop, QObject* parent = nullptr);
    ~X11CompositorWatch() override;

    bool composited() const { return m_composited; }
    // Whether a compositor announced that it blurs behind the region windows ask for.
    bool blurHonoured() const { return m_blurHonoured; }

private:
    void handle(const xcb_generic_event_t* event);
    void refresh();
    void requestBlur(QWindow* window, const QList<QRect>& region);
    // Gives a window the shape (bounding and input) of what it draws.
    void applyShape(QWindow* window, const WindowTranslucency::Shape& shape);
    void writeBlur(QWindow* window, const QList<QRect>& region);
    bool readBlurAnnouncement();

    X11Desktop& m_desktop;
    xcb_atom_t m_selection = 0;
    quint8 m_selectionNotify = 0; // the XFixes event code; 0 without XFixes
    bool m_regions = false;       // whether XFixes has regions to shape windows with
    bool m_composited = false;
    bool m_blurHonoured = false;
    // What each window last asked to have blurred, written once a compositor
    // announces the blur.
    QHash<QWindow*, QList<QRect>> m_wantedBlur;
};

} // namespace morvick
