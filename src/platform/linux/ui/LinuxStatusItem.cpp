#include "platform/linux/ui/LinuxStatusItem.h"

#include "platform/linux/X11SystemTray.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace morvick {

LinuxStatusItem::LinuxStatusItem(X11Desktop* x11, QObject* parent) : StatusItem(parent)
{
    // Made even with no tray yet: with autostart the program can start before
    // the panel that hosts the tray.
    makeTrayIcon();
    m_wasAvailable = isAvailable();
    if (x11) {
        m_systemTray = std::make_unique<X11SystemTray>(*x11);
        connect(m_systemTray.get(), &X11SystemTray::hostChanged, this, [this] { trayChanged(); });
        connect(m_systemTray.get(), &X11SystemTray::iconPlaced, this, [this] { applyImage(); });
        // The tray turned light or dark: the glyph follows.
        connect(m_systemTray.get(), &X11SystemTray::colorsChanged, this, [this] { applyImage(); });
    } else {
        m_trayPoll.setInterval(trayPollMilliseconds);
        connect(&m_trayPoll, &QTimer::timeout, this, [this] {
            if (isAvailable() != m_wasAvailable)
                trayChanged();
        });
        if (!m_wasAvailable)
            m_trayPoll.start();
    }
    // Our own frameless window, not a Qt::Popup: a popup grabs the pointer and
    // would starve the dock's hover tracking while it is open.
    m_popover = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_popover->setObjectName(QStringLiteral("MorvickPopover"));
    m_popover->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(m_popover);
    layout->setContentsMargins(0, 0, 0, 0);
    m_popover->installEventFilter(this);
    // A desktop switching between light and dark changes the text colour a
    // template is painted in, when the tray names no colour of its own.
    qApp->installEventFilter(this);
    // The icon shows once it has an image (setImage).
}

LinuxStatusItem::~LinuxStatusItem() { delete m_popover.data(); }

bool LinuxStatusItem::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void LinuxStatusItem::makeTrayIcon()
{
    delete m_tray.data();
    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context)
            return;
        // The click on the icon itself took the focus from an open popover
        // and closed it already; that click was the close.
        if (m_closedByDeactivation.isValid() && m_closedByDeactivation.elapsed() < 300)
            return;
        emit clicked();
    });
    m_tray->setToolTip(m_toolTip);
    applyImage();
    showIcon();
}

void LinuxStatusItem::trayChanged()
{
    m_wasAvailable = isAvailable();
    if (m_systemTray) {
        // Qt puts the icon into a tray that arrives; it takes that tray's colour.
        applyLabel();
        applyImage();
    } else if (m_wasAvailable) {
        // Which kind of tray Qt talks to is settled when the icon is made.
        m_trayPoll.stop();
        makeTrayIcon();
    }
    emit availabilityChanged();
}

void LinuxStatusItem::showIcon()
{
    if (!m_tray || m_image.isNull())
        return;
    m_tray->setVisible(m_visible && !m_removed);
    applyLabel();
}

void LinuxStatusItem::setVisible(bool visible)
{
    m_visible = visible;
    showIcon();
}

bool LinuxStatusItem::isVisible() const { return m_tray && m_visible && !m_removed && isAvailable(); }

void LinuxStatusItem::setImage(const QImage& image, bool isTemplate)
{
    m_image = image;
    m_template = isTemplate;
    applyImage();
    showIcon();
}

void LinuxStatusItem::applyImage()
{
    if (!m_tray)
        return;
    QImage shown = m_image;
    if (m_template && !m_image.isNull()) {
        // A template is a mask, painted in the colour the tray asks for, else
        // in the desktop's text colour.
        const std::optional<QColor> trayColor = m_systemTray ? m_systemTray->iconColor() : std::nullopt;
        shown = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&shown);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shown.rect(), trayColor.value_or(QGuiApplication::palette().color(QPalette::WindowText)));
    }
    m_tray->setIcon(QIcon(QPixmap::fromImage(shown)));
}

void LinuxStatusItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_tray)
        m_tray->setToolTip(text);
}

void LinuxStatusItem::setAccessibilityLabel(const QString& text)
{
    m_label = text;
    applyLabel();
}

QWidget* LinuxStatusItem::trayIconWindow()
{
    // The tray holds the icon's own window, made by Qt while a tray is there.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") == 0)
            return window;
    }
    return nullptr;
}

void LinuxStatusItem::applyLabel()
{
    QWidget* window = trayIconWindow();
    if (!window)
        return;
    // Its name is what the tray and assistive technology read.
    window->setWindowTitle(m_label);
    window->setAccessibleName(m_label);
    if (m_systemTray)
        m_systemTray->followIcon(xcb_window_t(window->winId()));
}

void LinuxStatusItem::setPopoverContent(QWidget* content)
{
    if (!m_popover) {
        delete content;
        return;
    }
    QLayout* layout = m_popover->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (content)
        layout->addWidget(content);
}

void LinuxStatusItem::setPopoverContentSize(const QSize& size)
{
    if (m_popover)
        m_popover->resize(size);
}

bool LinuxStatusItem::showPopover(bool /*animated*/)
{
    if (!isVisible() || !m_popover)
        return false;
    // Below the icon when the tray tells where it is, else under the top-right
    // corner of the primary screen, where menu-bar items live.
    QRect anchor = m_tray->geometry();
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (anchor.isEmpty())
        anchor = QRect(area.right() - 24, area.top(), 24, 0);
    QPoint topLeft(anchor.center().x() - m_popover->width() / 2, anchor.bottom() + 1);
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - m_popover->width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - m_popover->height())));
    m_popover->move(topLeft);
    m_popover->show();
    m_popover->raise();
    m_popover->activateWindow();
    return true;
}

void LinuxStatusItem::closePopover(bool /*animated*/)
{
    if (m_popover && m_popover->isVisible())
        m_popover->hide();
}

bool LinuxStatusItem::isPopoverShown() const { return m_popover && m_popover->isVisible(); }

void LinuxStatusItem::remove()
{
    closePopover(false);
    m_removed = true;
    if (m_tray)
        m_tray->hide();
}

bool LinuxStatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        applyImage();
    if (watched == m_popover) {
        // A click in another window takes the focus away: the popover is transient.
        if (event->type() == QEvent::WindowDeactivate && m_popover->isVisible()) {
            m_closedByDeactivation.start();
            m_popover->hide();
        }
        // Whatever hid it (our close, a click elsewhere, Escape) closed it.
        if (event->type() == QEvent::Hide)
            emit popoverDidClose();
    }
    return StatusItem::eventFilter(watched, event);
}

} // namespace morvick
