#include "widgets/framework/ui/DockCardAnchor.h"

#include "dock/interaction/DockInteractionState.h"
#include "dock/view/DockColors.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

DockCardWindow::DockCardWindow(DockSurfaceStyle style, bool dark, QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_style(style)
    , m_dark(dark)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(content);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, dark ? Qt::white : QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::WindowText));
    setPalette(palette);
}

void DockCardWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    QColor fill = DockColors::tileFill(m_dark, m_style);
    if (DockColors::isTranslucent(m_style, false))
        fill.setAlphaF(0.94f);
    painter.fillPath(path, fill);
    painter.setPen(QColor(m_dark ? 255 : 0, m_dark ? 255 : 0, m_dark ? 255 : 0, 40));
    painter.drawPath(path);
}

void DockCardWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DockCardWindow::closeEvent(QCloseEvent* event)
{
    emit closed();
    QWidget::closeEvent(event);
}

DockCardAnchor::DockCardAnchor(DockInteractionState* interaction, QObject* parent)
    : QObject(parent), m_interaction(interaction)
{
}

DockCardAnchor::~DockCardAnchor()
{
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->close();
        closed();
    }
}

QRect DockCardAnchor::placement(const QSize& size, const QRect& tile, DockPosition position, const QRect& screen)
{
    constexpr int gap = 10;
    QPoint origin;
    switch (position) {
    case DockPosition::bottom: origin = {tile.center().x() - size.width() / 2, tile.top() - gap - size.height()}; break;
    case DockPosition::top: origin = {tile.center().x() - size.width() / 2, tile.bottom() + gap}; break;
    case DockPosition::left: origin = {tile.right() + gap, tile.center().y() - size.height() / 2}; break;
    case DockPosition::right: origin = {tile.left() - gap - size.width(), tile.center().y() - size.height() / 2}; break;
    }
    QRect placed(origin, size);
    if (!screen.isEmpty()) {
        placed.moveLeft(std::clamp(placed.left(), screen.left() + 8, std::max(screen.left() + 8, screen.right() - 8 - size.width())));
        placed.moveTop(std::clamp(placed.top(), screen.top() + 8, std::max(screen.top() + 8, screen.bottom() - 8 - size.height())));
    }
    return placed;
}

void DockCardAnchor::present(QWidget* content, const QRect& tile, DockPosition position, DockSurfaceStyle style, bool dark)
{
    const bool replacing = bool(m_window);
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->close();
    }
    m_window = new DockCardWindow(style, dark, content);
    connect(m_window, &DockCardWindow::closed, this, &DockCardAnchor::closed);
    m_window->adjustSize();
    QRect screen;
    if (QScreen* at = QGuiApplication::screenAt(tile.center()))
        screen = at->availableGeometry();
    m_window->setGeometry(placement(m_window->sizeHint().expandedTo(QSize(220, 80)), tile, position, screen));
    m_window->show();
    if (!replacing) {
        if (m_interaction)
            m_interaction->setPopoverDepth(m_interaction->popoverDepth() + 1);
        if (onOpen)
            onOpen();
    }
}

void DockCardAnchor::dismiss()
{
    if (m_window)
        m_window->close();
}

void DockCardAnchor::closed()
{
    m_window = nullptr;
    if (m_interaction)
        m_interaction->setPopoverDepth(std::max(0, m_interaction->popoverDepth() - 1));
    if (onClose)
        onClose();
}

DockCardList::DockCardList(const QString& title, const QList<Row>& rows, const QString& emptyText, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    heading->setFont(font);
    layout->addWidget(heading);
    if (rows.isEmpty() && !emptyText.isEmpty()) {
        auto* empty = new QLabel(emptyText, this);
        empty->setEnabled(false);
        layout->addWidget(empty);
    }
    for (const Row& row : rows) {
        auto* button = new QToolButton(this);
        button->setText(row.text);
        button->setIcon(row.icon);
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(button, &QToolButton::clicked, this, [action = row.action] {
            if (action)
                action();
        });
        layout->addWidget(button);
    }
}

} // namespace morvick
