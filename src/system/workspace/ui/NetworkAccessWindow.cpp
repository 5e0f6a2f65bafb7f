#include "system/workspace/ui/NetworkAccessWindow.h"

#include "platform/Workspace.h"
#include "system/workspace/NetworkAccessControls.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace morvick {

namespace {

// The success colour of readable status text in either appearance.
QColor readableSuccess(bool dark)
{
    return dark ? QColor::fromRgbF(0.4f, 0.85f, 0.55f) : QColor::fromRgbF(0.12f, 0.4f, 0.21f);
}

class NetworkAccessContent : public QWidget {
public:
    NetworkAccessContent(NetworkAccessControls& controls, std::function<void()> close,
                         std::function<void()> openSettings)
        : m_controls(&controls), m_close(std::move(close))
    {
        setObjectName(QStringLiteral("NetworkAccessContent"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(16);
        column->setContentsMargins(24, 24, 24, 24);

        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        auto* icon = new QLabel;
        icon->setFixedSize(42, 42);
        icon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(42, 42));
        header->addWidget(icon);
        auto* title = new QLabel(NetworkAccessWindow::tr("Allow location access"));
        QFont titleFont = title->font();
        titleFont.setPointSizeF(19);
        titleFont.setWeight(QFont::DemiBold);
        title->setFont(titleFont);
        header->addWidget(title, 1);
        column->addLayout(header);

        auto* explanation =
            new QLabel(NetworkAccessWindow::tr("macOS needs location access to show nearby Wi-Fi network names."));
        explanation->setWordWrap(true);
        QFont bodyFont = explanation->font();
        bodyFont.setPointSizeF(13);
        explanation->setFont(bodyFont);
        explanation->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(explanation);

        QFont captionFont = font();
        captionFont.setPointSizeF(10);

        m_enabled = new QWidget;
        auto* enabledColumn = new QVBoxLayout(m_enabled);
        enabledColumn->setContentsMargins(0, 0, 0, 0);
        m_enabledLabel = new QLabel(QStringLiteral("✔ ") + NetworkAccessWindow::tr("Location access is enabled."));
        m_enabledLabel->setObjectName(QStringLiteral("enabledLabel"));
        enabledColumn->addWidget(m_enabledLabel);
        auto* hint = new QLabel(NetworkAccessWindow::tr("Open the Wi-Fi banner to see nearby networks."));
        hint->setFont(captionFont);
        hint->setForegroundRole(QPalette::PlaceholderText);
        enabledColumn->addWidget(hint);
        column->addWidget(m_enabled);

        m_waiting = new QWidget;
        auto* waitingRow = new QHBoxLayout(m_waiting);
        waitingRow->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        spinner->setFixedSize(16, 16);
        spinner->setTextVisible(false);
        waitingRow->addWidget(spinner);
        auto* waitingText = new QLabel(NetworkAccessWindow::tr("Waiting for location access…"));
        waitingText->setFont(captionFont);
        waitingRow->addWidget(waitingText, 1);
        column->addWidget(m_waiting);

        m_retry = new QLabel(NetworkAccessWindow::tr(
            "No permission dialog appeared. Open Location Settings and allow Morvick."));
        m_retry->setWordWrap(true);
        m_retry->setFont(captionFont);
        m_retry->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_retry);

        column->addStretch(1);

        auto* buttons = new QHBoxLayout;
        auto* settings = new QPushButton(NetworkAccessWindow::tr("Location Settings…"));
        settings->setObjectName(QStringLiteral("locationSettings"));
        connect(settings, &QPushButton::clicked, this, [openSettings = std::move(openSettings)]() { openSettings(); });
        buttons->addWidget(settings);
        buttons->addStretch(1);
        m_done = new QPushButton(NetworkAccessWindow::tr("Done"));
        m_done->setObjectName(QStringLiteral("done"));
        m_done->setDefault(true);
        connect(m_done, &QPushButton::clicked, this, [this]() {
            if (m_close)
                m_close();
        });
        buttons->addWidget(m_done);
        m_allow = new QPushButton(NetworkAccessWindow::tr("Allow location"));
        m_allow->setObjectName(QStringLiteral("allow"));
        connect(m_allow, &QPushButton::clicked, this, [this]() {
            if (m_controls)
                m_controls->requestNetworkAccess();
        });
        buttons->addWidget(m_allow);
        column->addLayout(buttons);

        connect(&controls, &Observable::changed, this, [this]() { update(); });
        // A permission granted in System Settings shows as soon as we are back.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_controls && isVisible())
                m_controls->refreshWifi();
        });
        update();
    }

    void update()
    {
        if (!m_controls)
            return;
        const bool enabled = m_controls->networkAccessEnabled();
        const bool requesting = m_controls->requestingNetworkAccess();
        m_enabled->setVisible(enabled);
        m_waiting->setVisible(!enabled && requesting);
        m_retry->setVisible(!enabled && !requesting && m_controls->networkAccessNeedsRetry());
        m_done->setVisible(enabled);
        m_allow->setVisible(!enabled);
        m_allow->setEnabled(!requesting);
        QPalette palette = m_enabledLabel->palette();
        const bool dark = this->palette().color(QPalette::Window).lightness() < 128;
        palette.setColor(QPalette::WindowText, readableSuccess(dark));
        m_enabledLabel->setPalette(palette);
    }

private:
    QPointer<NetworkAccessControls> m_controls;
    std::function<void()> m_close;
    QWidget* m_enabled = nullptr;
    QLabel* m_enabledLabel = nullptr;
    QWidget* m_waiting = nullptr;
    QLabel* m_retry = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_allow = nullptr;
};

} // namespace

NetworkAccessWindow::NetworkAccessWindow(Scheduler& scheduler, Workspace& workspace, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_workspace(workspace)
{
}

NetworkAccessWindow::~NetworkAccessWindow()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

bool NetworkAccessWindow::isVisible() const { return m_window && m_window->isVisible(); }

void NetworkAccessWindow::show(NetworkAccessControls& controls)
{
    if (isVisible()) {
        if (m_controls.data() != &controls) {
            // The window keeps serving the controls it opened for.
            controls.setNetworkAccessWindowPresented(false);
            controls.cancelActivity();
        }
        m_window->raise();
        m_window->activateWindow();
        return;
    }

    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->deleteLater();
    }
    m_controls = &controls;
    QPointer<NetworkAccessWindow> self(this);
    auto* window = new NetworkAccessContent(
        controls,
        [self]() {
            if (self)
                self->close();
        },
        [self]() {
            if (self)
                self->openLocationSettings();
        });
    window->setWindowTitle(tr("Wi-Fi networks", "Location permission window"));
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(420, 300);
    window->installEventFilter(this);
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();

    QPointer<NetworkAccessControls> requested(&controls);
    m_requestTask.replace(m_scheduler.after(this, requestDelay, [self, requested]() {
        if (!self || !requested || !self->isVisible() || self->m_controls.data() != requested.data())
            return;
        requested->requestNetworkAccess();
    }));
}

void NetworkAccessWindow::close()
{
    if (m_window)
        m_window->close(); // the close event ends the request
}

bool NetworkAccessWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

void NetworkAccessWindow::windowWillClose()
{
    m_requestTask.cancel();
    if (auto* controls = m_controls.data()) {
        controls->setNetworkAccessWindowPresented(false);
        controls->cancelActivity();
    }
    m_controls.clear();
}

void NetworkAccessWindow::openLocationSettings()
{
    m_workspace.openURLs({QUrl(QString::fromLatin1(locationSettingsURL))}, QString(), OpenConfiguration(), this,
                         [](Result<RunningApplicationInfo>) {});
}

} // namespace morvick
