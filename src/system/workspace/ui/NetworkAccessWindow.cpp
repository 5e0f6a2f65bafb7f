/*
 * Puts up a small fixed-size window that asks for location access on behalf of one controls object
 * and shows how that request stands. Unless a window is already visible, show() builds a fresh
 * NetworkAccessContent, hands it two callbacks and schedules the request. The controls' changed
 * signal then drives the content's update(), which picks the rows and buttons to show. Done, the
 * title bar's button and close() all lead to a close event, which the event filter turns into
 * windowWillClose() to cancel the request and release the controls. Controls are held through
 * QPointer, so they may be destroyed first.
 */
#include "system/workspace/ui/NetworkAccessWindow.h"

#include "platform/Appearance.h"
#include "platform/Images.h"
#include "platform/Workspace.h"
#include "system/workspace/NetworkAccessControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace morvick {

namespace {

// The content's size without the title bar; show() uses it both to fix the window's size and to
// centre it.
constexpr QSize windowSize(420, 300);
constexpr int paneIconSide = 42;
constexpr int symbolSide = 16;

// Starts from the style's own palette, so roles not set below keep the style's colours.
QPalette paletteFor(bool dark)
{
    QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    const QColor canvas = NetworkAccessWindow::settingsCanvasColor(dark);
    const QColor text = dark ? QColor(0xf5, 0xf5, 0xf7) : QColor(0x1d, 0x1d, 0x1f);
    const QColor secondary = dark ? QColor(0x98, 0x98, 0x9d) : QColor(0x6e, 0x6e, 0x73);
    const QColor control = dark ? QColor(0x3a, 0x3a, 0x3c) : QColor(0xff, 0xff, 0xff);
    palette.setColor(QPalette::Window, canvas);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, control);
    palette.setColor(QPalette::Button, control);
    palette.setColor(QPalette::PlaceholderText, secondary);
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    // The two-argument setColor() calls above write every colour group, so the disabled shades
    // have to come after them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    return palette;
}

// The Wi-Fi pane's icon as System Settings shows it: the white Wi-Fi glyph
// on a blue rounded square.
QPixmap wifiPaneIcon(const Images& images, qreal scale)
{
    // Drawn in device pixels: at scale 2 the side is 84, the corner radius 18.9, the glyph 50 and
    // its offset (84 - 50) / 2 = 17. The device pixel ratio set at the end brings the pixmap back
    // to 42 logical pixels.
    const int side = int(paneIconSide * scale);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, side, side), side * 0.225, side * 0.225);
    painter.fillPath(square, QColor(0x0a, 0x84, 0xff));
    const int glyph = int(side * 0.6);
    painter.drawImage(QPoint((side - glyph) / 2, (side - glyph) / 2),
        images.symbol(QStringLiteral("wifi"), QSize(glyph, glyph), Qt::white));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// The top-level widget itself, not a child of one. It does not own the controls or the images.
class NetworkAccessContent : public QWidget {
public:
    NetworkAccessContent(NetworkAccessControls& controls, const Images& images, std::function<void()> close,
        std::function<void()> openSettings)
        : m_controls(&controls)
        , m_images(images)
        , m_close(std::move(close))
    {
        setObjectName(QStringLiteral("NetworkAccessContent"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(16);
        column->setContentsMargins(24, 24, 24, 24);

        // This layout has no parent widget yet, so its labels become children of the window, and
        // owned by it, when the layout is added to the column.
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        m_paneIcon = new QLabel;
        m_paneIcon->setFixedSize(paneIconSide, paneIconSide);
        header->addWidget(m_paneIcon);
        m_title = new QLabel;
        QFont titleFont = m_title->font();
        titleFont.setPointSizeF(19);
        titleFont.setWeight(QFont::DemiBold);
        m_title->setFont(titleFont);
        header->addWidget(m_title, 1);
        column->addLayout(header);

        m_explanation = new QLabel;
        m_explanation->setWordWrap(true);
        QFont bodyFont = m_explanation->font();
        bodyFont.setPointSizeF(13);
        m_explanation->setFont(bodyFont);
        // Taking the colour from a palette role rather than setting one lets the text follow
        // setPalette() in setDark().
        m_explanation->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_explanation);

        QFont captionFont = font();
        captionFont.setPointSizeF(10);

        // One container holds the symbol, the label and the hint, so that update() shows or hides
        // them together.
        m_enabled = new QWidget;
        auto* enabledColumn = new QVBoxLayout(m_enabled);
        enabledColumn->setContentsMargins(0, 0, 0, 0);
        auto* enabledRow = new QHBoxLayout;
        enabledRow->setSpacing(6);
        m_enabledSymbol = new QLabel;
        m_enabledSymbol->setObjectName(QStringLiteral("enabledSymbol"));
        m_enabledSymbol->setFixedSize(symbolSide, symbolSide);
        enabledRow->addWidget(m_enabledSymbol);
        m_enabledLabel = new QLabel;
        m_enabledLabel->setObjectName(QStringLiteral("enabledLabel"));
        enabledRow->addWidget(m_enabledLabel, 1);
        enabledColumn->addLayout(enabledRow);
        m_hint = new QLabel;
        m_hint->setFont(captionFont);
        m_hint->setForegroundRole(QPalette::PlaceholderText);
        enabledColumn->addWidget(m_hint);
        column->addWidget(m_enabled);

        m_waiting = new QWidget;
        auto* waitingRow = new QHBoxLayout(m_waiting);
        waitingRow->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new QProgressBar;
        // An empty range turns the bar into a busy indicator, as the length of the wait is
        // unknown.
        spinner->setRange(0, 0);
        spinner->setFixedSize(16, 16);
        spinner->setTextVisible(false);
        waitingRow->addWidget(spinner);
        m_waitingText = new QLabel;
        m_waitingText->setFont(captionFont);
        waitingRow->addWidget(m_waitingText, 1);
        column->addWidget(m_waiting);

        m_retry = new QLabel;
        m_retry->setWordWrap(true);
        m_retry->setFont(captionFont);
        m_retry->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_retry);

        // Takes up the spare height, so the buttons stay at the bottom whichever rows are visible.
        column->addStretch(1);

        auto* buttons = new QHBoxLayout;
        m_settings = new QPushButton;
        m_settings->setObjectName(QStringLiteral("locationSettings"));
        // The callback is called without a check, so the caller has to pass a real function.
        connect(m_settings, &QPushButton::clicked, this,
            [openSettings = std::move(openSettings)]() { openSettings(); });
        buttons->addWidget(m_settings);
        buttons->addStretch(1);
        m_done = new QPushButton;
        m_done->setObjectName(QStringLiteral("done"));
        m_done->setDefault(true);
        connect(m_done, &QPushButton::clicked, this, [this]() {
            if (m_close)
                m_close();
        });
        buttons->addWidget(m_done);
        m_allow = new QPushButton;
        m_allow->setObjectName(QStringLiteral("allow"));
        // Makes the same request that show() schedules, so the user can ask again after the first
        // one ended without access.
        connect(m_allow, &QPushButton::clicked, this, [this]() {
            if (m_controls)
                m_controls->requestNetworkAccess();
        });
        buttons->addWidget(m_allow);
        column->addLayout(buttons);

        connect(&controls, &Observable::changed, this, [this]() { update(); });
        // A permission granted in System Settings shows as soon as we are back.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // A closed window keeps its content until the next show() replaces it, so without the
            // visibility check a hidden one would go on refreshing.
            if (state == Qt::ApplicationActive && m_controls && isVisible())
                m_controls->refreshWifi();
        });
        // These two calls touch the labels and must come after all of them exist. The light look
        // is provisional: show() applies the current appearance before the window becomes visible.
        retranslate();
        setDark(false);
    }

    // The pixmaps have their colours and scale drawn into them and do not react to a palette
    // change, so they are made anew on each call.
    void setDark(bool dark)
    {
        m_dark = dark;
        setPalette(paletteFor(dark));
        const qreal scale = devicePixelRatioF();
        m_paneIcon->setPixmap(wifiPaneIcon(m_images, scale));
        const QColor success = NetworkAccessWindow::readableSuccessColor(dark);
        QPixmap symbol = QPixmap::fromImage(m_images.symbol(
            QStringLiteral("checkmark.circle.fill"), QSize(symbolSide, symbolSide) * scale, success));
        symbol.setDevicePixelRatio(scale);
        m_enabledSymbol->setPixmap(symbol);
        // Read after setPalette(), so the copy starts from the new appearance's colours. The
        // label's own WindowText no longer follows the window's palette, which is why it is set
        // again each time.
        QPalette labelPalette = m_enabledLabel->palette();
        labelPalette.setColor(QPalette::WindowText, success);
        m_enabledLabel->setPalette(labelPalette);
    }

    // Hides QWidget::update() and does not repaint by itself. Enabled access wins over a request
    // still marked as running: then the enabled rows and Done show and the rest goes. Otherwise
    // Allow shows, with the waiting row during a request or the retry text once one needs
    // repeating, never both.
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
        // Keeps the button from starting a second request while one is running.
        m_allow->setEnabled(!requesting);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }

private:
    // Sets every text again, since strings put in by code do not change when a translator is
    // installed. They are translated in the context of NetworkAccessWindow, as this class has no
    // Q_OBJECT of its own.
    void retranslate()
    {
        setWindowTitle(NetworkAccessWindow::tr("Wi-Fi networks", "Location permission window"));
        m_title->setText(NetworkAccessWindow::tr("Allow location access"));
        m_explanation->setText(
            NetworkAccessWindow::tr("macOS needs location access to show nearby Wi-Fi network names."));
        m_enabledLabel->setText(NetworkAccessWindow::tr("Location access is enabled."));
        m_hint->setText(NetworkAccessWindow::tr("Open the Wi-Fi banner to see nearby networks."));
        m_waitingText->setText(NetworkAccessWindow::tr("Waiting for location access…"));
        m_retry->setText(NetworkAccessWindow::tr(
            "No permission dialog appeared. Open Location Settings and allow Morvick."));
        m_settings->setText(NetworkAccessWindow::tr("Location Settings…"));
        m_done->setText(NetworkAccessWindow::tr("Done"));
        m_allow->setText(NetworkAccessWindow::tr("Allow location"));
    }

    QPointer<NetworkAccessControls> m_controls;
    // A plain reference, used at each change of appearance, so the images must outlive this
    // widget.
    const Images& m_images;
    std::function<void()> m_close;
    bool m_dark = false;
    QLabel* m_paneIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_explanation = nullptr;
    QWidget* m_enabled = nullptr;
    QLabel* m_enabledSymbol = nullptr;
    QLabel* m_enabledLabel = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_waiting = nullptr;
    QLabel* m_waitingText = nullptr;
    QLabel* m_retry = nullptr;
    QPushButton* m_settings = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_allow = nullptr;
};

} // namespace

// The dependencies are references, so what they refer to must outlive this object. One connection
// serves every window opened later; with no window, followAppearance() does nothing.
NetworkAccessWindow::NetworkAccessWindow(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(dependencies)
{
    connect(&m_deps.appearance, &Appearance::changed, this, &NetworkAccessWindow::followAppearance);
}

// The window has no parent widget to delete it, so it goes here. The filter comes off first, so
// that tearing the window down does not lead back into windowWillClose().
NetworkAccessWindow::~NetworkAccessWindow()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

// The dependencies count only in the call that creates the instance; later calls get the existing
// object and theirs are ignored. The application object owns it, and the QPointer turns null once
// it is deleted.
NetworkAccessWindow& NetworkAccessWindow::shared(Dependencies dependencies)
{
    static QPointer<NetworkAccessWindow> instance;
    if (!instance)
        instance = new NetworkAccessWindow(dependencies, QCoreApplication::instance());
    return *instance;
}

// A bright green for the dark canvas and a deep one for the light canvas, so the text stands out
// from either.
QColor NetworkAccessWindow::readableSuccessColor(bool dark)
{
    return dark ? QColor(0x4c, 0xd9, 0x64) : QColor(0x1a, 0x7f, 0x37);
}

QColor NetworkAccessWindow::settingsCanvasColor(bool dark)
{
    return dark ? QColor(0x1e, 0x1e, 0x20) : QColor(0xf2, 0xf2, 0xf5);
}

// False both before the first opening and for a closed window that is still kept in m_window.
bool NetworkAccessWindow::isVisible() const { return m_window && m_window->isVisible(); }

void NetworkAccessWindow::show(NetworkAccessControls& controls)
{
    if (isVisible()) {
        // Whoever calls marks its controls as presented beforehand, so controls that get no window
        // must have that mark taken back.
        if (m_controls.data() != &controls) {
            // The window keeps serving the controls it opened for.
            controls.setNetworkAccessWindowPresented(false);
            controls.cancelActivity();
        }
        m_window->raise();
        m_window->activateWindow();
        return;
    }

    // Closing only hides the window, so the previous one is disposed of here. Deletion waits for
    // the event loop, in case one of its own handlers is still running.
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->deleteLater();
    }
    m_controls = &controls;
    QPointer<NetworkAccessWindow> self(this);
    auto* window = new NetworkAccessContent(
        controls, m_deps.images,
        [self]() {
            if (self)
                self->close();
        },
        [self]() {
            if (self)
                self->openLocationSettings();
        });
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(windowSize);
    window->installEventFilter(this);
    // Must be set before followAppearance(), which recolours whatever m_window points to.
    m_window = window;
    followAppearance();
    // Centred on the main screen, as a lone window of ours opens.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // setGeometry() leaves out the frame, so the content is what gets centred. On an available
        // area of 1440 by 900 at the origin, its top left corner lands at (510, 300).
        QRect content(QPoint(), windowSize);
        content.moveCenter(screen->availableGeometry().center());
        window->setGeometry(content);
    }
    window->show();
    window->raise();
    window->activateWindow();

    QPointer<NetworkAccessControls> requested(&controls);
    m_requestTask.replace(m_deps.scheduler.after(this, requestDelay, [self, requested]() {
        // By the time the delay is over the window may have been closed or may serve other
        // controls; the request is then dropped.
        if (!self || !requested || !self->isVisible() || self->m_controls.data() != requested.data())
            return;
        requested->requestNetworkAccess();
    }));
}

void NetworkAccessWindow::followAppearance()
{
    // The cast holds because show() is the one place that sets m_window, and it stores a
    // NetworkAccessContent.
    if (auto* content = static_cast<NetworkAccessContent*>(m_window.data()))
        content->setDark(m_deps.appearance.current().dark);
}

void NetworkAccessWindow::close()
{
    if (m_window)
        m_window->close(); // the close event ends the request
}

// Runs before the window handles the event, so the window is still visible during
// windowWillClose(). The base class returns false, which lets the close go ahead.
bool NetworkAccessWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

// The pending request is cancelled first, so it cannot start after the controls' activity has
// ended. On a repeated close event m_controls is already null and the controls are not told twice.
void NetworkAccessWindow::windowWillClose()
{
    m_requestTask.cancel();
    if (auto* controls = m_controls.data()) {
        controls->setNetworkAccessWindowPresented(false);
        controls->cancelActivity();
    }
    m_controls.clear();
}

// The result is ignored. When the user comes back from System Settings, the content's application
// state handler refreshes the controls.
void NetworkAccessWindow::openLocationSettings()
{
    m_deps.workspace.openURLs({ QUrl(QString::fromLatin1(locationSettingsURL)) }, QString(),
        OpenConfiguration(), this, [](Result<RunningApplicationInfo>) {});
}

} // namespace morvick
