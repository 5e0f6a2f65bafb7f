/*
 * Draws the agent glyph and plays its changes from one paint-time clock. Presenting stores the new
 * flags and may start an animation that writes elapsed seconds into m_elapsed; painting reads that
 * value, where below zero means at rest and draws the plain glyph. m_from must hold the outgoing
 * flags before the animation starts, since both the painting and its progress depend on the pair.
 */
#include "integrations/claude_code/ui/AgentGlyphView.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace morvick {

AgentGlyphView::AgentGlyphView(AgentActivityPainter::Flags flags, int side, QColor accent, double fill, QWidget* parent)
    : QWidget(parent), m_flags(flags), m_from(flags), m_accent(std::move(accent)), m_fill(fill)
{
    setFixedSize(side, side);
    setAccessibleName(QString());
    setProperty("symbol", AgentActivityPainter::glyphSymbol(flags));
}

void AgentGlyphView::present(const AgentActivityPainter::Flags& flags, bool motion)
{
    const AgentActivityPainter::Flags from = m_shown ? m_flags : flags;
    // m_trigger starts false, so a first showing on a finished turn with motion bounces. Without
    // motion the trigger is false too, so switching motion on while a turn stands finished also
    // bounces once.
    const bool trigger = motion && flags.completed;
    const bool bounce = trigger != m_trigger;
    m_shown = true;
    m_trigger = trigger;
    m_flags = flags;
    setProperty("symbol", AgentActivityPainter::glyphSymbol(flags));
    if (motion) {
        play(from, bounce);
    } else if (m_animation) {
        m_animation->stop();
        // A QVariantAnimation stopped midway does not emit finished, so the rest value is set by
        // hand here.
        m_elapsed = -1;
    }
    update();
}

void AgentGlyphView::continueFrom(const AgentActivityPainter::Flags& flags, bool motion)
{
    m_shown = true;
    m_trigger = motion && flags.completed;
    m_flags = flags;
    m_from = flags;
    setProperty("symbol", AgentActivityPainter::glyphSymbol(flags));
    update();
}

void AgentGlyphView::setFill(double fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    update();
}

void AgentGlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_fill > 0) {
        QColor fill = m_accent;
        fill.setAlphaF(float(m_fill));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
    }
    // A circle 42 wide gives an inset of 12.6 on each side, leaving the glyph 16.8.
    const double inset = m_fill > 0 ? width() * 0.3 : 0;
    const QRectF square = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_elapsed < 0) {
        AgentActivityPainter::paintGlyph(painter, square, m_flags, m_accent);
        return;
    }
    AgentActivityPainter::paintGlyphChange(painter, square, m_from, m_flags, m_accent,
        AgentActivityPainter::glyphProgress(m_from, m_flags, m_elapsed),
        m_bounces ? AgentActivityPainter::bounceScale(m_elapsed) : 1);
}

void AgentGlyphView::play(const AgentActivityPainter::Flags& from, bool bounce)
{
    const bool swaps = !AgentActivityPainter::sameGlyph(from, m_flags);
    if (!swaps && !bounce)
        return;
    m_from = from;
    m_bounces = bounce;
    setProperty("bounced", bounce);
    setProperty("swapped", swaps);
    if (m_animation)
        m_animation->stop();
    auto* animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setStartValue(0.0);
    animation->setEndValue(std::max(bounce ? AgentActivityPainter::bounceSeconds : 0.0,
        AgentActivityPainter::completionSwapSeconds));
    // The end value is in seconds and the duration is that value in milliseconds, so with linear
    // easing the animated value is the real time elapsed.
    animation->setDuration(int(std::lround(animation->endValue().toDouble() * 1000)));
    QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_elapsed = value.toDouble();
        update();
    });
    QObject::connect(animation, &QVariantAnimation::finished, this, [this] {
        m_elapsed = -1;
        update();
    });
    m_elapsed = 0;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace morvick
