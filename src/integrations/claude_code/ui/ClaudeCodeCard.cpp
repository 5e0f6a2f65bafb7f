/*
 * Shows the agent's sessions in a dock card and passes the user's choices back to the service. A
 * service change queues one refresh, which picks the connect screen or the connected body and then
 * updates the hero, permission panel, reply, project buttons and session list in place. The
 * widgets live in Parts as guarded pointers: a null one means "build it", and deleting one resets
 * it for the next refresh. Inside the updates, whether a hero already stood decides if changes
 * animate. Each refresh ends in updateCountdown, which also runs on a one-second timer while a
 * time is showing.
 */
#include "integrations/claude_code/ui/ClaudeCodeCard.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "integrations/claude_code/ui/AgentGlyphView.h"
#include "integrations/claude_code/ui/ClaudeCodeViewModel.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <cmath>
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"

#include <algorithm>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHash>
#include <QIcon>
#include <QShowEvent>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace morvick {

// The card's own widgets, named so the card can keep them between changes.
namespace ClaudeCodeCardKit {

// Looks the text up at run time in the "ClaudeCodeCard" context. Callers wrap their literals in
// QT_TRANSLATE_NOOP with that same context, because Qt's extraction tool cannot find a string that
// arrives here through a variable.
QString cardText(const char* source)
{
    return QCoreApplication::translate("ClaudeCodeCard", source);
}

QLabel* label(const QString& text, double points, QWidget* parent, QFont::Weight weight = QFont::Normal,
    bool secondary = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // session content is shown as it came, never as markup
    l->setWordWrap(true);
    l->setFont(dockCardFont(points, weight));
    if (secondary) {
        // The colour is read once, when the label is made. A label built before the card reached
        // its window would keep the wrong look, which is one reason showEvent builds the content
        // again.
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, DockCardEnvironment::of(parent).secondary());
        l->setPalette(palette);
    }
    return l;
}

QPushButton* button(const QString& title, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    // Inside a dialog Qt lets a focused auto-default button take Return. Switched off here, so
    // that Return stays with the button that asks for it, such as Allow in the permission panel.
    b->setAutoDefault(false);
    return b;
}

// A borderless button on a capsule of the primary colour at `opacity`.
QString capsuleStyle(const DockCardEnvironment& environment, double opacity, int verticalPadding, int radius)
{
    // QString::arg fills the lowest-numbered marker left, so the calls below must stay in marker
    // order: fill as 1 to 4, text as 5 to 8, then the radius as 9 and the padding as 10. The last
    // two come in the opposite order to the parameters; swapping them would still compile and give
    // a wrong shape.
    const QColor fill = environment.wash(opacity);
    const QColor text = environment.primary();
    return QStringLiteral("QPushButton { background: rgba(%1, %2, %3, %4); color: rgba(%5, %6, %7, %8); border: none;"
                          " border-radius: %9px; padding: %10px 8px; }")
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alpha())
        .arg(text.red())
        .arg(text.green())
        .arg(text.blue())
        .arg(text.alpha())
        .arg(radius)
        .arg(verticalPadding);
}

// The hero's detail line: the session's title and, after a dot, its folder,
// each on one line. A folder too long for the line loses its beginning, so
// its last components stay in view. Reads as the whole text.
class DetailLine final : public QLabel {
public:
    DetailLine(QString separator, QWidget* parent) : QLabel(parent), m_separator(std::move(separator))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        // The width hint is ignored, so the layout decides how wide the line is and a long title
        // cannot push the card wider. The height still follows the font.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    // Gives the label the whole text, which is what text() and assistive technology read, while
    // the parts are kept apart for painting. The shortening happens in shown() at paint time, so a
    // change of width needs no new text. The repaint is asked for even when the joined text is
    // unchanged, because the same text can come from a different split into title and folder.
    void setParts(const QString& title, const std::optional<QString>& subtitle)
    {
        m_title = title;
        m_subtitle = subtitle;
        const QString text
            = m_subtitle ? m_title + QStringLiteral("  ") + m_separator + QStringLiteral("  ") + *m_subtitle : m_title;
        if (text != this->text())
            setText(text);
        update();
    }

    // A minimum width of zero lets the line shrink below its text; the elision in shown() deals
    // with the rest.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    // What each part shows in a line `width` wide.
    std::pair<QString, QString> shown(int width) const
    {
        const QFontMetricsF metrics(font());
        if (!m_subtitle)
            return {metrics.elidedText(m_title, Qt::ElideRight, width), {}};
        const QString gap = QStringLiteral("  ") + m_separator + QStringLiteral("  ");
        const double room = std::max(0.0, width - metrics.horizontalAdvance(gap));
        // The title keeps what it needs up to half the line; the folder the rest.
        const double titleWidth = std::min(metrics.horizontalAdvance(m_title),
            std::max(room / 2, room - metrics.horizontalAdvance(*m_subtitle)));
        // The half point absorbs fractional rounding in the measurements, so that a text that just
        // fits is not elided. The folder's room below is measured from the title as already cut,
        // so what the title gives up goes to the folder.
        const QString title = metrics.elidedText(m_title, Qt::ElideRight, titleWidth + 0.5);
        return {title + gap,
            metrics.elidedText(*m_subtitle, Qt::ElideLeft, room - metrics.horizontalAdvance(title) + 0.5)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const auto [title, subtitle] = shown(width());
        const QRectF line = contentsRect();
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title + subtitle);
    }

private:
    QString m_title;
    std::optional<QString> m_subtitle;
    QString m_separator;
};

// A named symbol as a small picture, for labels and buttons of the card.
QLabel* symbolLabel(const QString& name, double points, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(dockCardSymbolPixmap(name, points, colour, parent));
    l->setProperty("symbol", name);
    l->setAccessibleName(QString()); // decorative
    return l;
}

void setSymbol(QPushButton* button, const QString& name, double points, const QColor& colour)
{
    button->setIcon(QIcon(dockCardSymbolPixmap(name, points, colour, button)));
    button->setIconSize(QSize(int(std::lround(points)), int(std::lround(points))));
    button->setProperty("symbol", name);
}

// A rounded fill behind a block of the card.
class Block : public QWidget {
public:
    Block(QColor fill, double radius, QWidget* parent) : QWidget(parent), m_fill(std::move(fill)), m_radius(radius) {}
    void setFill(const QColor& fill)
    {
        if (m_fill == fill)
            return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        // A radius of half the side makes a disc: the step dots are 5 wide with a radius of 2.5,
        // the header's status dot 6 wide with a radius of 3.
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_fill;
    double m_radius;
};

// Draws its widget faded and shifted while a change plays in.
class FadeMoveEffect final : public QGraphicsEffect {
public:
    // Progress starts at 0, which draws nothing, so a widget given this effect does not flash in
    // its final place before the animation's first value arrives.
    FadeMoveEffect(double rise, QObject* parent) : QGraphicsEffect(parent), m_rise(rise) {}
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // The area grows by the rise on both sides. A widget coming from below is drawn beneath
        // its place at first, and an easing curve that overshoots 1 carries it a little past the
        // other edge; without the margin those parts could be clipped or leave traces.
        return rect.adjusted(0, -std::abs(m_rise), 0, std::abs(m_rise));
    }
    void draw(QPainter* painter) override
    {
        painter->save();
        // The opacity is clamped while the shift below is not, so an overshooting spring still
        // moves the widget past its place. With a rise of 6, progress 0.25 draws it 4.5 points low
        // and progress 1.1 draws it 0.6 points high, at full opacity.
        painter->setOpacity(painter->opacity() * std::clamp(m_progress, 0.0, 1.0));
        painter->translate(0, m_rise * (1 - m_progress));
        drawSource(painter);
        painter->restore();
    }

private:
    double m_rise;
    double m_progress = 0;
};

// Plays `widget` in: it fades in while moving `rise` points into place
// (positive: from below, negative: from above), then drops the effect.
void playIn(QWidget* widget, double rise, int milliseconds, QEasingCurve curve)
{
    // setGraphicsEffect hands the effect to the widget and deletes the one it had. The effect is
    // therefore not to be kept or deleted by callers; removing it from the widget is enough to end
    // it.
    auto* effect = new FadeMoveEffect(rise, widget);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    // The effect is the context object of this connection, so the animation's later values go
    // nowhere once the effect has been deleted, for instance when updateHero clears the headline's
    // effect in the middle of a play.
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
        [effect](const QVariant& value) { effect->setProgress(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, widget,
        [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The dock spring (0.5 s response, a bounce of 0.1) as an easing curve over
// the time it takes to come to rest.
qreal cardSpringEasing(qreal progress)
{
    // Turns the animation's progress from 0 to 1 into seconds on the spring: half-way through is
    // half the settling time. It is a plain function because QEasingCurve::setCustomType takes a
    // function pointer, which a capturing lambda cannot be.
    return DockTileAnimations::dockSpring(progress * DockTileAnimations::dockSpringSettlingDuration());
}

QEasingCurve dockSpringCurve()
{
    QEasingCurve curve;
    curve.setCustomType(cardSpringEasing);
    return curve;
}

// Goes together with dockSpringCurve(): the curve spans exactly the settling time, so an animation
// using it needs this duration. With another one the spring would run faster or slower than the
// dock's own.
int dockSpringMilliseconds()
{
    return int(std::lround(DockTileAnimations::dockSpringSettlingDuration() * 1000));
}

// What a change took away, drawn from a picture of it as it leaves: it fades
// while moving `travel` points (down when positive, up when negative) and,
// when it sits in a layout, gives its height back as it goes.
class LeavingSnapshot final : public QWidget {
public:
    LeavingSnapshot(QPixmap picture, double travel, bool collapses, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_travel(travel), m_collapses(collapses)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QString()); // gone already, for assistive technology
        // A grabbed picture is measured in device pixels. At a pixel ratio of 2, a picture of 600
        // by 120 stands for a widget of 300 by 60, and that is the size this one must take to
        // cover the same place.
        const QSize size = (QSizeF(m_picture.size()) / m_picture.devicePixelRatio()).toSize();
        m_height = size.height();
        setFixedSize(size);
        if (m_collapses)
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Starts the leave and hands the widget over to itself: it is deleted when the animation
    // finishes, so callers set its name and position first and keep no pointer to it afterwards.
    void play(int milliseconds, const QEasingCurve& curve)
    {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(milliseconds);
        animation->setEasingCurve(curve);
        QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // The dock's spring can overshoot, and a progress above 1 would ask for a negative
            // height and a negative opacity.
            m_progress = std::clamp(value.toDouble(), 0.0, 1.0);
            if (m_collapses)
                setFixedHeight(int(std::lround(m_height * (1 - m_progress))));
            update();
        });
        QObject::connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        show();
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setOpacity(1 - m_progress);
        // A collapsing picture keeps its leading edge where it shrinks to.
        const double shift = m_travel * m_progress - (m_collapses && m_travel < 0 ? m_height * m_progress : 0);
        // Half-way through, a collapsing panel 60 points high with a travel of -12 is drawn at -6
        // - 30 = -36 in a widget now 30 high: its upper part has slid out past the top and its
        // lowest 24 points still show. Without the height term the picture would stay near the top
        // and be eaten away from below instead.
        painter.drawPixmap(QPointF(0, shift), m_picture);
    }

private:
    QPixmap m_picture;
    double m_travel;
    bool m_collapses;
    int m_height = 0;
    double m_progress = 0;
};

// The ring that swells and fades behind the badge while the agent works: to
// 1.35 times its size while fading from 0.8 to nothing, and back, every 2.8 s.
// Clicks pass through it.
class PulsingRing final : public QWidget {
public:
    static constexpr double swell = 1.35;
    // Parented to the badge's parent, not to the badge: a child is clipped to its parent's
    // rectangle, and the ring grows beyond the badge. The ring watches the badge through an event
    // filter to stay around it, and both go when their shared parent is deleted.
    PulsingRing(QColor colour, QWidget* badge)
        : QWidget(badge->parentWidget()), m_colour(std::move(colour)), m_badge(badge)
    {
        setObjectName(QStringLiteral("pulsingRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->installEventFilter(this);
        m_pulse.setStartValue(0.0);
        m_pulse.setEndValue(1.0);
        m_pulse.setDuration(1400);
        m_pulse.setEasingCurve(QEasingCurve::OutCubic);
        m_pulse.setLoopCount(-1);
        QObject::connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_phase = value.toDouble();
            update();
        });
        // Auto-reversing: every other pass runs backwards.
        QObject::connect(&m_pulse, &QVariantAnimation::currentLoopChanged, this, [this](int loop) {
            m_pulse.setDirection(loop % 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
        });
        follow();
        show();
        m_pulse.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_badge && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            follow();
        // The filter looks on without consuming, so the badge still handles its own moves and
        // resizes.
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = 1 + (swell - 1) * m_phase;
        painter.setOpacity(0.8 * (1 - m_phase));
        painter.setPen(QPen(m_colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the outline, half of it on either side, so its width of 1.5 is
        // taken off to keep the outer edge at the scaled size. A badge of 42 at full swell reaches
        // 56.7, and the ellipse is drawn 55.2 wide.
        const QSizeF side = QSizeF(m_badge->size()) * scale - QSizeF(1.5, 1.5);
        QRectF ring(QPointF(), side);
        ring.moveCenter(QRectF(rect()).center());
        painter.drawEllipse(ring);
    }

private:
    void follow()
    {
        // Leaves room for the full swell: for a badge of 42 that is 7.35 on each side, rounded up
        // to 8, plus 2 for smoothing, so the widget is 62 wide around a ring of at most 56.7. The
        // geometry is set once for the largest ring; the pulse itself just repaints.
        const int margin = int(std::ceil(m_badge->width() * (swell - 1) / 2)) + 2;
        setGeometry(m_badge->geometry().adjusted(-margin, -margin, margin, margin));
        raise();
    }

    QColor m_colour;
    QWidget* m_badge;
    QVariantAnimation m_pulse;
    double m_phase = 0;
};

QColor accentAt(const QWidget* widget, double opacity)
{
    QColor colour = DockCardEnvironment::of(widget).accent;
    colour.setAlphaF(float(opacity));
    return colour;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    // Returning early spares the label a palette change, and the repaint that comes with it, at
    // refreshes that leave the colour as it was.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setTextIfChanged(QLabel* label, const QString& text)
{
    // Setting the same text again would drop the user's selection.
    if (label->text() != text)
        label->setText(text);
}

// One step of the hero's list: a dot and the step's text on one line. The
// current step (the last, while working) is in the accent and the primary
// colour; the earlier ones are quiet.
class StepRow final : public QWidget {
public:
    explicit StepRow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("step"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 0, 0, 0);
        row->setSpacing(8);
        m_dot = new Block(QColor(), 2.5, this);
        m_dot->setFixedSize(5, 5);
        row->addWidget(m_dot);
        m_text = label(QString(), 11, this);
        m_text->setWordWrap(false);
        row->addWidget(m_text, 1);
    }

    // Called for the row at every refresh. The text and the dot are brought up to date each time,
    // while the font and text colour change only when the row gains or loses its place as the
    // current step.
    void present(const QString& text, bool current)
    {
        setTextIfChanged(m_text, text);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        QColor quiet = environment.secondary();
        quiet.setAlphaF(quiet.alphaF() * 0.45f);
        m_dot->setFill(current ? environment.accent : quiet);
        // m_current is empty until the first call, so that call gets past this test whichever
        // value it brings and the row receives its font and colour.
        if (m_current == current)
            return;
        m_current = current;
        m_text->setFont(dockCardFont(11, current ? QFont::Medium : QFont::Normal));
        setTextColour(m_text, current ? environment.primary() : environment.secondary());
    }

private:
    Block* m_dot;
    QLabel* m_text;
    std::optional<bool> m_current;
};

// Another session of the card: its glyph, title and status, and an arrow
// that says the click opens Claude Code.
class SessionRow final : public QPushButton {
public:
    // The whole row is one button, with its parts laid out inside as children. The button's own
    // text stays empty, so present() has to supply the accessible name and description.
    explicit SessionRow(QWidget* parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("sessionRow"));
        setFlat(true);
        setAutoDefault(false);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->setSpacing(10);
        m_glyph = new AgentGlyphView({}, 18, DockCardEnvironment::of(this).accent, 0, this);
        m_glyph->setObjectName(QStringLiteral("rowGlyph"));
        layout->addWidget(m_glyph);
        m_title = label(QString(), 12, this, QFont::Medium);
        m_title->setWordWrap(false);
        layout->addWidget(m_title, 1);
        m_status = label(QString(), 11, this);
        m_status->setWordWrap(false);
        layout->addWidget(m_status);
        layout->addWidget(
            symbolLabel(QStringLiteral("arrow.up.right"), 9, DockCardEnvironment::of(this).tertiary(), this));
    }

    void present(const ClaudeCodeActivity& session, bool motion)
    {
        setProperty("session", session.id);
        const QString status = ClaudeCodeViewModel::sessionRowStatus(session);
        setAccessibleName(session.title);
        setAccessibleDescription(status);
        // The flags go in the order working, needs attention, completed, as in the hero's badge.
        // The glyph compares them with what it showed before and decides by itself whether to swap
        // or bounce.
        m_glyph->present({session.state == ClaudeCodeActivity::State::working, session.needsAttention(),
                             session.state == ClaudeCodeActivity::State::completed},
            motion);
        setTextIfChanged(m_title, session.title);
        setTextIfChanged(m_status, status);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        setTextColour(m_status, session.needsAttention() ? environment.accent : environment.secondary());
        // A push button takes its size hint from its own text and icon, both empty here, and not
        // from a layout set on it. Without this minimum the row would come out too low for its
        // labels.
        setMinimumHeight(layout()->sizeHint().height());
    }

private:
    AgentGlyphView* m_glyph;
    QLabel* m_title;
    QLabel* m_status;
};

// The held permission request of the card's first session: what the agent
// asks to do, Deny, Always Allow (when offered) and Allow, and how long the
// card may still answer. One panel stands for one request.
class PermissionPanel final : public Block {
public:
    // The session must carry a permission, as it is read without a check; updateSessions creates
    // the panel only in that case. The request's ID is fixed for the panel's life, and a request
    // with another ID gets a new panel, so a button cannot come to answer a request other than the
    // one it was built for.
    PermissionPanel(const ClaudeCodeActivity& session, std::function<void(ClaudeCodeDecision)> answer, QWidget* parent)
        : Block(accentAt(parent, 0.1), 12, parent), m_requestID(session.permission->requestID)
    {
        setObjectName(QStringLiteral("permissionPanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(10);

        auto* summaryBox = new Block(DockCardEnvironment::of(this).wash(0.06), 10, this);
        auto* summaryLayout = new QVBoxLayout(summaryBox);
        summaryLayout->setContentsMargins(10, 10, 10, 10);
        // Six lines as they show, however many line breaks the text holds.
        m_summary = new DockCardLimitedLabel(6, summaryBox);
        m_summary->setFont(dockCardFont(11.5));
        m_summary->setObjectName(QStringLiteral("summary"));
        QFont mono = m_summary->font();
        mono.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt pick a fixed-pitch font where no family goes by the name "monospace".
        // The family is changed on a copy of the font set above, which keeps its size of 11.5.
        mono.setStyleHint(QFont::Monospace);
        m_summary->setFont(mono);
        m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        summaryLayout->addWidget(m_summary);
        // Said in words too, so nobody allows something they could not see whole.
        m_cut = label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Shortened — the full request is in Claude Code.")),
            9.5, summaryBox, QFont::Normal, true);
        m_cut->setObjectName(QStringLiteral("summaryCut"));
        summaryLayout->addWidget(m_cut);
        // Whether six lines are enough depends on the width as well as on the text, so the notice
        // has to follow the label when it is laid out anew, and not just when the request changes.
        connect(m_summary, &DockCardLimitedLabel::cutChanged, this, [this] { showCut(); });
        layout->addWidget(summaryBox);

        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QPushButton* deny = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Deny")), QStringLiteral("deny"), this);
        deny->setStyleSheet(QStringLiteral("QPushButton { color: rgb(215, 58, 50); }")); // the destructive choice
        row->addWidget(deny);
        row->addStretch();
        connect(deny, &QPushButton::clicked, this, [answer] { answer(ClaudeCodeDecision::deny); });
        // Read while building only: present() refreshes the summary and leaves the buttons as they
        // are.
        if (session.permission->canAlwaysAllow) {
            QPushButton* always = button(
                cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Always Allow")), QStringLiteral("alwaysAllow"), this);
            always->setToolTip(cardText(QT_TRANSLATE_NOOP(
                "ClaudeCodeCard", "Allow it and add Claude Code's suggested rule, so it is not asked again")));
            connect(always, &QPushButton::clicked, this, [answer] { answer(ClaudeCodeDecision::alwaysAllow); });
            row->addWidget(always);
        }
        QPushButton* allow = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Allow")), QStringLiteral("allow"), this);
        dockCardMakeProminent(allow);
        allow->setDefault(true); // Return presses it
        // The default mark works within a QDialog. The shortcut lets Return press Allow in another
        // kind of window too, and without the button having the focus.
        allow->setShortcut(QKeySequence(Qt::Key_Return));
        connect(allow, &QPushButton::clicked, this, [answer] { answer(ClaudeCodeDecision::allow); });
        row->addWidget(allow);
        layout->addLayout(row);

        m_countdown = label(QString(), 9.5, this, QFont::Normal, true);
        m_countdown->setObjectName(QStringLiteral("countdown"));
        // Hidden until updateCountdown() finds time left to show, so the panel does not open with
        // an empty line.
        m_countdown->hide();
        layout->addWidget(m_countdown);
        present(*session.permission);
    }

    const QString& requestID() const { return m_requestID; }
    QLabel* countdown() const { return m_countdown; }

    // Refreshes the request's text in place. The full text must be set before showCut(), which
    // asks the label whether its six lines were enough for it.
    void present(const ClaudeCodePermission& permission)
    {
        const ClaudeCodeViewModel::Summary summary = ClaudeCodeViewModel::permissionSummary(permission);
        m_summary->setFullText(summary.text);
        m_cutByAgent = summary.cut;
        showCut();
    }

private:
    // Cut by the agent's summary, or by the six lines here: either way it says so.
    void showCut() { m_cut->setVisible(m_cutByAgent || m_summary->isCut()); }

    QString m_requestID;
    DockCardLimitedLabel* m_summary;
    QLabel* m_cut;
    bool m_cutByAgent = false;
    QLabel* m_countdown;
};

// Puts `widget` right after `previous` (first when none) in `layout`,
// moving it only when it stands elsewhere: moved, a widget keeps its state.
void placeAfter(QBoxLayout* layout, QWidget* previous, QWidget* widget)
{
    // indexOf gives -1 for a widget not yet in the layout, which skips both the early return and
    // the removal and goes straight to the insertion.
    const int from = layout->indexOf(widget);
    if (from >= 0 && from == (previous ? layout->indexOf(previous) + 1 : 0))
        return;
    if (from >= 0)
        layout->removeWidget(widget);
    // The index is worked out after the removal because removing shifts what follows. To move a
    // widget from index 1 to after one at index 3, the removal brings that one down to 2 and the
    // right place is 3; an index taken beforehand would be 4, one too far.
    layout->insertWidget(previous ? layout->indexOf(previous) + 1 : 0, widget);
}

// The line between two rows of the session list: across the whole row, at
// a third of a form divider's strength over the list's own fill.
class SessionDivider final : public QWidget {
public:
    explicit SessionDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("sessionDivider"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // 0.12 × 0.35 gives a wash of 0.042. The environment is asked at each paint, so the line
        // needs no update of its own when the card's colours change.
        painter.fillRect(rect(), DockCardEnvironment::of(this).wash(0.12 * 0.35));
    }
};

} // namespace ClaudeCodeCardKit

using namespace ClaudeCodeCardKit;

// --- Outside actions ---

const QStringList& ClaudeCodeCardActions::terminalCandidates()
{
    // The order is the order of preference: chooseTerminal() goes through it from the front and
    // takes the first match, so a new entry's position matters. The names serve both as
    // executables to look up and as process names to compare.
    static const QStringList candidates {QStringLiteral("ghostty"), QStringLiteral("kitty"),
        QStringLiteral("wezterm"), QStringLiteral("alacritty"), QStringLiteral("foot"), QStringLiteral("ptyxis"),
        QStringLiteral("kgx"), QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"), QStringLiteral("tilix"), QStringLiteral("terminator"),
        QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")};
    return candidates;
}

void ClaudeCodeCardActions::openFolder(const QString& path)
{
    // An empty path, a missing folder or a plain file ends here. Handed to openUrl, a file would
    // open in whatever application is registered for it.
    if (!QFileInfo(path).isDir())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Decides from the two lists alone, without touching the system. The first pass wants a terminal
// that is both installed and running, the second settles for installed. With kitty and foot
// installed and foot running, the answer is foot; with neither running it is kitty, which stands
// earlier in the list. A terminal that runs but is not installed under its candidate name is
// passed over.
std::optional<QString> ClaudeCodeCardActions::chooseTerminal(const QStringList& running, const QStringList& installed)
{
    // A terminal's process may carry a suffix ("gnome-terminal-server",
    // "wezterm-gui", or a name cut to 15 characters: "gnome-terminal-").
    const auto runs = [&running](const QString& candidate) {
        // The dash after the name matters: "wezterm-gui" counts as wezterm, while "footclient"
        // does not count as foot, as a bare prefix test would have it.
        return std::any_of(running.cbegin(), running.cend(), [&candidate](const QString& name) {
            return name == candidate || name.startsWith(candidate + QLatin1Char('-'));
        });
    };
    for (const QString& candidate : terminalCandidates())
        if (installed.contains(candidate) && runs(candidate))
            return candidate;
    for (const QString& candidate : terminalCandidates())
        if (installed.contains(candidate))
            return candidate;
    return std::nullopt;
}

void ClaudeCodeCardActions::openTerminal(const QString& path)
{
    // The folder becomes the new process's working directory, so one that no longer exists is
    // turned away before the search begins.
    if (!QFileInfo(path).isDir())
        return;
    QStringList installed;
    for (const QString& candidate : terminalCandidates())
        if (!QStandardPaths::findExecutable(candidate).isEmpty())
            installed.append(candidate);
    // The user's terminal is the one already open: the process names say which.
    QStringList running;
    // /proc holds one numbered directory per process, among others that are not processes.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // The digit test comes first, so that no file is opened for the other directories. A
        // process may end between the listing and the open; the open then fails and the process is
        // left out. The content ends in a line break, which trimmed() takes off so the names can
        // be compared.
        if (pid.front().isDigit() && comm.open(QIODevice::ReadOnly))
            running.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    // Empty when none of the candidates is installed; the request then ends without opening
    // anything.
    const std::optional<QString> chosen = chooseTerminal(running, installed);
    if (!chosen)
        return;
    // Started directly with the folder as its working directory: the path
    // never passes through a shell.
    QProcess::startDetached(QStandardPaths::findExecutable(*chosen), {}, path);
}

void ClaudeCodeCardActions::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

ClaudeCodeCardActions& ClaudeCodeCardActions::standard()
{
    // Created at first use and kept until the program ends, so the reference returned stays valid.
    static ClaudeCodeCardActions actions;
    return actions;
}

// --- The card ---

// The card's widgets, kept from one service change to the next: a change
// updates them in place and creates or removes only what came or went, so
// selections, scroll positions and focus survive it.
struct ClaudeCodeCard::Parts {
    // The pointers are guarded: they turn null when their widget is deleted, directly or along
    // with a parent. The update methods rely on this, deleting a part and later testing it to
    // decide whether to build it. A raw pointer here would dangle, for instance when the hero
    // takes its badge, steps and button with it.
    QPointer<QWidget> header;
    QPointer<Block> dot;
    QPointer<QWidget> connectScreen;
    QPointer<QWidget> connected;
    QPointer<QLabel> emptyText;
    QPointer<QWidget> sessions;
    QPointer<QVBoxLayout> sessionsLayout;
    QPointer<DockCardSwitch> toggle;
    QPointer<QPushButton> retry;
    QPointer<QLabel> error;

    // The hero, for the first displayed session.
    QPointer<Block> hero;
    QPointer<QVBoxLayout> heroLayout;
    QPointer<QHBoxLayout> heroTop;
    QPointer<AgentGlyphView> badge;
    QPointer<QWidget> ring;
    QPointer<DockCardLimitedLabel> headline;
    QPointer<DetailLine> detailLine;
    // Its object name, "elapsed" or "finished", tells which of the two it is. updateHero replaces
    // the label when the kind changes, and updateCountdown reads the name to choose the text.
    QPointer<QLabel> time; // the running turn's clock, or how long ago it ended
    QPointer<Block> request;
    QPointer<DockCardLimitedLabel> requestText;
    QPointer<QWidget> steps;
    QPointer<QVBoxLayout> stepsLayout;
    QList<QPointer<StepRow>> stepRows;
    QPointer<QPushButton> primary;
    std::optional<QString> heldRequestID; // let go by the hero's button

    QPointer<PermissionPanel> permission;
    QPointer<Block> replyBox;
    QPointer<QLabel> replyText;
    // Kept beside the label so that the copy button, connected once, copies the latest reply.
    QString reply;
    QPointer<QWidget> projectRow;
    // What the three project buttons act on. They read it when clicked, so the row can stay when
    // the project changes.
    QString project;
    QPointer<Block> list;
    QPointer<QVBoxLayout> listLayout;
    // Keyed by session and not by place, so a session that moves in the list keeps its row, with
    // its glyph's state and its focus.
    QHash<QString, QPointer<SessionRow>> rows; // by session
    QList<QPointer<SessionDivider>> dividers;
};

ClaudeCodeCard::ClaudeCodeCard(Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
    , m_layout(new QVBoxLayout(this))
    , m_parts(std::make_unique<Parts>())
    , m_tick(new QTimer(this))
{
    // Without a clock of its own the card uses the service's, so that its times are measured on
    // the clock the service goes by.
    if (!m_deps.now) {
        const ClaudeCodeService* service = &m_deps.service;
        m_deps.now = [service] { return service->now(); };
    }
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(14);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ClaudeCodeCard::updateCountdown);
    connect(&m_deps.service, &Observable::changed, this, [this] {
        // Several fields change in one go: updated once, after them all (and
        // so once per change, which is what plays in).
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        // The call is tied to the card, so Qt drops it if the card is destroyed before the event
        // loop gets to it. The flag is cleared before refresh(), so a change raised during the
        // refresh queues another one and is not lost.
        QMetaObject::invokeMethod(this, [this] {
            m_rebuildQueued = false;
            refresh();
        }, Qt::QueuedConnection);
    });
    // Started before the first refresh, so the card first appears with the state that starting
    // leaves. Changes signalled meanwhile are already connected and lead to one more refresh from
    // the event loop.
    m_deps.service.start();
    refresh();
}

// Defined here because destroying the unique_ptr needs the complete Parts, which the header merely
// declares.
ClaudeCodeCard::~ClaudeCodeCard() = default;

// A caller's own answer wins, if one was supplied. Otherwise the dock's preference is asked
// through the card window's anchor, and a card without a window or without an anchor is free to
// animate.
bool ClaudeCodeCard::motionAllowed() const
{
    if (m_deps.motionAllowed)
        return m_deps.motionAllowed();
    // Read afresh each time: a change of the dock's preference applies at once.
    const DockCardWindow* window = DockCardWindow::of(this);
    return !window || !window->anchor() || window->anchor()->animationsAllowed();
}

void ClaudeCodeCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Built before it reached its card: built again with the card's look and
    // motion setting (only the glyph plays, as it appears).
    if (m_builtInCard || !DockCardWindow::of(this))
        return;
    m_builtInCard = true;
    // The pulsing ring and the next changes follow the dock's animations
    // switch at once, not only at the agent's next event.
    if (DockCardAnchor* anchor = DockCardWindow::of(this)->anchor())
        connect(anchor, &DockCardAnchor::animationsAllowedChanged, this, &ClaudeCodeCard::refresh,
                Qt::UniqueConnection);
    // With the old parts gone there is no earlier hero, so the refresh below plays no transitions
    // for the content. The new badge has not shown anything yet either, and may therefore bounce
    // on a finished turn.
    clearContent();
    refresh();
}

// Wires the card to the running dock. The callbacks hold a pointer to the store, which must
// therefore outlive the card, and a copy of the application. The home folder is found by going up
// twice from the settings file: "/home/u/.claude/settings.json" gives "/home/u/.claude" and then
// "/home/u".
ClaudeCodeCard* ClaudeCodeCard::make(const DockApplication& application, DockStore& store, QWidget* parent)
{
    DockStore* storePointer = &store;
    // The settings file sits at ".claude/settings.json" in the home folder.
    const QString homeFolder = QFileInfo(QFileInfo(store.claudeCode().settingsPath()).absolutePath()).absolutePath();
    return new ClaudeCodeCard(
        Dependencies {
            .service = store.claudeCode(),
            .launchApplication = [storePointer, application] { storePointer->launchApplication(application); },
            .willActivateExternalItem =
                [storePointer] {
                    // Looked up at the time of the click, so a handler set or cleared after the
                    // card was made is respected.
                    if (storePointer->willActivateExternalItem)
                        storePointer->willActivateExternalItem();
                },
            .actions = ClaudeCodeCardActions::standard(),
            .homeFolder = homeFolder,
            .motionAllowed = {},
            .now = {},
        },
        parent);
}

// Deletes the top-level parts; what they contain goes with them as child widgets. The fresh Parts
// also empties the lists, the kept texts and the held request, which no pointer would reset by
// itself.
void ClaudeCodeCard::clearContent()
{
    for (QWidget* part : {m_parts->header.data(), m_parts->connectScreen.data(), m_parts->connected.data(),
             static_cast<QWidget*>(m_parts->error.data())})
        delete part;
    m_parts = std::make_unique<Parts>();
}

// Brings the whole card in line with the service, and may be called at any time and repeatedly:
// what exists is updated and what is lacking is built. At most one of the two bodies exists
// afterwards. The motion setting is read once at the start, so all the parts of one refresh agree
// on it.
void ClaudeCodeCard::refresh()
{
    const ClaudeCodeService& service = m_deps.service;
    const bool motion = motionAllowed();
    updateHeader();
    if (service.installed()) {
        delete m_parts->connectScreen;
        if (!m_parts->connected)
            buildConnectedBody();
        updateConnectedBody(motion);
    } else {
        if (m_parts->connected) {
            // Deleting the body takes the sessions with it. The header, its dot and the error line
            // sit outside it and are carried over, while the rows, steps and held request start
            // empty, so that connecting again does not meet lists of dead rows.
            delete m_parts->connected;
            Parts fresh;
            fresh.header = m_parts->header;
            fresh.dot = m_parts->dot;
            fresh.error = m_parts->error;
            *m_parts = std::move(fresh);
        }
        if (!m_parts->connectScreen)
            buildConnectScreen();
    }

    if (!m_parts->error) {
        m_parts->error = label(QString(), 10, this, QFont::Normal, true);
        m_parts->error->setObjectName(QStringLiteral("errorLine"));
        m_layout->addWidget(m_parts->error);
    }
    // Always last, below either body.
    m_layout->removeWidget(m_parts->error);
    m_layout->addWidget(m_parts->error);
    setTextIfChanged(m_parts->error, service.error().value_or(QString()));
    m_parts->error->setVisible(service.error().has_value());
    // Comes last because it looks at the labels the updates above left behind: it starts the timer
    // if a time is showing and stops it if none is.
    updateCountdown();
}

void ClaudeCodeCard::updateHeader()
{
    const ClaudeCodeService& service = m_deps.service;
    if (!m_parts->header) {
        // The title and, while connected, the endpoint's dot.
        m_parts->header = new QWidget(this);
        auto* row = new QHBoxLayout(m_parts->header);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label(QStringLiteral("Claude Code"), 13, m_parts->header, QFont::DemiBold));
        row->addStretch();
        m_parts->dot = new Block(QColor(), 3, m_parts->header);
        m_parts->dot->setObjectName(QStringLiteral("statusDot"));
        m_parts->dot->setFixedSize(6, 6);
        row->addWidget(m_parts->dot);
        // The header holds index 0 and both bodies are inserted at index 1, which keeps them under
        // it even when a body is replaced later.
        m_layout->insertWidget(0, m_parts->header);
    }
    m_parts->dot->setVisible(service.installed());
    // Green while the endpoint listens, the quiet colour while the hooks are installed but it does
    // not. The accessible name says the same in words, as colour alone would not reach everyone.
    m_parts->dot->setFill(service.listening() ? QColor(0x34, 0xc7, 0x59) : DockCardEnvironment::of(this).secondary());
    m_parts->dot->setAccessibleName(service.listening() ? cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Connected"))
                                                        : cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Not connected")));
}

void ClaudeCodeCard::buildConnectScreen()
{
    auto* screen = new QWidget(this);
    m_parts->connectScreen = screen;
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard",
                                "Follow running tasks, questions and permission requests through Claude Code’s native hooks.")),
        11, screen, QFont::Normal, true));
    layout->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard",
                                "Connect adds Morvick’s local hooks to Claude Code settings and preserves your existing hooks. New sessions report their activity automatically.")),
        10, screen, QFont::Normal, true));
    QPushButton* connectButton
        = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Connect Claude Code")), QStringLiteral("connect"), screen);
    dockCardMakeProminent(connectButton);
    // The click does no more than ask the service. The screen itself goes when a refresh finds the
    // hooks installed, so if that does not come about, it stays for another try.
    connect(connectButton, &QPushButton::clicked, this, [this] { m_deps.service.setHooksInstalled(true); });
    layout->addWidget(connectButton, 0, Qt::AlignLeft);
    m_layout->insertWidget(1, screen);
}

// Builds the frame that stays for as long as the hooks are installed: the hint for an empty list,
// a container for the sessions, the permission switch and the upkeep buttons. It leaves the
// container empty and the switch unset; updateConnectedBody(), which refresh() calls straight
// after, fills in both.
void ClaudeCodeCard::buildConnectedBody()
{
    auto* body = new QWidget(this);
    m_parts->connected = body;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    m_parts->emptyText = label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard",
                                   "Start a new Claude Code session to see its activity here.")),
        11, body, QFont::Normal, true);
    layout->addWidget(m_parts->emptyText);
    m_parts->sessions = new QWidget(body);
    m_parts->sessionsLayout = new QVBoxLayout(m_parts->sessions);
    m_parts->sessionsLayout->setContentsMargins(0, 0, 0, 0);
    m_parts->sessionsLayout->setSpacing(14);
    layout->addWidget(m_parts->sessions);

    auto* group = new DockCardGroup(body);
    m_parts->toggle = new DockCardSwitch(group);
    m_parts->toggle->setObjectName(QStringLiteral("answersPermissions"));
    m_parts->toggle->setAccessibleName(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Answer permission requests here")));
    connect(m_parts->toggle, &DockCardSwitch::toggled, this, [this](bool on) { m_deps.service.setAnswersPermissions(on); });
    group->addRow(new DockCardFormRow(QStringLiteral("checkmark.shield"),
        cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Answer permission requests here")), std::nullopt, m_parts->toggle,
        group));
    layout->addWidget(group);
    layout->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard",
                                "Claude Code waits for your answer in this card, for up to 100 seconds, then asks in the terminal.")),
        9.5, body, QFont::Normal, true));

    auto* row = new QWidget(body);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_parts->retry = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Retry")), QStringLiteral("retry"), row);
    // A full stop and start. The button shows only while the endpoint is not listening, so it does
    // not interrupt one that works.
    connect(m_parts->retry, &QPushButton::clicked, this, [this] {
        m_deps.service.stop();
        m_deps.service.start();
    });
    buttons->addWidget(m_parts->retry);
    buttons->addStretch();
    QPushButton* disconnect
        = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Disconnect")), QStringLiteral("disconnect"), row);
    connect(disconnect, &QPushButton::clicked, this, [this] { m_deps.service.setHooksInstalled(false); });
    buttons->addWidget(disconnect);
    // Quiet text buttons: the endpoint's upkeep, not the card's business.
    for (QPushButton* b : row->findChildren<QPushButton*>()) {
        // Reaches Retry and Disconnect through their shared parent, so the loop has to come after
        // both have been created.
        b->setFlat(true);
        b->setFont(dockCardFont(11, QFont::Medium));
    }
    QPalette quiet = disconnect->palette();
    quiet.setColor(QPalette::ButtonText, DockCardEnvironment::of(this).secondary());
    disconnect->setPalette(quiet);
    layout->addWidget(row);
    m_layout->insertWidget(1, body);
}

void ClaudeCodeCard::updateConnectedBody(bool motion)
{
    const ClaudeCodeService& service = m_deps.service;
    const QList<ClaudeCodeActivity> shown = service.displayedSessions();
    m_parts->emptyText->setVisible(shown.isEmpty());
    m_parts->sessions->setVisible(!shown.isEmpty());
    updateSessions(shown, motion);
    if (m_parts->toggle->isChecked() != service.answersPermissions()) {
        // Setting the switch emits toggled, which would send the value just read back to the
        // service as if the user had chosen it.
        const QSignalBlocker quiet(m_parts->toggle);
        m_parts->toggle->setChecked(service.answersPermissions());
    }
    m_parts->retry->setVisible(!service.listening());
}

// Shows the first session in full and the others as rows. Under the hero comes either the
// permission panel or the last reply, then the project buttons and the list. Each part is placed
// after the one before it through `previous`, so a part that comes or goes does not disturb the
// order of the rest.
void ClaudeCodeCard::updateSessions(const QList<ClaudeCodeActivity>& shown, bool motion)
{
    Parts& p = *m_parts;
    if (shown.isEmpty()) {
        // The sessions went (disconnected, forgotten): shown again, they appear afresh.
        for (QWidget* part : {static_cast<QWidget*>(p.hero.data()), static_cast<QWidget*>(p.permission.data()),
                 static_cast<QWidget*>(p.replyBox.data()), p.projectRow.data(), static_cast<QWidget*>(p.list.data())})
            delete part;
        // The widgets went with their parents above, but the containers would still hold null
        // pointers, and updateSteps counts entries to know how many rows there are.
        p.rows.clear();
        p.dividers.clear();
        p.stepRows.clear();
        return;
    }
    const ClaudeCodeActivity& h = shown.first();
    // Something was shown before: what changed since plays in.
    const bool playing = motion && p.hero;
    // Creates the hero if there is none, which is why `playing` is worked out before this call:
    // afterwards p.hero is set even on the very first showing, and everything would animate in.
    updateHero(h, motion);

    // Answered, let go or run out: the panel rises away as it fades.
    if (p.permission && (!h.permission || h.permission->requestID != p.permission->requestID())) {
        if (playing && isVisible()) {
            // The picture has to be taken while the panel still exists. It is put at the panel's
            // own index, so that it fills the same place once the panel is deleted below and then
            // closes the gap gradually. When a new request replaces the old one, the old picture
            // leaves while the new panel enters.
            auto* leaving = new LeavingSnapshot(p.permission->grab(), -12, true, p.sessions);
            leaving->setObjectName(QStringLiteral("leavingPermissionPanel"));
            p.sessionsLayout->insertWidget(p.sessionsLayout->indexOf(p.permission), leaving);
            leaving->play(350, QEasingCurve::OutCubic);
        }
        delete p.permission;
    }
    QWidget* previous = p.hero;
    if (h.permission) {
        if (!p.permission) {
            // A copy for the callback to hold: the reference points into a list that lasts no
            // longer than this refresh, while the buttons may be clicked long after.
            const ClaudeCodeActivity session = h;
            p.permission = new PermissionPanel(
                session, [this, session](ClaudeCodeDecision decision) { m_deps.service.answer(session, decision); },
                p.sessions);
            placeAfter(p.sessionsLayout, previous, p.permission);
            if (playing)
                playIn(p.permission, -12, 350, QEasingCurve::OutCubic); // in from the top edge
        } else {
            // Still the same request, so the panel stays and just its text is renewed; a focused
            // button or a selection is not lost.
            p.permission->present(*h.permission);
        }
        // The hold counts from the session's last update. The multiplication comes before the cast
        // to whole milliseconds, so a fraction of a second in holdSeconds would be kept.
        m_deadline = h.updated.addMSecs(qint64(ClaudeCodeService::holdSeconds * 1000));
        m_countdown = p.permission->countdown();
        previous = p.permission;
    } else {
        // The label belonged to a panel that no longer exists, and updateCountdown() must not find
        // it.
        m_countdown = nullptr;
    }

    // The last reply shows once the turn is over and nothing is being asked. While the agent
    // works, or a request is held, updateReplyBox gets an empty value and removes the box.
    const bool replies = !h.permission
        && (h.state == ClaudeCodeActivity::State::completed || h.state == ClaudeCodeActivity::State::ended) && h.reply;
    updateReplyBox(replies ? h.reply : std::nullopt);
    if (p.replyBox) {
        placeAfter(p.sessionsLayout, previous, p.replyBox);
        previous = p.replyBox;
    }
    updateProjectRow(h.project);
    if (p.projectRow)
        placeAfter(p.sessionsLayout, previous, p.projectRow);
    // mid(1) leaves out the session the hero already shows. With a single session the list is
    // empty and updateSessionList() removes its block.
    updateSessionList(shown.mid(1), motion);
}

void ClaudeCodeCard::updateHero(const ClaudeCodeActivity& h, bool motion)
{
    Parts& p = *m_parts;
    const ClaudeCodeViewModel::Hero hero = ClaudeCodeViewModel::hero(h, m_deps.homeFolder);
    // Taken before the block below may create the hero, for the same reason as in updateSessions:
    // a first showing stands at once and later changes play.
    const bool playing = motion && p.hero;
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    if (!p.hero) {
        // Badge, headline, title and folder, time, request, steps, button.
        p.hero = new Block(environment.wash(DockCardEnvironment::cardFill), 14, p.sessions);
        p.hero->setObjectName(QStringLiteral("hero"));
        p.heroLayout = new QVBoxLayout(p.hero);
        p.heroLayout->setContentsMargins(14, 14, 14, 14);
        p.heroLayout->setSpacing(12);
        p.heroTop = new QHBoxLayout;
        p.heroTop->setSpacing(12);
        p.badge = new AgentGlyphView({}, 42, environment.accent, 0.13, p.hero);
        p.badge->setObjectName(QStringLiteral("heroGlyph"));
        p.heroTop->addWidget(p.badge);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        p.headline = new DockCardLimitedLabel(2, p.hero);
        p.headline->setFont(dockCardFont(15, QFont::DemiBold));
        p.headline->setObjectName(QStringLiteral("headline"));
        titles->addWidget(p.headline);
        p.detailLine = new DetailLine(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "·")), p.hero);
        p.detailLine->setFont(dockCardFont(11));
        setTextColour(p.detailLine, environment.secondary());
        p.detailLine->setObjectName(QStringLiteral("detailLine"));
        titles->addWidget(p.detailLine);
        p.heroTop->addLayout(titles, 1);
        p.heroLayout->addLayout(p.heroTop);
        p.primary = button(QString(), QStringLiteral("heroPrimary"), p.hero);
        p.primary->setFont(dockCardFont(12, QFont::DemiBold));
        connect(p.primary, &QPushButton::clicked, this, [this] {
            // Let the held request go first, so the agent asks in its own window.
            if (m_parts->heldRequestID)
                m_deps.service.dismiss(*m_parts->heldRequestID);
            if (m_deps.willActivateExternalItem)
                m_deps.willActivateExternalItem();
            m_deps.launchApplication();
        });
        p.heroLayout->addWidget(p.primary);
        p.sessionsLayout->insertWidget(0, p.hero);
    }

    // The glyph bounces when it appears on a finished turn, and whenever the
    // turn finishes or the next one begins.
    p.badge->setFill(hero.needsAttention ? 0.22 : 0.13);
    p.badge->present({hero.working, hero.needsAttention, hero.completed}, motion);
    // The ring needs work in progress, no question open and motion allowed. If one of these
    // ceases, the next refresh deletes the ring, which ends its endless animation as well.
    const bool pulses = hero.working && !hero.needsAttention && motion;
    if (pulses && !p.ring)
        p.ring = new PulsingRing(accentAt(this, 0.5), p.badge);
    else if (!pulses)
        delete p.ring;

    // A refresh with the same headline leaves it alone, so it does not play in again at each
    // service change. The test for an empty label makes sure that a headline not yet on show is
    // set.
    if (p.headline->fullText() != hero.headline || p.headline->text().isEmpty()) {
        if (playing && isVisible() && !p.headline->text().isEmpty()) {
            // The old headline sinks and fades where it stood.
            auto* leaving = new LeavingSnapshot(p.headline->grab(), 4, false, this);
            leaving->setObjectName(QStringLiteral("leavingHeadline"));
            // The picture belongs to the card and sits in no layout, so its position has to be
            // translated from the headline's coordinates. It floats above the new headline without
            // pushing anything aside.
            leaving->move(p.headline->mapTo(this, QPoint()));
            leaving->raise();
            leaving->play(dockSpringMilliseconds(), dockSpringCurve());
        }
        // Set after the old headline has been pictured; the other way round the new text would be
        // seen leaving.
        p.headline->setFullText(hero.headline);
        if (playing)
            playIn(p.headline, 4, dockSpringMilliseconds(), dockSpringCurve());
        else
            p.headline->setGraphicsEffect(nullptr); // shows at once, even amid an earlier play
    }
    // An empty folder counts as none, or the line would end in a separator with nothing after it.
    p.detailLine->setParts(hero.title, hero.subtitle && !hero.subtitle->isEmpty() ? hero.subtitle : std::nullopt);

    // The trailing time: the running turn's clock, or how long ago it ended.
    const QDateTime now = m_deps.now();
    // The clock runs while the agent works without waiting for the user. The finished label
    // requires that the clock is off, so at most one of the two applies; when neither does, the
    // name is empty and differs from an existing label's, and the label is deleted.
    const bool clocked = hero.working && !hero.needsAttention && hero.started;
    const bool finished = !clocked && hero.completed && hero.updated;
    const QString timeName = clocked ? QStringLiteral("elapsed") : finished ? QStringLiteral("finished") : QString();
    if (p.time && p.time->objectName() != timeName)
        delete p.time;
    if (clocked) {
        // Kept in the card so that updateCountdown() can renew the clock each second without
        // asking the service. m_finishedAt does the same for the finished label.
        m_started = *hero.started;
        if (!p.time) {
            p.time = label(QString(), 12, p.hero, QFont::Medium, true);
            p.time->setObjectName(timeName);
            p.heroTop->addWidget(p.time);
        }
        setTextIfChanged(p.time, ClaudeCodeViewModel::durationText(m_started.secsTo(now)));
    } else if (finished) {
        m_finishedAt = *hero.updated;
        if (!p.time) {
            p.time = label(QString(), 11, p.hero, QFont::Normal, true);
            p.time->setObjectName(timeName);
            p.time->setWordWrap(false);
            p.heroTop->addWidget(p.time);
        }
        setTextIfChanged(p.time, ClaudeCodeViewModel::relativeText(m_finishedAt, now));
    }

    if (hero.request && hero.needsAttention) {
        if (!p.request) {
            p.request = new Block(accentAt(this, 0.12), 10, p.hero);
            auto* requestLayout = new QVBoxLayout(p.request);
            requestLayout->setContentsMargins(10, 10, 10, 10);
            // At most five lines; the whole text is in the agent's own window.
            p.requestText = new DockCardLimitedLabel(5, p.request);
            p.requestText->setFont(dockCardFont(12));
            p.requestText->setObjectName(QStringLiteral("request"));
            requestLayout->addWidget(p.requestText);
            // Index 0 is the row with the badge and the headline, so the request comes directly
            // under it and above the steps and the button.
            p.heroLayout->insertWidget(1, p.request);
        }
        p.requestText->setFullText(*hero.request);
    } else {
        delete p.request;
    }

    updateSteps(hero.steps, hero.working, playing);

    if (p.primary->text() != hero.primaryTitle)
        p.primary->setText(hero.primaryTitle);
    // The brand's amber with its ink: the one button that asks for the user.
    const QString style = hero.needsAttention
        ? QStringLiteral("QPushButton { background: rgb(194, 150, 74); color: rgb(31, 23, 9);"
                         " border: none; border-radius: 14px; padding: 7px; }")
        : capsuleStyle(environment, 0.07, 7, 14);
    // Setting a style sheet makes Qt style the button anew even if the text is the same, hence the
    // comparison.
    if (p.primary->styleSheet() != style)
        p.primary->setStyleSheet(style);
    // Renewed at each refresh for the button's click handler. With no permission held it is empty,
    // and the click just opens the application.
    p.heldRequestID = h.permission ? std::optional(h.permission->requestID) : std::nullopt;
}

// Matches the rows to the steps by index. Going from four steps to two, the last two rows leave
// and the first two take whatever text now stands at their index; going from two to three, one row
// enters at the end. A list that drops its first step and gains a new last one therefore changes
// texts in place and moves nothing.
void ClaudeCodeCard::updateSteps(const QStringList& steps, bool working, bool playing)
{
    Parts& p = *m_parts;
    if (!p.steps && !steps.isEmpty()) {
        p.steps = new QWidget(p.hero);
        p.stepsLayout = new QVBoxLayout(p.steps);
        p.stepsLayout->setContentsMargins(0, 0, 0, 0);
        p.stepsLayout->setSpacing(5);
        // Inserted at the button's index, which pushes the button down: the steps come above it
        // whether or not a request block is present.
        p.heroLayout->insertWidget(p.heroLayout->indexOf(p.primary), p.steps);
    }
    // Rows are known by their place: one at a new place enters from below,
    // one past the new list's end leaves toward the bottom edge.
    while (p.stepRows.size() > steps.size()) {
        StepRow* row = p.stepRows.takeLast();
        if (!row)
            continue;
        if (playing && isVisible()) {
            const QPixmap picture = row->grab();
            auto* leaving = new LeavingSnapshot(picture, picture.height() / picture.devicePixelRatio(), true, p.steps);
            leaving->setObjectName(QStringLiteral("leavingStep"));
            // Once the last one left an empty list, the list takes no room.
            QWidget* list = p.steps;
            // The 250 ms on top leave time for the snapshot to finish and be deleted. The check
            // looks at the state then and not now: if steps have arrived in the meantime, or
            // another row is still leaving, the list stays. The list is also the timer's context,
            // so nothing runs if it has been deleted.
            QTimer::singleShot(dockSpringMilliseconds() + 250, list, [this, list] {
                if (m_parts->stepRows.isEmpty() && list->findChildren<QWidget*>(QStringLiteral("leavingStep")).isEmpty())
                    list->hide();
            });
            p.stepsLayout->insertWidget(p.stepsLayout->indexOf(row), leaving);
            leaving->play(dockSpringMilliseconds(), dockSpringCurve());
        }
        delete row;
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool added = i >= p.stepRows.size();
        if (added) {
            p.stepRows.append(new StepRow(p.steps));
            // Inserted at the step's own index, before the pictures of rows that are still
            // leaving, so the live rows stay together at the top.
            p.stepsLayout->insertWidget(int(i), p.stepRows.last());
        }
        // Just the last step can be the current one, and only while the agent works. When a step
        // is added, this same pass turns the one before it quiet.
        p.stepRows[i]->present(steps[i], working && i == steps.size() - 1);
        if (added && playing)
            playIn(p.stepRows[i], 6, dockSpringMilliseconds(), dockSpringCurve());
    }
    // The list stays visible without any steps while a picture is still leaving, as hiding it
    // would cut the animation short. The timer above hides it afterwards.
    if (p.steps)
        p.steps->setVisible(!steps.isEmpty() || !p.steps->findChildren<QWidget*>(QStringLiteral("leavingStep")).isEmpty());
}

// Rewrites the texts that depend on the present time and keeps the timer running only while there
// is such a text. It builds nothing, so it can run each second as well as at the end of a refresh.
// A turn started 65 seconds ago hands 65 to durationText().
void ClaudeCodeCard::updateCountdown()
{
    Parts& p = *m_parts;
    const QDateTime now = m_deps.now();
    bool ticking = false;
    if (p.time && p.time->objectName() == QLatin1String("elapsed")) {
        setTextIfChanged(p.time, ClaudeCodeViewModel::durationText(m_started.secsTo(now)));
        ticking = true;
    } else if (p.time) {
        setTextIfChanged(p.time, ClaudeCodeViewModel::relativeText(m_finishedAt, now));
        ticking = true;
    }
    if (m_countdown) {
        // countdownSeconds() is given the moment the hold began, so the hold added to the deadline
        // in updateSessions is taken off again here. An empty result means there is no time left
        // to show: the line is hidden and no longer keeps the timer going.
        const auto left = ClaudeCodeViewModel::countdownSeconds(
            m_deadline.addMSecs(-qint64(ClaudeCodeService::holdSeconds * 1000)), now);
        m_countdown->setVisible(left.has_value());
        if (left) {
            setTextIfChanged(m_countdown,
                cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Claude Code asks in its own window in %1"))
                    .arg(ClaudeCodeViewModel::durationText(*left)));
            ticking = true;
        }
    }
    // Starting a QTimer that already runs begins its interval again, so frequent refreshes could
    // keep putting off the next tick.
    if (ticking && !m_tick->isActive())
        m_tick->start();
    else if (!ticking)
        m_tick->stop();
}

// An empty value removes the box; otherwise it is built once and then reused, so the scroll
// position and the selection survive refreshes that bring the same reply.
void ClaudeCodeCard::updateReplyBox(const std::optional<QString>& reply)
{
    Parts& p = *m_parts;
    if (!reply) {
        delete p.replyBox;
        return;
    }
    // Stored before the box is built or reused, so that the copy button has the current text in
    // both cases.
    p.reply = *reply;
    if (!p.replyBox) {
        p.replyBox = new Block(DockCardEnvironment::of(this).wash(0.045), 12, p.sessions);
        p.replyBox->setObjectName(QStringLiteral("replyBox"));
        auto* layout = new QVBoxLayout(p.replyBox);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(8);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        const QColor secondary = DockCardEnvironment::of(this).secondary();
        top->addWidget(symbolLabel(QStringLiteral("text.bubble"), 11, secondary, p.replyBox));
        top->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Last reply")), 11, p.replyBox,
            QFont::DemiBold, true));
        top->addStretch();
        QPushButton* copyButton = button(QString(), QStringLiteral("copyReply"), p.replyBox);
        setSymbol(copyButton, QStringLiteral("doc.on.doc"), 12, secondary);
        copyButton->setFlat(true);
        copyButton->setFixedSize(24, 24);
        copyButton->setToolTip(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy reply")));
        copyButton->setAccessibleName(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy reply")));
        connect(copyButton, &QPushButton::clicked, this, [this] { m_deps.actions.copyText(m_parts->reply); });
        top->addWidget(copyButton);
        layout->addLayout(top);
        // label() looks at its parent's environment only for the secondary colour, which is not
        // asked for here, so it can do without a parent until the scroll view below receives it.
        p.replyText = label(QString(), 12, nullptr);
        p.replyText->setObjectName(QStringLiteral("reply"));
        p.replyText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(new ContentSizedScrollView(140, p.replyText, p.replyBox));
    }
    setTextIfChanged(p.replyText, *reply);
}

// The row does not depend on which project it serves: the path is stored first, and a row that
// already exists is left alone. An empty path removes the row, as there would be nothing to open
// or copy.
void ClaudeCodeCard::updateProjectRow(const QString& project)
{
    Parts& p = *m_parts;
    p.project = project;
    if (project.isEmpty()) {
        delete p.projectRow;
        return;
    }
    if (p.projectRow)
        return;
    p.projectRow = new QWidget(p.sessions);
    auto* layout = new QHBoxLayout(p.projectRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The name is the button's object name and its symbol at once, except for "copyPath", which
    // has a symbol of another name. The helper captures local variables by reference, so it must
    // not be kept beyond this method; the actions passed to it capture the card instead.
    auto add = [&](const QString& title, const QString& name, std::function<void()> action) {
        QPushButton* b = button(title, name, p.projectRow);
        b->setFont(dockCardFont(11, QFont::Medium));
        b->setStyleSheet(capsuleStyle(DockCardEnvironment::of(this), 0.05, 6, 13));
        setSymbol(b, name == QLatin1String("copyPath") ? QStringLiteral("doc.on.doc") : name, 11,
            DockCardEnvironment::of(this).primary());
        connect(b, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(b, 1);
    };
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Folder")), QStringLiteral("folder"), [this] {
        // The dock is told before the file manager comes forward. Terminal does the same, while
        // Copy Path opens nothing and leaves this out.
        if (m_deps.willActivateExternalItem)
            m_deps.willActivateExternalItem();
        m_deps.actions.openFolder(m_parts->project);
    });
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Terminal")), QStringLiteral("terminal"), [this] {
        if (m_deps.willActivateExternalItem)
            m_deps.willActivateExternalItem();
        m_deps.actions.openTerminal(m_parts->project);
    });
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy Path")), QStringLiteral("copyPath"),
        [this] { m_deps.actions.copyText(m_parts->project); });
}

// Brings the rows in line with the sessions in three steps: remove the rows of sessions that are
// gone, adjust the number of dividers, then go through the sessions in order, creating what is
// lacking and moving what stands elsewhere.
void ClaudeCodeCard::updateSessionList(const QList<ClaudeCodeActivity>& others, bool motion)
{
    Parts& p = *m_parts;
    // Rows of sessions no longer listed go; the others stay as they are.
    for (auto it = p.rows.begin(); it != p.rows.end();) {
        const bool listed = std::any_of(others.cbegin(), others.cend(),
            [&](const ClaudeCodeActivity& session) { return session.id == it.key(); });
        // An entry whose row has been deleted is dropped as well, even if its session is listed;
        // the loop below then makes a new one. erase() returns the following entry, so the
        // iterator advances on either path.
        if (listed && *it) {
            ++it;
            continue;
        }
        delete it->data();
        it = p.rows.erase(it);
    }
    if (others.isEmpty()) {
        delete p.list;
        // The dividers were children of the list and went with it. The rows need no clearing here,
        // as with no sessions left the loop above has erased them.
        p.dividers.clear();
        return;
    }
    if (!p.list) {
        p.list = new Block(DockCardEnvironment::of(this).wash(0.03), 10, p.sessions);
        p.listLayout = new QVBoxLayout(p.list);
        p.listLayout->setContentsMargins(0, 0, 0, 0);
        p.listLayout->setSpacing(0);
        p.sessionsLayout->addWidget(p.list);
    }
    // A divider below every row but the last.
    while (p.dividers.size() > others.size() - 1)
        delete p.dividers.takeLast().data();
    // Three rows take two dividers. There is at least one session at this point, so the count does
    // not fall below zero. Dividers look alike and are reused by index, whichever rows they end up
    // between.
    while (p.dividers.size() < others.size() - 1)
        p.dividers.append(new SessionDivider(p.list));
    // In the service's order.
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < others.size(); ++i) {
        const ClaudeCodeActivity& session = others[i];
        // The lookup adds an empty entry for a session not seen before, and the test below then
        // fills it. The reference is used within this pass only, as a later insertion may move the
        // hash's entries.
        QPointer<SessionRow>& row = p.rows[session.id];
        if (!row) {
            row = new SessionRow(p.list);
            // The handler carries no session: a click on one row or another brings up the same
            // application.
            connect(row, &QPushButton::clicked, this, [this] { m_deps.launchApplication(); });
        }
        row->present(session, motion);
        // Rows and dividers are placed alternately, each after the one before it. When the order
        // is unchanged, placeAfter() finds them in position and does nothing, so focus and running
        // glyph animations go on undisturbed.
        placeAfter(p.listLayout, previous, row);
        previous = row;
        // There is one divider fewer than there are rows, so this fails for the last row and
        // nothing is drawn beneath it.
        if (i < p.dividers.size()) {
            placeAfter(p.listLayout, previous, p.dividers[i]);
            previous = p.dividers[i];
        }
    }
}

} // namespace morvick
