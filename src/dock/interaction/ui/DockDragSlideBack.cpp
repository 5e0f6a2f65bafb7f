/*
 * Glides a drag's picture from one screen point to another in a small window that manages its own
 * lifetime. play() creates the window, whose constructor shows it and starts the animation; the
 * animation's end closes it, and closing deletes it. A counter raised in the constructor and
 * lowered in the destructor tells how many exist.
 */
#include "dock/interaction/ui/DockDragSlideBack.h"

#include "platform/WindowTranslucency.h"

#include <QBitmap>
#include <QEasingCurve>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

namespace morvick {

namespace {

int slidingBack = 0;

} // namespace

void DockDragSlideBack::play(const QImage& image, QPoint from, QPoint to)
{
    // No picture means no window, and nothing is counted.
    if (image.isNull())
        return;
    // No pointer is kept: the window has no parent and goes through WA_DeleteOnClose.
    new DockDragSlideBack(image, from, to);
}

int DockDragSlideBack::playing() { return slidingBack; }

DockDragSlideBack::DockDragSlideBack(const QImage& image, QPoint from, QPoint to)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint),
      m_image(image)
{
    ++slidingBack;
    // Without a compositor a see-through window would show its whole
    // rectangle: an opaque one, cut to the picture's shape, glides instead.
    setAttribute(Qt::WA_TranslucentBackground, WindowTranslucency::shared().composited());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is measured in logical units: 120 pixels at a ratio of 2 make it 60 wide.
    const QSize size = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    setGeometry(QRect(from, size));
    // Where nothing composites, the picture is cut to its own shape, on the
    // desktop's colour.
    const QRegion shape(QBitmap::fromImage(
        image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).createAlphaMask()));
    WindowTranslucency::shared().watch(this, {}, [shape] { return shape; });
    // A child of the window, so it is destroyed along with it.
    auto* glide = new QVariantAnimation(this);
    glide->setDuration(durationMs);
    // Fast at first, slow on arrival: halfway through the time, 1 - 0.5³ = 87.5 % of the way is
    // done.
    glide->setEasingCurve(QEasingCurve::OutCubic);
    glide->setStartValue(QPointF(from));
    glide->setEndValue(QPointF(to));
    connect(glide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& at) { move(at.toPointF().toPoint()); });
    connect(glide, &QVariantAnimation::finished, this, &QWidget::close);
    show();
    glide->start();
}

DockDragSlideBack::~DockDragSlideBack() { --slidingBack; }

void DockDragSlideBack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn into the whole window, so a picture with more pixels is scaled to the logical size.
    painter.drawImage(rect(), m_image);
}

} // namespace morvick
