#pragma once

#include "foundation/Geometry.h"
#include "platform/Screens.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace morvick {

// An invisible child laid behind the dock's items that reports where the
// surface is drawn, in screen coordinates (bottom-left origin), whenever it or
// its window moves or resizes. Each distinct frame is reported once, later on
// the main thread, never inside the layout pass that moved it. Clicks pass
// through it.
class DockSurfaceAnchor final : public QWidget {
    Q_OBJECT
public:
    // `coordinates` maps Qt's global coordinates onto screen coordinates.
    DockSurfaceAnchor(std::function<DesktopCoordinates()> coordinates, QWidget* parent = nullptr);
    ~DockSurfaceAnchor() override;

    std::function<void(const Rect&)> changed = [](const Rect&) {};
    void publishScreenFrame();
    const std::optional<Rect>& lastFrame() const { return m_lastFrame; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    std::function<DesktopCoordinates()> m_coordinates;
    std::optional<Rect> m_lastFrame;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace morvick
