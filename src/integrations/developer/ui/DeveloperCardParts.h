#pragma once

#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QPainter;
class QToolButton;

namespace morvick {

struct DockWidgetMetrics;

// The pieces the developer tools' cards share.
namespace DeveloperCardParts {

// A title over a caption that wraps, a spacer and a 28-point Refresh button.
struct Header {
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;
    QToolButton* refresh = nullptr;
};
Header header(const QString& title, QWidget* parent);

// A symbol in a 16-point column beside a text: monospaced on one line, or up
// to two lines; cut in the middle and selectable.
QWidget* activityRow(const QString& symbol, const QString& text, bool monospaced, QWidget* parent);

// One line of text (or `lines` lines) cut to the width it is given, where
// `mode` says: the end, the start or the middle. Keeps the whole text for
// assistive technology and its tooltip.
QLabel* cutLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent, int lines = 1);

// A caption coloured as the card's secondary (or tertiary) text.
void setTextColour(QLabel* label, const QColor& colour);

// A borderless footer button in 11-point medium type, at the leading edge.
QWidget* footer(const QString& title, std::function<void()> action, QWidget* parent, QPushButton** made = nullptr);

// The symbol for a card's label, drawn for the widget's display.
void setSymbol(QLabel* label, const QString& symbol, double points, const QColor& colour);

// The orange line that tells why the last action failed, after its
// exclamation mark; hidden at first. `setFailure` shows a text in it, or
// hides it for none.
QWidget* failureLabel(QWidget* parent);
void setFailure(QWidget* failureLine, const std::optional<QString>& text);

// A colour as a style sheet writes it: "rgba(r, g, b, a)".
QString styleColour(const QColor& colour);

// Whether the card `widget` sits in moves: the dock's animations are on and
// the system does not ask for reduced motion.
bool cardMoves(const QWidget* widget, bool animationsEnabled);

} // namespace DeveloperCardParts

// A card section that springs to its new height when what it shows changes
// (response 0.25 s, damping 0.85): new content fades in as it grows, and a
// section going away shrinks and fades before it hides.
class DeveloperCardSpring final : public QObject {
public:
    static constexpr double response = 0.25;
    static constexpr double damping = 0.85;

    explicit DeveloperCardSpring(QWidget* section);
    // The section's height as it stands now (0 while hidden); taken before
    // its content changes.
    int standingHeight() const;
    // From `fromHeight` to the height of what it now holds (or to nothing);
    // `freshContent`: what it holds was replaced, so it fades in.
    void play(int fromHeight, bool showing, bool freshContent);
    // Shown or hidden at once; a play under way stops where it would end.
    void settle(bool showing);
    bool playing() const { return m_clock.state() == QAbstractAnimation::Running; }
    // Where the section stands once any play has ended.
    bool showing() const { return m_showing; }

private:
    void step(double elapsed);
    void finish();

    QWidget* m_section;
    QVariantAnimation m_clock;
    QGraphicsOpacityEffect* m_fade = nullptr;
    int m_from = 0;
    int m_to = 0;
    double m_fadeFrom = 1;
    bool m_showing = true;
};

// A card's action button that answers a press as the dock's player controls
// do: while held it is drawn at 65 % and, where the card moves, at 88 % of
// its size about its centre, easing in and out over 0.13 s; at once otherwise.
class DeveloperPressButton final : public QPushButton {
public:
    static constexpr double heldOpacity = 0.65;
    static constexpr double heldScale = 0.88;
    static constexpr int easeMilliseconds = 130;

    // `moves` tells, at each press, whether the card may animate.
    DeveloperPressButton(const QString& text, std::function<bool()> moves, QWidget* parent);

    // How far it is held down: 0 at rest … 1 held.
    double depth() const { return m_depth; }
    double drawnOpacity() const { return 1 - (1 - heldOpacity) * m_depth; }
    double drawnScale() const { return m_shrinks ? 1 - (1 - heldScale) * m_depth : 1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void aim(double target);

    std::function<bool()> m_moves;
    QVariantAnimation m_ease;
    double m_depth = 0;
    bool m_shrinks = false;
};

// What the developer tiles paint with.
namespace DeveloperTilePaint {

QColor primary(bool dark);
QColor secondary(bool dark);
// One line, cut at its end to fit.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour);
// A symbol centred in the square that fits `box`.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour, double displayScale);

} // namespace DeveloperTilePaint

} // namespace morvick
