#pragma once

#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace morvick {

// The agent glyph at a fixed size, over an optional tinted circle, as the
// agent cards show it. Its symbol swaps with a shrink-and-grow, and it
// bounces when a turn finishes (or the next begins), and when it appears on
// a finished turn. Decorative: assistive technology reads the text beside it.
// What it played last stands in its properties "symbol", "bounced" and
// "swapped", for whoever checks the card.
class AgentGlyphView final : public QWidget {
public:
    AgentGlyphView(AgentActivityPainter::Flags flags, int side, QColor accent, double fill, QWidget* parent);

    // Shows `flags`. With motion a new symbol swaps in, and the glyph bounces
    // whenever its trigger (a finished turn shown with motion) changes, its
    // first showing included.
    void present(const AgentActivityPainter::Flags& flags, bool motion);
    // Stands as a glyph already showing `flags` did (one this glyph takes the
    // place of), so that presenting goes on from there rather than from its
    // first showing.
    void continueFrom(const AgentActivityPainter::Flags& flags, bool motion);
    const AgentActivityPainter::Flags& flags() const { return m_flags; }
    void setFill(double fill);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Plays the change from `from` to this glyph's flags: the swap, and the
    // bounce when asked.
    void play(const AgentActivityPainter::Flags& from, bool bounce);

    AgentActivityPainter::Flags m_flags;
    AgentActivityPainter::Flags m_from;
    QColor m_accent;
    double m_fill;
    double m_elapsed = -1; // seconds into a change; -1 at rest
    bool m_bounces = false;
    bool m_shown = false;
    bool m_trigger = false;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace morvick
