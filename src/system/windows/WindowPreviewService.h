#pragma once

#include "foundation/Observable.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class WindowList;
class WindowServer;
class Workspace;
struct DockApplication;

// One window offered by the window-preview card.
struct WindowPreview {
    quint32 number = 0;
    QString title; // empty without screen-recording access
    QRectF bounds; // window-server coordinates (top-left origin)
    bool onscreen = true;
    bool operator==(const WindowPreview&) const = default;
};

// The windows of one application for its window-preview card, read from the
// window server's list: its ordinary (layer 0) windows of a useful size,
// front to back. The platform gives no window pixels, so a preview is the
// window's title and shape. Main thread.
class WindowPreviewService final : public Observable {
    Q_OBJECT
public:
    // Windows smaller than this on either side are not worth a preview.
    static constexpr double minimumSide = 50;

    struct Dependencies {
        const Workspace& workspace;
        const WindowList& windowList;
        const WindowServer& windowServer;
        const DesktopActivityGate& gate;
    };

    explicit WindowPreviewService(Dependencies dependencies, QObject* parent = nullptr);

    // Previews show only once screen capture is granted; never asks.
    bool accessGranted() const;
    // Reads the application's windows afresh; true when there is at least one
    // (false while the desktop is inactive, and then the list is empty).
    bool refresh(const DockApplication& application);
    // The card opened: reads the windows unless they are already this
    // application's.
    void load(const DockApplication& application);
    // The card closed: forgets the windows.
    void end();

    const QList<WindowPreview>& previews() const { return m_previews; }
    // The application the list belongs to (its tile identifier).
    const std::optional<QString>& applicationID() const { return m_applicationID; }

private:
    QList<WindowPreview> windowsOf(const DockApplication& application) const;

    Dependencies m_deps;
    QList<WindowPreview> m_previews;
    std::optional<QString> m_applicationID;
};

} // namespace morvick
