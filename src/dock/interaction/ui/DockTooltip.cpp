/*
 * Shows a named label beside a frame given in a hosting view's coordinates. A reader widget finds
 * that view and stores it in the shared host. show() takes the view from there, converts the frame
 * to global and then to screen coordinates, and passes a request to the presenter. The owner id
 * sent with each show and hide tells the presenter whose tooltip is meant.
 */
#include "dock/interaction/ui/DockTooltip.h"

#include "dock/interaction/ui/DockTooltipWindow.h"

#include <QEvent>
#include <QWindow>
#include <algorithm>

namespace morvick {

namespace {

const char* const hostingViewProperty = "morvickTooltipHostingView";

} // namespace

DockTooltipHostReader::DockTooltipHostReader(std::shared_ptr<DockTooltipHost> host, QWidget* parent)
    : QWidget(parent), m_host(std::move(host))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    read();
}

void DockTooltipHostReader::markHostingView(QWidget* view)
{
    view->setProperty(hostingViewProperty, true);
}

bool DockTooltipHostReader::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // Joining a window (shown in one, or moved into another) finds the host anew.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        read();
    return result;
}

void DockTooltipHostReader::read()
{
    // Without a native window the host keeps the view it already had.
    if (!m_host || !window()->windowHandle())
        return;
    QList<QWidget*> chain;
    for (QWidget* view = this; view; view = view->parentWidget())
        chain.prepend(view);
    // The chain runs from the root to the reader, so the first marked view is the outermost: in
    // root, A (marked), B (marked), reader, it is A.
    QWidget* found = nullptr;
    for (QWidget* view : std::as_const(chain)) {
        if (view->property(hostingViewProperty).toBool()) {
            found = view;
            break;
        }
    }
    m_host->view = found ? found : parentWidget();
}

DockTooltip::DockTooltip(QString name, DockPosition position, double clearance,
                         std::optional<DockTooltipFollow> follow, QUuid owner)
    : name(std::move(name)), position(position), clearance(clearance), follow(std::move(follow)),
      m_owner(owner)
{
}

DockTooltip::~DockTooltip()
{
    // Goes through the presenter set at this moment, so that one has to outlive the tooltip.
    hide();
}

double DockTooltip::fittingScale(double stored)
{
    return std::max(0.01, stored);
}

std::shared_ptr<DockTooltipHost> DockTooltip::host() const
{
    return environment.host ? environment.host : std::make_shared<DockTooltipHost>();
}

DockTooltipPresenter& DockTooltip::window() const
{
    return presenter ? *presenter : DockTooltipWindow::shared();
}

bool DockTooltip::show(const QRectF& frame)
{
    const std::shared_ptr<DockTooltipHost> host = this->host();
    QWidget* view = host->view;
    if (!view)
        return false;
    QWindow* window = view->window()->windowHandle();
    if (!window || !view->isVisible())
        return false;
    const DesktopCoordinates coordinates = host->coordinates ? host->coordinates() : DesktopCoordinates{};
    const QRectF global = frame.translated(QPointF(view->mapToGlobal(QPoint(0, 0))));
    // The clearance is scaled here, not by the caller: 10 points at a fitting scale of 0.5 are
    // sent as 5.
    const DockTooltipRequest request{name, environment.surfaceStyle, environment.dark, position,
                                     fittingScale(environment.fittingScale) * clearance};
    this->window().show(request, window, m_owner, follow, coordinates.toScreen(global), coordinates);
    return true;
}

void DockTooltip::hide()
{
    window().hide(m_owner);
}

} // namespace morvick
