/*
 * Builds the small widgets that developer cards are put together from, paints text lines and
 * symbols for developer tiles, and runs two animations: a button's press and a section's change of
 * height. The builder functions parent what they make to the widget the caller passes, so Qt's
 * parent ownership frees it. A section's change goes in a fixed order: the caller reads
 * standingHeight, changes the content, then calls play, whose clock drives step until finish lifts
 * the temporary height limit and the fade.
 */
#include "integrations/developer/ui/DeveloperCardParts.h"

#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick::DeveloperCardParts {

namespace {

// A label that cuts its text to the width it is given.
class CutLabel final : public QLabel {
public:
    // The full text is set first, so the label has content before its first resize. After that
    // resizeEvent replaces it with a cut copy, while m_full keeps the original to cut from again.
    CutLabel(QString text, int lines, Qt::TextElideMode mode, QWidget* parent)
        : QLabel(parent), m_full(std::move(text)), m_lines(lines), m_mode(mode)
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setWordWrap(lines > 1);
        // Ignored makes the layout disregard the text's own width. Otherwise a long text would
        // widen the card instead of being cut, and each cut would feed back into the layout.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(m_full);
        setToolTip(m_full);
        QLabel::setText(m_full);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        // The budget is one long line of width times lines: at 200 pixels and 2 lines the text is
        // cut to 400 pixels, then wrapped. Cutting starts from m_full, so a label that grows again
        // gets its text back. The font is read here, so a font set later counts from the next
        // resize.
        QLabel::setText(metrics.elidedText(m_full, m_mode, std::max(width(), 1) * m_lines));
    }

private:
    QString m_full;
    int m_lines;
    Qt::TextElideMode m_mode;
};

} // namespace

void setSymbol(QLabel* label, const QString& symbol, double points, const QColor& colour)
{
    label->setPixmap(dockCardSymbolPixmap(symbol, points, colour, label));
}

// The caller gets an empty caption to fill and an unconnected button to wire up. Both are children
// of the returned widget and die with it, so the pointers in Header must not outlive it.
Header header(const QString& title, QWidget* parent)
{
    Header made;
    made.widget = new QWidget(parent);
    auto* row = new QHBoxLayout(made.widget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* heading = new QLabel(title, made.widget);
    heading->setFont(dockCardFont(13, QFont::DemiBold));
    made.caption = new QLabel(made.widget);
    made.caption->setFont(dockCardFont(11, QFont::Normal));
    made.caption->setWordWrap(true);
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    QPalette palette = made.caption->palette();
    palette.setColor(QPalette::WindowText, environment.secondary());
    made.caption->setPalette(palette);
    texts->addWidget(heading);
    texts->addWidget(made.caption);
    // The texts take the stretch, which pushes the button to the trailing edge and gives the
    // wrapping caption its width.
    row->addLayout(texts, 1);
    made.refresh = new QToolButton(made.widget);
    made.refresh->setAutoRaise(true);
    made.refresh->setFixedSize(28, 28);
    made.refresh->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("arrow.clockwise"), 14, environment.primary(), parent)));
    const QString refresh = QCoreApplication::translate("DeveloperCard", "Refresh");
    made.refresh->setToolTip(refresh);
    made.refresh->setAccessibleName(refresh);
    row->addWidget(made.refresh, 0, Qt::AlignTop);
    return made;
}

QWidget* activityRow(const QString& symbol, const QString& text, bool monospaced, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setMinimumHeight(34);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    setSymbol(icon, symbol, 11, DockCardEnvironment::of(parent).secondary());
    icon->setAccessibleName(QString()); // decorative
    layout->addWidget(icon);
    auto* label = new CutLabel(text, monospaced ? 1 : 2, Qt::ElideMiddle, row);
    QFont font = dockCardFont(12, QFont::Normal);
    // Only the family is swapped, so size and weight stay those of the card font.
    if (monospaced)
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    label->setFont(font);
    layout->addWidget(label, 1);
    return row;
}

QLabel* cutLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent, int lines)
{
    return new CutLabel(text, lines, mode, parent);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// An empty action leaves a button that does nothing when clicked. The button belongs to the
// returned row; made, when given, receives a pointer to it that is valid as long as the row lives.
QWidget* footer(const QString& title, std::function<void()> action, QWidget* parent, QPushButton** made)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(title, row);
    button->setFlat(true);
    button->setFont(dockCardFont(11, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    // With the row as context, the connection and the captured action go away together with the
    // row.
    QObject::connect(button, &QPushButton::clicked, row, [action = std::move(action)] {
        if (action)
            action();
    });
    layout->addWidget(button);
    layout->addStretch(1);
    if (made)
        *made = button;
    return row;
}

QWidget* failureLabel(QWidget* parent)
{
    const QColor orange(230, 126, 34);
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* mark = new QLabel(line);
    setSymbol(mark, QStringLiteral("exclamationmark.circle"), 11, orange);
    mark->setAccessibleName(QString()); // the text says it
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto* text = new QLabel(line);
    // setFailure finds the text label by this object name, which also tells it apart from the
    // symbol's label. Changing it here means changing it there.
    text->setObjectName(QStringLiteral("failure"));
    text->setWordWrap(true);
    text->setFont(dockCardFont(11));
    setTextColour(text, orange);
    layout->addWidget(text, 1);
    line->hide();
    return line;
}

// Without a value the text is emptied as well as hidden, so a stale message can't show up later.
void setFailure(QWidget* failureLine, const std::optional<QString>& text)
{
    if (auto* label = failureLine->findChild<QLabel*>(QStringLiteral("failure")))
        label->setText(text.value_or(QString()));
    failureLine->setVisible(text.has_value());
}

} // namespace morvick::DeveloperCardParts

namespace morvick::DeveloperTilePaint {

// The fourth numbers are alpha out of 255: 235 is about 92 %, 150 about 59 % and 140 about 55 %.
// Being translucent, they take on some of the tile's background.
QColor primary(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor secondary(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

// Leaves its font and pen set on the painter; a caller that minds must save and restore around it.
// A negative width counts as 0.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(rect.width(), 0.0)));
}

// The image is requested in device pixels and drawn in logical ones. A box of 20 by 30 at a
// display scale of 2 asks for a 40-pixel image and draws it in a 20 by 20 square, with 5 free
// above and below. An empty box draws nothing.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour, double displayScale)
{
    const double side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    painter.drawImage(square, dockCardSymbol(name, int(std::lround(side * displayScale)), colour));
}

} // namespace morvick::DeveloperTilePaint

namespace morvick {

// Red, green and blue are written as 0 to 255 but alpha as a fraction: an opaque QColor(230, 126,
// 34) becomes "rgba(230, 126, 34, 1)".
QString DeveloperCardParts::styleColour(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alphaF());
}

bool DeveloperCardParts::cardMoves(const QWidget* widget, bool animationsEnabled)
{
    if (!animationsEnabled)
        return false;
    const DockCardWindow* window = DockCardWindow::of(widget);
    // A widget without a card window, or a window without an anchor, has nobody to ask for reduced
    // motion and so counts as moving.
    return !(window && window->anchor() && window->anchor()->reducesMotion());
}

DeveloperPressButton::DeveloperPressButton(const QString& text, std::function<bool()> moves, QWidget* parent)
    : QPushButton(text, parent)
    , m_moves(std::move(moves))
{
    m_ease.setDuration(easeMilliseconds);
    m_ease.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_depth = value.toDouble();
        update();
    });
    connect(this, &QPushButton::pressed, this, [this] { aim(1); });
    connect(this, &QPushButton::released, this, [this] { aim(0); });
}

// Asks m_moves anew at press and at release; an empty m_moves means no motion. The ease starts
// from the present depth, so letting go at 0.4 runs from 0.4 back to 0 without a jump. Without
// motion the depth switches at once and m_shrinks stays false, which leaves the opacity as the
// only sign of the press.
void DeveloperPressButton::aim(double target)
{
    m_ease.stop();
    m_shrinks = m_moves && m_moves();
    if (!m_shrinks) {
        m_depth = target;
        update();
        return;
    }
    m_ease.setStartValue(m_depth);
    m_ease.setEndValue(target);
    m_ease.start();
}

// Only the drawing changes, not the geometry, so the clickable area and the layout stay put. At a
// depth of 0.5 the button is drawn at 82.5 % opacity and 94 % size.
void DeveloperPressButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setOpacity(drawnOpacity());
    const double scale = drawnScale();
    if (scale != 1) {
        // Fill and label shrink together; the button keeps its place.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}

namespace {

// How long the card spring takes to come within a thousandth of its end.
int cardSpringMilliseconds()
{
    // Converts seconds to milliseconds and rounds up, so the clock doesn't stop just short of the
    // settling time.
    return int(std::ceil(
        DockTileAnimations::springSettlingDuration(DeveloperCardSpring::response, DeveloperCardSpring::damping) * 1000.0));
}

} // namespace

DeveloperCardSpring::DeveloperCardSpring(QWidget* section)
    : QObject(section), m_section(section)
{
    m_clock.setStartValue(0.0);
    // End value and duration describe the same span, in seconds and in milliseconds. As the clock
    // runs linearly, its value is the elapsed time in seconds, which is what step hands to the
    // spring.
    m_clock.setEndValue(cardSpringMilliseconds() / 1000.0);
    m_clock.setDuration(cardSpringMilliseconds());
    connect(&m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& elapsed) { step(elapsed.toDouble()); });
    connect(&m_clock, &QVariantAnimation::finished, this, [this] { finish(); });
}

int DeveloperCardSpring::standingHeight() const
{
    // isHidden tells whether the section itself was hidden, not whether a parent is, so a section
    // in a card not yet on screen still reports its height.
    return m_section->isHidden() ? 0 : m_section->height();
}

// Stopping the clock doesn't emit finished, so a play that is cut short leaves its fade effect in
// place for this one to reuse. The fade starts at 0 when the section appears from nothing or has
// fresh content; with the same content, going from 80 to 120, it stays opaque throughout.
void DeveloperCardSpring::play(int fromHeight, bool showing, bool freshContent)
{
    m_clock.stop();
    m_showing = showing;
    m_from = fromHeight;
    m_to = showing ? m_section->sizeHint().height() : 0;
    m_fadeFrom = (fromHeight == 0 || freshContent) && showing ? 0.0 : 1.0;
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_section);
        m_section->setGraphicsEffect(m_fade); // the section owns it from here
    }
    // A section going away has to stay visible until finish, or its shrinking couldn't be seen.
    // step(0) then sets the starting height before the first frame, so the section doesn't flash
    // at full size.
    m_section->setVisible(true);
    step(0);
    m_clock.start();
}

void DeveloperCardSpring::settle(bool showing)
{
    m_clock.stop();
    m_showing = showing;
    finish();
}

void DeveloperCardSpring::step(double elapsed)
{
    // The spring may overshoot its end a little; the fade may not.
    const double reach = DockTileAnimations::spring(elapsed, response, damping);
    // From 80 to 120, a reach of 0.5 gives 100 and an overshoot to 1.02 gives 121. The lower bound
    // matters when shrinking to 0, where an overshoot would turn negative.
    m_section->setMaximumHeight(std::max(0, int(std::lround(m_from + (m_to - m_from) * reach))));
    if (m_fade) {
        const double fadeTo = m_showing ? 1.0 : 0.0;
        m_fade->setOpacity(std::clamp(m_fadeFrom + (fadeTo - m_fadeFrom) * reach, 0.0, 1.0));
    }
}

// Lifts the height limit so the layout can size the section freely again. The pointer must be
// cleared with the effect, since play takes a non-null m_fade as one it can reuse.
void DeveloperCardSpring::finish()
{
    m_section->setMaximumHeight(QWIDGETSIZE_MAX);
    if (m_fade) {
        m_section->setGraphicsEffect(nullptr); // deletes it
        m_fade = nullptr;
    }
    m_section->setVisible(m_showing);
}

} // namespace morvick
