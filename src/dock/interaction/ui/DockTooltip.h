#pragma once

#include "dock/interaction/DockTooltipRequest.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// The view that a dock's tooltips convert their frames from, held weakly: it
// goes away with the view. The dock view keeps one for its panel's life and
// hands it to every tooltip placed in it. Main thread.
class DockTooltipHost final {
public:
    QPointer<QWidget> view;
    // Maps Qt's global coordinates onto screen coordinates, read at each show.
    std::function<DesktopCoordinates()> coordinates;
};

// Finds the hosting view once it is in a window and stores it in its host:
// the outermost view marked as a hosting view on the way from the window's
// root to the reader, or else the reader's own parent. An invisible child
// that takes no input and is no part of the accessible tree. Main thread.
class DockTooltipHostReader final : public QWidget {
    Q_OBJECT
public:
    DockTooltipHostReader(std::shared_ptr<DockTooltipHost> host, QWidget* parent);

    // Marks `view` as one whose coordinates tooltips placed inside it count in.
    static void markHostingView(QWidget* view);
    // Looks for the hosting view now; nothing while the reader is in no window.
    void read();
    const std::shared_ptr<DockTooltipHost>& host() const { return m_host; }

protected:
    bool event(QEvent* event) override;

private:
    std::shared_ptr<DockTooltipHost> m_host;
};

// A tooltip placed by a tile: shows its name beside a frame of the hosting
// view through the shared tooltip window under an identity of its own, and
// hides it when it goes away, unless another driver has shown a tooltip
// since. The dock view's pointer places one for the strip. Main thread.
class DockTooltip final {
public:
    DockTooltip(QString name, DockPosition position, double clearance,
                std::optional<DockTooltipFollow> follow = std::nullopt, QUuid owner = QUuid::createUuid());
    ~DockTooltip();
    DockTooltip(const DockTooltip&) = delete;
    DockTooltip& operator=(const DockTooltip&) = delete;

    QString name;
    DockPosition position;
    double clearance; // points before the fitting scale
    std::optional<DockTooltipFollow> follow;

    // What the dock hands down to its tiles.
    struct Environment {
        double fittingScale = 1;
        DockSurfaceStyle surfaceStyle = DockSurfaceStyle::system;
        bool dark = false;
        std::shared_ptr<DockTooltipHost> host;
    };
    Environment environment;
    // The shared tooltip window; tests put their own.
    DockTooltipPresenter* presenter = nullptr;

    const QUuid& owner() const { return m_owner; }
    // The dock's fitting scale as tooltips read it: never below 0.01.
    static double fittingScale(double stored);
    // The host tooltips read: the stored one, or one without a view.
    std::shared_ptr<DockTooltipHost> host() const;
    // Shows the label beside `frame` (the hosting view's coordinates);
    // nothing without a hosting view in a window. Answers whether it showed.
    bool show(const QRectF& frame);
    void hide();

private:
    DockTooltipPresenter& window() const;

    QUuid m_owner;
};

} // namespace morvick
