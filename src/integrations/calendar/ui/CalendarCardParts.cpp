/*
 * Builds the widgets that a calendar card is put together from: join button, delete confirmation,
 * event editor, event, agenda and reminder rows, and a column that keeps its rows by key. The
 * widgets work on copies of the data they show and hand user actions out through callbacks or
 * signals. New data comes in through updateInPlace, setState or setEntries, where a false result
 * from a row asks the caller to build it anew. Fades and dimming share one slot, the widget's
 * graphics effect, so the fading code checks what occupies it before setting its own.
 */
#include "integrations/calendar/ui/CalendarCardParts.h"

#include "integrations/calendar/CalendarCardModel.h"
#include "integrations/calendar/CalendarTileContent.h"
#include "integrations/calendar/RemindersService.h"
#include "widgets/framework/DockReadableColor.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardDateControls.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

const QColor systemOrange(0xff, 0x95, 0x00);
const QColor systemRed(0xff, 0x3b, 0x30);

// Draws no outline, because fillPath ignores the painter's pen and brush. Both stay as the caller
// set them, so an outline or text can follow without setting them again.
void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& colour)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

// Takes the colour by value, so the shared constants above stay unchanged. The given alpha
// replaces the colour's own instead of scaling it.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

QLabel* calendarCardLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // event text is never markup
    label->setFont(dockCardFont(points, weight));
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role. Colouring through the palette leaves the label
    // without a style sheet of its own.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* calendarSymbolLabel(const QString& symbol, int side, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The symbol is drawn for a square of the given side and the label is fixed to the same
    // square. A caller that wants it centred in a larger disc sets a new fixed size afterwards, as
    // the delete confirmation does with 26 around a 13-point symbol.
    label->setPixmap(dockCardSymbolPixmap(symbol, side, colour, parent));
    label->setFixedSize(side, side);
    // Keeps the symbol's name readable on the label, since the pixmap alone does not say what it
    // shows.
    label->setProperty("symbol", symbol);
    return label;
}

namespace {

QLabel* cardLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour, QWidget* parent)
{
    return calendarCardLabel(text, points, weight, colour, parent);
}

QLabel* symbolLabel(const QString& symbol, int side, const QColor& colour, QWidget* parent)
{
    return calendarSymbolLabel(symbol, side, colour, parent);
}

// A small round button with a symbol, its title as tooltip and name.
QToolButton* circleButton(const QString& symbol, const QString& title, const QColor& colour, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(title);
    button->setAccessibleName(title);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    // Drawn in device pixels and then marked with the ratio, so it still measures 11 points. At a
    // ratio of 1.5 that is 16.5, rounded to 17 pixels; without the mark the icon would count as 17
    // points wide.
    QImage image = dockCardSymbol(symbol, int(std::lround(11 * dpr)), colour);
    image.setDevicePixelRatio(dpr);
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(QSize(11, 11));
    button->setFixedSize(24, 24);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 12px; background: rgba(127,127,127,0.10); }"));
    return button;
}

// The editor's calendar menu as a capsule: the calendar's dot, its title and
// an up-and-down chevron saying that a menu opens. The title stays the
// button's text, so assistive technology reads it.
class CalendarMenuButton final : public QToolButton {
public:
    // sizeHint and paintEvent both lay the capsule out from these measures, left to right:
    // padding, dot, spacing, title, spacing, chevron, padding. A new element has to be counted in
    // both places, or the title is elided at its natural size.
    static constexpr double capsuleHeight = 26, padding = 10, spacing = 6, dotSide = 8, chevronSide = 8;

    explicit CalendarMenuButton(QWidget* parent)
        : QToolButton(parent)
    {
        setPopupMode(QToolButton::InstantPopup);
        setFont(dockCardFont(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setDotColour(const QColor& colour)
    {
        m_dot = colour;
        update();
    }
    QSize sizeHint() const override
    {
        // A title 50 wide gives 20 + 8 + 12 + 50 + 8 = 98. paintEvent starts the title at 24 and
        // has 98 - 24 - 6 - 8 - 10 = 50 left for it, so nothing is elided at this size.
        const double text = fontMetrics().horizontalAdvance(this->text());
        return QSize(int(std::ceil(padding * 2 + dotSide + spacing * 2 + text + chevronSide)), int(capsuleHeight));
    }
    // The minimum equals the preferred size, so a tight header does not squeeze the title away.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        // Centred vertically, so the capsule keeps its height of 26 even if the layout makes the
        // button taller.
        const QRectF capsule(0, (height() - capsuleHeight) / 2, width(), capsuleHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(environment.wash(0.06));
        painter.drawRoundedRect(capsule, capsuleHeight / 2, capsuleHeight / 2);
        double x = padding;
        const double middle = capsule.center().y();
        painter.setBrush(m_dot);
        painter.drawEllipse(QRectF(x, middle - dotSide / 2, dotSide, dotSide));
        x += dotSide + spacing;
        // The title gets whatever the fixed parts leave. Below the preferred width it is elided,
        // while the chevron keeps its place at the right.
        const double textWidth = width() - x - spacing - chevronSide - padding;
        painter.setPen(environment.primary());
        painter.setFont(font());
        painter.drawText(QRectF(x, capsule.top(), textWidth, capsuleHeight), Qt::AlignVCenter | Qt::AlignLeft,
            fontMetrics().elidedText(text(), Qt::ElideRight, int(textWidth)));
        x += textWidth + spacing;
        painter.drawPixmap(QPointF(x, middle - chevronSide / 2),
            dockCardSymbolPixmap(QStringLiteral("chevron.up.chevron.down"), chevronSide, environment.secondary(), this));
    }

private:
    QColor m_dot;
};

} // namespace

// One item of an event row's context menu; an empty text is a divider.
struct EventMenuItem {
    // Empty text makes the entry a divider in all the functions that read the list; its other
    // fields then have no effect on what is shown.
    QString text;
    QString symbol;
    bool enabled = true;
    // May be empty. Such an item can still look enabled, but choosing it does nothing.
    std::function<void()> run;
};

namespace {

// Builds and shows the menu, with each item's symbol.
void execEventMenu(QWidget* row, const QList<EventMenuItem>& items, const QPoint& at)
{
    // The menu lives on the stack and exec blocks until it closes. Its icons are drawn for the
    // row's pixel ratio and in the row's primary colour, so the menu matches the card it opens
    // from.
    QMenu menu(row);
    const qreal dpr = row->devicePixelRatioF();
    const QColor ink = DockCardEnvironment::of(row).primary();
    for (const EventMenuItem& item : items) {
        if (item.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        QImage image = dockCardSymbol(item.symbol, int(std::lround(14 * dpr)), ink);
        image.setDevicePixelRatio(dpr);
        action->setIcon(QIcon(QPixmap::fromImage(image)));
        action->setEnabled(item.enabled);
        // The callback is copied into the connection, so it does not depend on the list of items.
        // With the row as context the connection ends when the row is destroyed.
        QObject::connect(action, &QAction::triggered, row, [run = item.run] {
            if (run)
                run();
        });
    }
    menu.exec(at);
}

// Describes the menu without showing it, as pairs of text and whether the item can be chosen.
// Dividers are kept as a dash that cannot be chosen, so positions here match the indexes
// runEventMenuItem takes.
QList<std::pair<QString, bool>> eventMenuTexts(const QList<EventMenuItem>& items)
{
    QList<std::pair<QString, bool>> texts;
    for (const EventMenuItem& item : items)
        texts.append({item.text.isEmpty() ? QStringLiteral("—") : item.text, !item.text.isEmpty() && item.enabled});
    return texts;
}

void runEventMenuItem(const QList<EventMenuItem>& items, int index)
{
    // An index out of range, a disabled item or one without an action is ignored. A divider counts
    // as enabled by default but has no action, so it too does nothing.
    if (index >= 0 && index < items.size() && items[index].enabled && items[index].run)
        items[index].run();
}

QString joinOnText(const MeetingLink& link)
{
    return QCoreApplication::translate("CalendarJoin", "Join on %1", "Join a meeting").arg(link.displayName());
}

// What both event rows' menus start with: edit, join (only with a join
// action, even after the event ended) and the web link.
QList<EventMenuItem> eventMenuHead(const CalendarEventSummary& event, const QString& editTitle,
    const QString& openTitle, const std::function<void()>& edit, const JoinAction& join,
    const std::function<void(const QUrl&)>& openLink)
{
    QList<EventMenuItem> items;
    // The edit item is present for a read-only event as well, only greyed out, so it stays first
    // in the menu.
    items.append(EventMenuItem{editTitle, QStringLiteral("pencil"), event.editable, edit});
    if (join && event.meeting) {
        // The link is copied for the callback, which may run after the event summary passed in is
        // gone.
        const MeetingLink link = *event.meeting;
        items.append(EventMenuItem{joinOnText(link), QStringLiteral("video"), true, [join, link] { join(link); }});
    }
    // The item is left out when the event has no web link. The address is copied out of the
    // optional, because the callback outlives it.
    if (const std::optional<QUrl> web = CalendarCardModel::eventWebLink(event)) {
        const QUrl url = *web;
        items.append(EventMenuItem{openTitle, QStringLiteral("link"), true, [openLink, url] {
                                       if (openLink)
                                           openLink(url);
                                   }});
    }
    return items;
}

} // namespace

// --- Join button ---

CalendarJoinButton::CalendarJoinButton(const MeetingLink& link, Style style, JoinAction join, QWidget* parent)
    : QAbstractButton(parent)
    , m_link(link)
    , m_style(style)
    , m_join(std::move(join))
{
    const QString name = QCoreApplication::translate("CalendarJoin", "Join on %1", "Join a meeting").arg(link.displayName());
    // The accessible name also serves as the store for the normal tooltip: setOutcome reads it
    // back once a failure message is to go away.
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover); // the capsule brightens under the pointer
    // Runs from 0 to 1 and drives m_feedbackProgress. paintEvent uses that value to blend the look
    // before the last outcome into the present one.
    m_feedback.setStartValue(0.0);
    m_feedback.setEndValue(1.0);
    m_feedback.setDuration(feedbackFadeMs);
    m_feedback.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_feedback, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_feedbackProgress = value.toDouble();
        update();
    });
    // Mouse, keyboard and programmatic clicks all arrive through this signal, so each one gets the
    // same feedback.
    connect(this, &QAbstractButton::clicked, this, &CalendarJoinButton::joinNow);
}

// A widget outside a card window, or in one without an anchor, counts as not reducing motion. This
// asks about reduced motion alone, while calendarCardMotionAllowed asks whether animations may
// play.
bool calendarReducesMotion(const QWidget* widget)
{
    const DockCardWindow* window = DockCardWindow::of(widget);
    return window && window->anchor() && window->anchor()->reducesMotion();
}

CalendarSymbolFade::CalendarSymbolFade(const QString& symbol, std::function<void()> changed)
    : m_symbol(symbol)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(fadeMs);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    // The callback lets the owner repaint at each step of the fade. The connection holds this
    // object's address, so the object must stay where it is in memory while it lives.
    QObject::connect(&m_animation, &QVariantAnimation::valueChanged, &m_animation,
        [this, changed = std::move(changed)](const QVariant& value) {
            m_progress = value.toDouble();
            if (changed)
                changed();
        });
}

// Asking for the symbol already shown does nothing and lets a running fade finish. A change in the
// middle of a fade starts over from the symbol that was coming in; the one before it is dropped.
// Without animation the changed callback is not called, so the caller has to repaint, as
// ReminderRow::setState does.
void CalendarSymbolFade::setSymbol(const QString& symbol, bool animate)
{
    if (symbol == m_symbol)
        return;
    m_animation.stop();
    m_from = std::exchange(m_symbol, symbol);
    // Progress 1 means that the new symbol stands alone. It is put back to 0 only when a fade will
    // move it on again, or the old symbol would stay on show.
    m_progress = 1;
    if (animate) {
        m_progress = 0;
        m_animation.start();
    }
}

// The size is in device pixels and the image carries no pixel ratio, so the caller draws it into a
// rectangle measured in points. The colour is asked for each symbol by name, which lets the two
// halves of a fade differ in colour.
QImage CalendarSymbolFade::image(int pixels, const std::function<QColor(const QString&)>& colourOf) const
{
    // Outside a fade, or with no earlier symbol, the one image is returned without any blending.
    if (m_progress >= 1 || m_from.isEmpty())
        return dockCardSymbol(m_symbol, pixels, colourOf(m_symbol));
    QImage both(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    // At progress 0.25 the old symbol is drawn at 0.75 and the new one over it at 0.25, on a
    // transparent ground.
    painter.setOpacity(1 - m_progress);
    painter.drawImage(0, 0, dockCardSymbol(m_from, pixels, colourOf(m_from)));
    painter.setOpacity(m_progress);
    painter.drawImage(0, 0, dockCardSymbol(m_symbol, pixels, colourOf(m_symbol)));
    return both;
}

void calendarFadeIn(QWidget* widget, int milliseconds, double from)
{
    if (!widget || widget->graphicsEffect())
        return; // a row dimmed for being over keeps its own effect
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    // The animation belongs to the widget and works on the effect, which the widget owns as well.
    // Both go with the widget if it is destroyed in mid-fade.
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setStartValue(from);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Taking the effect off returns the widget to plain drawing. It also frees the slot, since
    // this function does nothing for a widget that already has an effect.
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QStringList calendarTwoLines(const QString& text, const QFont& font, double width)
{
    // Each break is a start and a length in the text, for at most two lines. If the second starts
    // at 12, that line is everything from character 12 to the end, cut with an ellipsis to the
    // width; its own length is not used. No breaks give an empty list.
    const auto breaks = dockCardWrappedLines(text, font, width, 2);
    QStringList lines;
    if (!breaks.isEmpty())
        lines.append(text.mid(breaks[0].first, breaks[0].second).trimmed());
    // The second line takes the rest, elided.
    if (breaks.size() > 1)
        lines.append(QFontMetricsF(font).elidedText(text.mid(breaks[1].first), Qt::ElideRight, width));
    return lines;
}

// Shows or hides the widget with a fade and can be called on every refresh, because a call that
// asks for the present state changes nothing. The state is not kept in a variable: a fade-out
// under way is found as a direct child of the widget with this object name.
void calendarFadeVisible(QWidget* widget, bool visible, bool animate, int milliseconds)
{
    const QString fadeOutName = QStringLiteral("calendarFadeOut");
    auto* fadingOut = widget->findChild<QPropertyAnimation*>(fadeOutName, Qt::FindDirectChildrenOnly);
    if (visible) {
        if (fadingOut) {
            // Called back while leaving: it stays, at full strength.
            delete fadingOut;
            widget->setGraphicsEffect(nullptr);
            return;
        }
        // isHidden tells whether the widget itself was hidden, whatever its parents do. The check
        // therefore works before the card is on screen, where isVisible would be false for
        // everything.
        if (!widget->isHidden())
            return;
        widget->show();
        if (animate)
            calendarFadeIn(widget, milliseconds);
        return;
    }
    // Already gone or already leaving. A second call must not start the fade-out again from the
    // beginning.
    if (widget->isHidden() || fadingOut)
        return;
    // Read before the effect is replaced below, since setting a new effect deletes the old one. A
    // fade-in caught at 0.4 then fades out from 0.4 and does not jump to full strength first.
    auto* fadingIn = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    const double from = fadingIn ? fadingIn->opacity() : 1.0;
    if (!animate) {
        widget->setGraphicsEffect(nullptr);
        widget->hide();
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect); // ends a fade-in still playing
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    // The name is what later calls look for, so it has to be set for the fade-out to be recognised
    // and called back.
    animation->setObjectName(fadeOutName);
    animation->setStartValue(from);
    animation->setEndValue(0.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget] {
        // Hidden first, then freed of its effect. The other way round the widget would be at full
        // strength while still shown.
        widget->hide();
        widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

CalendarTitleRow::CalendarTitleRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eventEditorTitleRow"));
}

void CalendarTitleRow::setBarColour(const QColor& colour)
{
    // refresh sets the colour after every change to the draft, so an unchanged colour is not worth
    // a repaint.
    if (colour == m_bar)
        return;
    m_bar = colour;
    update();
}

QRectF CalendarTitleRow::barRect() const
{
    // Centred vertically at the left padding. The editor starts the title field from the same
    // padding and bar width, so the two stay in line.
    return QRectF(QPointF(padding, (height() - barSize.height()) / 2), barSize);
}

void CalendarTitleRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, QRectF(rect()), 12, withAlpha(DockCardEnvironment::of(this).primary(), 0.045));
    fillRoundedRect(painter, barRect(), 2, m_bar);
}

CalendarPickerReveal::CalendarPickerReveal(QWidget* parent)
    : QWidget(parent)
{
    // Closed from the start, so the row takes no room in the group until open is called.
    hide();
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setProgress(value.toDouble());
    });
    // The finished signal comes when a slide reaches its end, not when it is stopped on the way.
    // The paths without animation therefore call settle themselves.
    connect(&m_slide, &QVariantAnimation::finished, this, &CalendarPickerReveal::settle);
}

// Makes the content a child of this box and slides it in from the present progress. Opening while
// an earlier content is on its way out, say at 0.6, goes on from 0.6 with the new one.
void CalendarPickerReveal::open(QWidget* content, bool animate, int milliseconds)
{
    if (m_content && m_content != content)
        m_content->deleteLater(); // one leaving while another comes: the new one takes its place
    m_content = content;
    content->setParent(this);
    content->show();
    // Set before settle can run, because settle reads it to decide between keeping the content and
    // letting it go.
    m_open = true;
    show();
    m_slide.stop();
    if (!animate) {
        setProgress(1);
        settle();
        return;
    }
    // The new effect gets its opacity from slideTo, which applies the present progress before the
    // first step.
    content->setGraphicsEffect(new QGraphicsOpacityEffect(content));
    slideTo(1, milliseconds);
}

void CalendarPickerReveal::close(bool animate, int milliseconds)
{
    // Closing a closed box, or one already sliding shut, changes nothing and lets the slide
    // finish.
    if (!m_open)
        return;
    m_open = false;
    m_slide.stop();
    if (!animate || !m_content) {
        setProgress(0);
        settle();
        return;
    }
    // A box still opening has its effect and goes on with it. Once settled the effect was removed,
    // so a new one is needed to fade by.
    if (!m_content->graphicsEffect())
        m_content->setGraphicsEffect(new QGraphicsOpacityEffect(m_content));
    slideTo(0, milliseconds);
}

void CalendarPickerReveal::slideTo(double end, int milliseconds)
{
    // Brings opacity, size and position in line with the present progress before the slide starts,
    // so a newly set effect does not show a frame at full strength. The slide takes the whole
    // duration even when part of the way is already done.
    setProgress(m_progress);
    m_slide.setStartValue(m_progress);
    m_slide.setEndValue(end);
    m_slide.setDuration(milliseconds);
    m_slide.start();
}

// Ends a slide in either direction. Open, the content loses its effect and stays; closed, it is
// deleted and the box hides, which also ends its claim to room in the layout.
void CalendarPickerReveal::settle()
{
    if (m_content)
        m_content->setGraphicsEffect(nullptr);
    if (m_open)
        return;
    if (m_content)
        m_content->deleteLater();
    m_content = nullptr;
    hide();
}

void CalendarPickerReveal::setProgress(double progress)
{
    m_progress = progress;
    if (m_content)
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_content->graphicsEffect()))
            effect->setOpacity(progress);
    // Both calls are needed: updateGeometry makes the surrounding layout ask for the new height,
    // and place moves the content even when the box itself gets no resize.
    updateGeometry();
    place();
}

// The width is that of the whole content at every step, and the height grows with the progress.
// Content of 200 by 180 asks for 216 by 94 at progress 0.5 and for 216 by 188 when open.
QSize CalendarPickerReveal::sizeHint() const
{
    if (!m_content)
        return {0, 0};
    const QSize content = m_content->sizeHint();
    // Padded 8 points at the left, the right and the bottom.
    return {content.width() + 16, int(std::lround((content.height() + 8) * m_progress))};
}

void CalendarPickerReveal::resizeEvent(QResizeEvent*) { place(); }

void CalendarPickerReveal::place()
{
    if (!m_content)
        return;
    const int height = m_content->sizeHint().height();
    // Coming in from the top edge: the part not yet in is above it, clipped.
    const int offset = int(std::lround((height + 8) * (1 - m_progress)));
    // The content keeps its full height and is moved, not squashed. With a height of 180 at
    // progress 0.5 it starts at -94 and ends at 86, leaving the bottom margin of 8 in a box 94
    // high. In a box narrower than 16 its width is held at 0.
    m_content->setGeometry(8, -offset, std::max(0, width() - 16), height);
}

// Without a card window or an anchor there is nothing to forbid motion, so the answer is true.
bool calendarCardMotionAllowed(const QWidget* widget)
{
    const DockCardWindow* window = DockCardWindow::of(widget);
    return !window || !window->anchor() || window->anchor()->animationsAllowed();
}

// The large style names the service it joins. The small one has a short fixed text, and the name
// remains in the tooltip and the accessible name.
QString CalendarJoinButton::title() const
{
    if (m_style == Style::hero)
        return QCoreApplication::translate("CalendarJoin", "Join on %1", "Join a meeting").arg(m_link.displayName());
    return QCoreApplication::translate("CalendarJoin", "Join call", "Join a meeting; short, on a small button");
}

QFont CalendarJoinButton::labelFont() const { return dockCardFont(m_style == Style::hero ? 12 : 11, QFont::DemiBold); }

QSize CalendarJoinButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const double padH = m_style == Style::hero ? 12 : 9, padV = m_style == Style::hero ? 6 : 4;
    const double symbol = metrics.height() * 0.9;
    return QSize(int(std::ceil(2 * padH + symbol + 5 + metrics.horizontalAdvance(title()))),
        int(std::ceil(2 * padV + metrics.height())));
}

void CalendarJoinButton::joinNow()
{
    // A missing join action counts as a failed attempt, so the button then shows the failure look.
    const bool opened = m_join && m_join(m_link);
    setOutcome(opened);
    // Every click clears after its own pause; nothing is cancelled, so the earliest reset clears what shows.
    QPointer<CalendarJoinButton> self(this);
    // How long the feedback stays depends on the result. Setting an empty outcome brings back the
    // ordinary video symbol and tooltip.
    QTimer::singleShot(opened ? successFeedbackMs : failureFeedbackMs, this, [self] {
        if (self)
            self->setOutcome(std::nullopt);
    });
}

// An outcome has three states: empty for the ordinary look, true for opened and false for failed.
// The one it replaces is kept, so that paintEvent can fade from it.
void CalendarJoinButton::setOutcome(std::optional<bool> outcome)
{
    m_previousOutcome = m_outcome;
    m_outcome = outcome;
    // The feedback fades in even with the dock's animations off; only reduced motion shows it at once.
    m_feedback.stop();
    m_feedbackProgress = 1;
    // The same outcome twice in a row does not fade, as both looks would be equal. Progress then
    // stays at 1 and paintEvent draws a single look.
    if (m_previousOutcome != m_outcome && !calendarReducesMotion(this)) {
        m_feedbackProgress = 0;
        m_feedback.start();
    }
    // Comparing with false is true only for an outcome that holds false, not for an empty one. So
    // only a failure changes the tooltip, and both other states put the name back.
    setToolTip(outcome == false
            ? QCoreApplication::translate("CalendarJoin", "The meeting link did not open.", "Join a meeting")
            : accessibleName());
    update();
}

void CalendarJoinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Held down it dims, as a plain button does.
    if (isDown())
        painter.setOpacity(0.7);
    if (m_feedbackProgress < 1) {
        // setOpacity replaces the painter's value, so the dimming of a pressed button is
        // multiplied in by hand. Pressed, at progress 0.25, the old look is drawn at 0.7 × 0.75 =
        // 0.525 and the new one at 0.175.
        const double base = painter.opacity();
        painter.setOpacity(base * (1 - m_feedbackProgress));
        paintLook(painter, m_previousOutcome);
        painter.setOpacity(base * m_feedbackProgress);
    }
    paintLook(painter, m_outcome);
}

// Draws the whole button for one outcome with the painter's present opacity, which lets paintEvent
// call it twice for a fade. It takes the outcome as a parameter because the old look is no longer
// in m_outcome.
void CalendarJoinButton::paintLook(QPainter& painter, std::optional<bool> outcome) const
{
    const bool failed = outcome == false;
    QColor fill = failed ? systemOrange : DockCardEnvironment::of(this).accent;
    // Brightens whichever fill was chosen by a tenth, so the failure colour answers to the pointer
    // too.
    if (underMouse() && isEnabled())
        fill = fill.lighter(110);
    const QColor ink = failed ? QColor(Qt::white) : QColor(Qt::black);
    fillRoundedRect(painter, rect(), height() / 2.0, fill);
    const QString symbol = !outcome ? QStringLiteral("video.fill")
        : *outcome                  ? QStringLiteral("checkmark")
                                    : QStringLiteral("exclamationmark.triangle.fill");
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const double padH = m_style == Style::hero ? 12 : 9;
    const double side = metrics.height() * 0.9;
    // Drawn in device pixels and then placed in a rectangle of side points, which keeps the symbol
    // sharp at ratios above 1.
    const QImage image
        = dockCardSymbol(symbol, int(std::lround(side * devicePixelRatioF())), ink);
    painter.drawImage(QRectF(padH, (height() - side) / 2, side, side), image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(padH + side + 5, 0, width() - padH * 2 - side - 5, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

// --- Delete confirmation ---

CalendarDeleteConfirmation::CalendarDeleteConfirmation(
    const QString& title, bool recurring, bool working, QWidget* parent)
    : QWidget(parent)
{
    // The panel's state is fixed when it is built: there is no setter for working or for the
    // title. Owners that need another state make a new panel.
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* message = new QHBoxLayout;
    message->setSpacing(10);
    message->setAlignment(Qt::AlignTop);
    auto* icon = symbolLabel(QStringLiteral("trash.fill"), 13, systemRed, this);
    icon->setFixedSize(26, 26);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,59,48,0.12); border-radius: 13px; }"));
    message->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_heading = cardLabel(recurring ? tr("Delete this repeating event?") : tr("Delete this event?"), 12,
        QFont::DemiBold, environment.primary(), this);
    // An event without a title gets a sentence of its own, so no empty quotation marks appear.
    m_message = cardLabel(title.isEmpty()
            ? QCoreApplication::translate("DeleteEvent", "It is removed from Calendar on all your devices.",
                "Delete event")
            : QCoreApplication::translate("DeleteEvent", "“%1” is removed from Calendar on all your devices.",
                "Delete event")
                  .arg(title),
        11, QFont::Normal, environment.secondary(), this);
    m_message->setWordWrap(true);
    texts->addWidget(m_heading);
    texts->addWidget(m_message);
    message->addLayout(texts, 1);
    column->addLayout(message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    if (working)
        buttons->addWidget(makeCalendarProgressIndicator(this));
    auto* keepButton = new QPushButton(tr("Keep"), this);
    // The keep button is first in the list. CalendarEventEditor::rebuildBottom looks at the first
    // button to learn whether this panel was built as working.
    m_buttons.append(keepButton);
    connect(keepButton, &QPushButton::clicked, this, &CalendarDeleteConfirmation::keep);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through the button's click, which does nothing on a disabled button. While the
    // delete runs, Escape therefore cannot send keep.
    connect(escape, &QShortcut::activated, keepButton, &QPushButton::click);
    buttons->addWidget(keepButton);
    // Adds one delete button. Its future flag is passed on with the remove signal: true for this
    // and later occurrences, false for the one event.
    auto destructive = [this, buttons](const QString& text, bool future, bool prominent) {
        auto* button = new QPushButton(text, this);
        if (prominent)
            button->setStyleSheet(QStringLiteral(
                "QPushButton { background: #ff3b30; color: white; border-radius: 6px; padding: 3px 10px; }"
                "QPushButton:disabled { background: rgba(255,59,48,0.4); }"));
        connect(button, &QPushButton::clicked, this, [this, future] { emit remove(future); });
        buttons->addWidget(button);
        m_buttons.append(button);
    };
    // A repeating event offers two extents, with the single occurrence as the prominent choice. A
    // plain event has one button, which sends false.
    if (recurring) {
        destructive(tr("All future events"), true, false);
        destructive(tr("Only this event"), false, true);
    } else {
        destructive(tr("Delete"), false, true);
    }
    // All buttons are enabled or disabled together, so any one of them tells the state. Without
    // auto-default, Return in a dialog does not press a button merely because it has the focus.
    for (QPushButton* button : std::as_const(m_buttons)) {
        button->setEnabled(!working);
        button->setFont(dockCardFont(11));
        button->setAutoDefault(false);
    }
    column->addLayout(buttons);
}

QString CalendarDeleteConfirmation::heading() const { return m_heading->text(); }
QString CalendarDeleteConfirmation::message() const { return m_message->text(); }

void CalendarDeleteConfirmation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide lies half on each side of its path. Moved in by 0.5, the outline covers whole
    // pixels and stays inside the widget: at a width of 100 the path runs from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRoundedRect(painter, box, 12, withAlpha(systemRed, 0.07));
    painter.setPen(QPen(withAlpha(systemRed, 0.18), 1));
    painter.drawRoundedRect(box, 12, 12);
}

// --- Event editor ---

CalendarEventEditor::CalendarEventEditor(const CalendarEventDraft& draft, const QList<CalendarSource>& calendars,
    bool editing, bool recurring, bool canDelete, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_calendars(calendars)
    , m_editing(editing)
    , m_recurring(recurring)
    , m_canDelete(canDelete)
{
    // The controls below are filled from the draft before their signals are connected, so building
    // the editor does not report changes. After that, an edit writes to m_draft and calls changed.
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_back = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Back to events"), this);
    connect(m_back, &QAbstractButton::clicked, this, &CalendarEventEditor::cancelled);
    header->addWidget(m_back);
    header->addWidget(
        cardLabel(editing ? tr("Edit event") : tr("New event"), 14, QFont::DemiBold, environment.primary(), this));
    header->addStretch(1);
    m_calendarMenu = new CalendarMenuButton(this);
    m_calendarMenu->setToolTip(tr("Calendar"));
    m_calendarMenu->setAccessibleName(tr("Calendar"));
    m_calendarMenu->setMenu(new QMenu(m_calendarMenu));
    header->addWidget(m_calendarMenu);
    column->addLayout(header);

    m_titleBar = new CalendarTitleRow(this);
    m_titleBar->setFixedHeight(44);
    auto* titleRow = new QHBoxLayout(m_titleBar);
    // The field stands 10 points after the colour bar.
    titleRow->setContentsMargins(
        int(CalendarTitleRow::padding + CalendarTitleRow::barSize.width() + 10), 0, int(CalendarTitleRow::padding), 0);
    m_title = new QLineEdit(m_draft.title, m_titleBar);
    m_title->setPlaceholderText(tr("Event title"));
    m_title->setAccessibleName(tr("Event title"));
    m_title->setFont(dockCardFont(15, QFont::DemiBold));
    m_title->setFrame(false);
    m_title->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    titleRow->addWidget(m_title);
    column->addWidget(m_titleBar);
    // The text goes into the draft first, because changed refreshes the controls from the draft
    // and then sends it out.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_draft.title = text;
        changed();
    });
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        // The same test as on the save button, since Return in the field does not go through that
        // button.
        if (m_draft.canSave() && !m_saving)
            emit saveRequested();
    });

    auto* dates = new DockCardGroup(this);
    m_allDay = new QCheckBox(dates);
    m_allDay->setAccessibleName(tr("All day"));
    m_allDay->setChecked(m_draft.allDay);
    connect(m_allDay, &QCheckBox::toggled, this, &CalendarEventEditor::setAllDay);
    // The control shows no times for an all-day event; refresh keeps this in step when the box is
    // ticked.
    dates->addRow(new DockCardFormRow(QStringLiteral("sun.max"), tr("All day"), std::nullopt, m_allDay, dates));
    dates->addRow(new DockCardRowDivider(dates));
    m_startControl = new DockCardDateTimeControl(m_draft.start, !m_draft.allDay, dates);
    // 1 stands for the start and 2 for the end in m_picking, with 0 for no open picker. The end
    // control below uses the same scheme.
    connect(m_startControl, &DockCardDateTimeControl::toggled, this, [this] { togglePicker(1); });
    connect(m_startControl, &DockCardDateTimeControl::dateTimeChanged, this, &CalendarEventEditor::setStart);
    dates->addRow(new DockCardFormRow(QStringLiteral("clock"), tr("Starts"), std::nullopt, m_startControl, dates));
    // Lies in the group directly under its row and stays hidden until refresh puts a month picker
    // into it.
    m_startPickerBox = new CalendarPickerReveal(dates);
    dates->addRow(m_startPickerBox);
    dates->addRow(new DockCardRowDivider(dates));
    m_endControl = new DockCardDateTimeControl(m_draft.end, !m_draft.allDay, dates);
    connect(m_endControl, &DockCardDateTimeControl::toggled, this, [this] { togglePicker(2); });
    connect(m_endControl, &DockCardDateTimeControl::dateTimeChanged, this, &CalendarEventEditor::setEnd);
    auto* endRow = new QWidget(dates);
    auto* endLayout = new QHBoxLayout(endRow);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->setSpacing(6);
    m_duration = cardLabel(QString(), 11, QFont::Normal, environment.tertiary(), endRow);
    endLayout->addWidget(m_duration);
    endLayout->addWidget(m_endControl);
    dates->addRow(new DockCardFormRow(QStringLiteral("clock.arrow.circlepath"), tr("Ends"), std::nullopt, endRow, dates));
    m_endPickerBox = new CalendarPickerReveal(dates);
    dates->addRow(m_endPickerBox);
    column->addWidget(dates);

    m_orderWarning = new QWidget(this);
    m_orderWarning->setObjectName(QStringLiteral("eventEditorOrderWarning"));
    auto* warningRow = new QHBoxLayout(m_orderWarning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(5);
    warningRow->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 11, systemOrange, m_orderWarning));
    warningRow->addWidget(
        cardLabel(tr("The event ends before it starts."), 11, QFont::Normal, systemOrange, m_orderWarning), 1);
    // As the editor first appears the warning is simply there or not.
    m_orderWarning->setVisible(showsOrderWarning());
    column->addWidget(m_orderWarning);

    auto* details = new DockCardGroup(this);
    m_location = new DockCardFieldRow(QStringLiteral("mappin.and.ellipse"), tr("Location"), false, details);
    m_location->setText(m_draft.location);
    m_link = new DockCardFieldRow(QStringLiteral("link"), tr("Event link"), false, details);
    m_link->setText(m_draft.link);
    m_notes = new DockCardFieldRow(QStringLiteral("text.alignleft"), tr("Notes"), true, details);
    m_notes->setText(m_draft.notes);
    details->addRow(m_location);
    details->addRow(new DockCardRowDivider(details));
    details->addRow(m_link);
    details->addRow(new DockCardRowDivider(details));
    details->addRow(m_notes);
    connect(m_location, &DockCardFieldRow::textChanged, this, [this](const QString& text) {
        m_draft.location = text;
        changed();
    });
    connect(m_link, &DockCardFieldRow::textChanged, this, [this](const QString& text) {
        m_draft.link = text;
        changed();
    });
    connect(m_notes, &DockCardFieldRow::textChanged, this, [this](const QString& text) {
        m_draft.notes = text;
        changed();
    });
    column->addWidget(details);

    if (recurring) {
        auto* note = new QHBoxLayout;
        note->setSpacing(5);
        note->addWidget(symbolLabel(QStringLiteral("repeat"), 11, environment.secondary(), this));
        note->addWidget(cardLabel(tr("Changes apply only to this occurrence."), 11, QFont::Normal,
            environment.secondary(), this), 1);
        column->addLayout(note);
    }

    m_errorBox = new QWidget(this);
    m_errorBox->setObjectName(QStringLiteral("eventEditorError"));
    m_errorBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the fill and the round corners do not repeat on the
    // symbol and the text inside it.
    m_errorBox->setStyleSheet(
        QStringLiteral("QWidget#eventEditorError { background: rgba(255,149,0,0.10); border-radius: 10px; }"));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(10, 10, 10, 10);
    errorRow->setSpacing(8);
    errorRow->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 13, systemOrange, m_errorBox), 0,
        Qt::AlignTop);
    m_error = cardLabel(QString(), 11, QFont::Normal, environment.primary(), m_errorBox);
    m_error->setWordWrap(true);
    // Lets the user select an error message and copy it.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorRow->addWidget(m_error, 1);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    m_bottom = new QWidget(this);
    m_bottomLayout = new QVBoxLayout(m_bottom);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bottom);

    if (!editing)
        QTimer::singleShot(0, m_title, [title = QPointer<QLineEdit>(m_title)] {
            if (title)
                title->setFocus();
        });
    // The order matters: rebuildBottom creates the save button, and refresh then sets whether it
    // can be pressed.
    rebuildBottom();
    refresh();
}

QString CalendarEventEditor::durationText() const
{
    return CalendarCardModel::durationText(m_draft, CalendarSystem::current());
}

// An end equal to the start also counts as wrong, so 10:00 to 10:00 shows the warning. All-day
// events are not checked here.
bool CalendarEventEditor::showsOrderWarning() const { return !m_draft.allDay && !(m_draft.end > m_draft.start); }

void CalendarEventEditor::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    // The bottom is rebuilt because the progress indicator and the disabled buttons are chosen
    // when it is built. refresh follows to lock the fields and to set the new save button.
    rebuildBottom();
    refresh();
}

bool CalendarEventEditor::animates() const
{
    // A function set in m_motionAllowed decides when there is one; otherwise the card's own
    // setting does.
    return m_motionAllowed ? m_motionAllowed() : calendarCardMotionAllowed(this);
}

void CalendarEventEditor::setError(const std::optional<QString>& error)
{
    // Worked out before the box is shown. Only an error that appears fades in; one that replaces
    // another changes the text in place. An empty optional clears the text and hides the box.
    const bool appears = error.has_value() && m_errorBox->isHidden();
    m_error->setText(error.value_or(QString()));
    m_errorBox->setVisible(error.has_value());
    if (appears && animates())
        calendarFadeIn(m_errorBox, editorAnimationMs);
}

void CalendarEventEditor::togglePicker(int field)
{
    // One number holds the open picker, so at most one is open. With the start open, a press on
    // the end gives 2 and closes the start; another press on the end gives 0.
    m_picking = m_picking == field ? 0 : field;
    refresh();
}

// Puts the picked day into whichever date is being edited, by way of the same setters the controls
// use.
void CalendarEventEditor::pickDay(const QDate& day)
{
    const CalendarSystem calendar = CalendarSystem::current();
    if (m_picking == 1)
        setStart(CalendarCardModel::pickedDay(m_draft.start, day, calendar));
    else if (m_picking == 2)
        setEnd(CalendarCardModel::pickedDay(m_draft.end, day, calendar));
    // Cleared after the setters, which need to know nothing of the picker. The extra refresh is
    // needed because picking the day already set changes nothing in the draft, yet the picker
    // still has to close.
    m_picking = 0;
    refresh();
}

void CalendarEventEditor::setStart(const QDateTime& start)
{
    // refresh writes the draft back into the controls. If a control reports that value again, the
    // change ends here and does not go round in circles.
    if (start == m_draft.start)
        return;
    const QDateTime old = m_draft.start;
    // Worked out while the draft still holds the old start and end, from which the new end is
    // derived. Setting the start first would pass a draft that is already half changed.
    m_draft.end = CalendarCardModel::endAfterStartMoved(m_draft, old, start);
    m_draft.start = start;
    changed();
}

// The end is taken as given, even when it lies before the start; the start is not moved along. The
// order warning then shows the state.
void CalendarEventEditor::setEnd(const QDateTime& end)
{
    if (end == m_draft.end)
        return;
    m_draft.end = end;
    changed();
}

void CalendarEventEditor::setAllDay(bool allDay)
{
    // The checkbox also lands here when refresh sets it to the draft's value, and there is then
    // nothing to do.
    if (allDay == m_draft.allDay)
        return;
    m_draft.allDay = allDay;
    changed();
}

void CalendarEventEditor::chooseCalendar(const QString& id)
{
    // Choosing the present calendar again is passed on as well. The refresh that follows fills the
    // menu anew, which puts back the tick that the click had removed.
    m_draft.calendarID = id;
    changed();
}

// Puts the confirmation in place of the button row. It does nothing for a new event, for one that
// cannot be deleted or while a confirmation is already open.
void CalendarEventEditor::askToDelete()
{
    if (!m_editing || !m_canDelete || m_confirmation)
        return;
    m_confirmation = new CalendarDeleteConfirmation(m_draft.title, m_recurring, m_saving, m_bottom);
    // rebuildBottom finds the new panel, connects its signals and puts it into the layout; the
    // fade comes last, on the panel as placed.
    rebuildBottom();
    if (animates())
        calendarFadeIn(m_confirmation, editorAnimationMs);
}

// The one way out for edits: the editor's own controls are brought up to date first, then
// listeners receive the whole draft.
void CalendarEventEditor::changed()
{
    refresh();
    emit draftChanged(m_draft);
}

// Replaces what is at the bottom by either the confirmation or the row of buttons, depending on
// m_confirmation. Called whenever one gives way to the other or saving starts or ends.
void CalendarEventEditor::rebuildBottom()
{
    while (QLayoutItem* item = m_bottomLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The confirmation is spared, since it may go back into the layout below. The layout
            // item is deleted in each case, because takeAt hands it over to the caller.
            if (widget != m_confirmation)
                widget->deleteLater();
        }
        delete item;
    }
    // The old button has just been scheduled for deletion. Clearing the pointer makes refresh skip
    // it when the confirmation is shown and no save button exists.
    m_save = nullptr;
    if (m_confirmation) {
        // The confirmation is rebuilt to show the progress; its own state is the editor's.
        const bool wasWorking = !m_confirmation->buttons().isEmpty() && !m_confirmation->buttons().front()->isEnabled();
        if (wasWorking != m_saving) {
            m_confirmation->deleteLater();
            m_confirmation = new CalendarDeleteConfirmation(m_draft.title, m_recurring, m_saving, m_bottom);
        }
        connect(m_confirmation, &CalendarDeleteConfirmation::keep, this, [this] {
            if (m_confirmation)
                m_confirmation->deleteLater();
            // Cleared before the rebuild, which would otherwise put the panel back in place of the
            // buttons.
            m_confirmation = nullptr;
            rebuildBottom();
        }, Qt::UniqueConnection);
        // The same panel can pass through here several times. The unique connection keeps one
        // press from sending deleteRequested more than once.
        connect(m_confirmation, &CalendarDeleteConfirmation::remove, this, &CalendarEventEditor::deleteRequested,
            Qt::UniqueConnection);
        m_bottomLayout->addWidget(m_confirmation);
        return;
    }
    auto* row = new QWidget(m_bottom);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (m_editing && m_canDelete) {
        auto* remove = new QToolButton(row);
        remove->setText(tr("Delete"));
        remove->setToolTip(tr("Delete event"));
        // Drawn at 26 pixels for an icon of 13 points, which gives it full detail at a pixel ratio
        // of 2.
        remove->setIcon(QIcon(QPixmap::fromImage(dockCardSymbol(QStringLiteral("trash"), 26, systemRed))));
        remove->setIconSize(QSize(13, 13));
        remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        remove->setAutoRaise(true);
        remove->setFont(dockCardFont(12, QFont::Medium));
        remove->setStyleSheet(QStringLiteral("QToolButton { color: #ff3b30; border: none; }"));
        remove->setEnabled(!m_saving);
        connect(remove, &QToolButton::clicked, this, &CalendarEventEditor::askToDelete);
        layout->addWidget(remove);
    }
    layout->addStretch(1);
    if (m_saving)
        layout->addWidget(makeCalendarProgressIndicator(row));
    auto* cancel = new QPushButton(tr("Cancel"), row);
    cancel->setAutoDefault(false);
    // Disabled along with the button during saving, so Escape does not leave the editor then. When
    // the confirmation takes the place of this row, its own Escape means keep.
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel->setEnabled(!m_saving);
    connect(cancel, &QPushButton::clicked, this, &CalendarEventEditor::cancelled);
    layout->addWidget(cancel);
    m_save = new QPushButton(m_editing ? tr("Save changes") : tr("Create event"), row);
    // Return presses this button in a dialog; the cancel button gives up auto-default so as not to
    // compete for it.
    m_save->setDefault(true);
    dockCardMakeProminent(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Checked again at the click, so the signal is not sent for a draft that cannot be saved,
        // whatever state the button is in.
        if (m_draft.canSave() && !m_saving)
            emit saveRequested();
    });
    layout->addWidget(m_save);
    m_bottomLayout->addWidget(row);
}

// Brings every control in line with m_draft, m_picking and m_saving. It sends no draftChanged of
// its own, so it can be called whenever one of these has changed.
void CalendarEventEditor::refresh()
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // Only writable calendars are offered; a draft naming another has none selected.
    std::optional<CalendarSource> selected;
    QMenu* menu = m_calendarMenu->menu();
    // Filled anew each time, so the ticks follow the draft's calendar.
    menu->clear();
    for (const CalendarSource& calendar : m_calendars) {
        if (!calendar.writable)
            continue;
        QAction* action = menu->addAction(calendar.title);
        action->setCheckable(true);
        action->setChecked(calendar.id == m_draft.calendarID);
        // Each callback needs its own copy of the identifier, as the loop variable refers to
        // another calendar by the time an item is chosen.
        const QString id = calendar.id;
        connect(action, &QAction::triggered, this, [this, id] { chooseCalendar(id); });
        if (!selected && calendar.id == m_draft.calendarID)
            selected = calendar;
    }
    // With no calendar selected the dot takes the secondary colour and the text becomes the
    // generic word, while the title bar below falls back to the accent.
    const QColor colour = selected ? readableColor(selected->tint.color(), environment.dark) : environment.secondary();
    static_cast<CalendarMenuButton*>(m_calendarMenu)->setDotColour(colour);
    m_calendarMenu->setText(selected ? selected->title : tr("Calendar"));
    // The button's width depends on its title, so the layout has to ask for the size again.
    m_calendarMenu->updateGeometry();
    m_titleBar->setBarColour(selected ? colour : environment.accent);

    m_allDay->setChecked(m_draft.allDay);
    m_startControl->setDateTime(m_draft.start);
    m_startControl->setShowsTime(!m_draft.allDay);
    m_startControl->setOpen(m_picking == 1);
    m_endControl->setDateTime(m_draft.end);
    m_endControl->setShowsTime(!m_draft.allDay);
    m_endControl->setOpen(m_picking == 2);
    // Opens, updates or closes one picker. The picker is passed as a reference to the member
    // pointer, so clearing or setting it here changes the member; a null pointer means that no
    // picker is open.
    auto showPicker = [this](CalendarPickerReveal* box, DockCardMonthPicker*& picker, bool open,
                          const QDateTime& selection, std::optional<QDate> minimum) {
        if (!open) {
            if (picker)
                box->close(animates(), editorAnimationMs); // the box lets it go once out of sight
            // Cleared at once although the box may still be sliding the picker out. Opening again
            // in that time makes a new picker, and the box then drops the old one.
            picker = nullptr;
            return;
        }
        if (!picker) {
            picker = new DockCardMonthPicker(selection.date(), minimum, box);
            connect(picker, &DockCardMonthPicker::picked, this, &CalendarEventEditor::pickDay);
            box->open(picker, animates(), editorAnimationMs);
        } else {
            // An open picker is kept and only shown the new date, so it does not slide in again
            // after each change.
            picker->setSelection(selection.date());
        }
    };
    showPicker(m_startPickerBox, m_startPicker, m_picking == 1, m_draft.start, std::nullopt);
    // The end picker starts from the day of the start as its minimum; the start picker has none.
    showPicker(m_endPickerBox, m_endPicker, m_picking == 2, m_draft.end, m_draft.start.date());
    m_duration->setText(durationText());
    calendarFadeVisible(m_orderWarning, showsOrderWarning(), animates(), editorAnimationMs);
    // While saving, all fields are locked, so the draft on screen stays the one that is being
    // saved.
    for (QWidget* field : {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_allDay),
             static_cast<QWidget*>(m_startControl), static_cast<QWidget*>(m_endControl),
             static_cast<QWidget*>(m_location), static_cast<QWidget*>(m_link), static_cast<QWidget*>(m_notes),
             static_cast<QWidget*>(m_calendarMenu)})
        field->setEnabled(!m_saving);
    // There is no save button while the delete confirmation is shown.
    if (m_save)
        m_save->setEnabled(!m_saving && m_draft.canSave());
}

// --- Event row ---

CalendarEventRow::CalendarEventRow(const CalendarEventSummary& event, bool confirmingDelete, bool deleting,
    const QDateTime& now, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_event(event)
    , m_confirming(confirmingDelete)
    , m_deleting(deleting)
    , m_now(now)
    , m_actions(std::move(actions))
{
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    const CalendarSystem calendar = CalendarSystem::current();
    setAttribute(Qt::WA_Hover);
    auto* column = m_column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    auto* main = new QHBoxLayout;
    main->setSpacing(10);
    main->setAlignment(Qt::AlignTop);
    // At least 34 high and free to grow, so the bar follows a title that wraps or a row with more
    // lines.
    main->addWidget(new CalendarColorBar(readableColor(event.tint.color(), environment.dark), 4, 34, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = cardLabel(event.title.isEmpty() ? QCoreApplication::translate("Event", "Untitled event", "Event")
                                                  : event.title,
        13, QFont::Medium, environment.primary(), this);
    title->setObjectName(QStringLiteral("calendarEventTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    QString timeLine = CalendarCardModel::eventTimeText(event, calendar) + QStringLiteral(" · ") + event.calendarName;
    auto* time = cardLabel(timeLine, 10.5, QFont::Normal, environment.secondary(), this);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addWidget(time);
    if (event.recurring) {
        auto* repeat = symbolLabel(QStringLiteral("repeat"), 10, environment.secondary(), this);
        repeat->setAccessibleName(tr("Repeats"));
        timeRow->addWidget(repeat);
    }
    timeRow->addStretch(1);
    texts->addLayout(timeRow);
    if (!event.location.isEmpty()) {
        auto* location = new QHBoxLayout;
        location->setSpacing(4);
        location->addWidget(symbolLabel(QStringLiteral("mappin"), 10, environment.secondary(), this));
        location->addWidget(cardLabel(event.location, 10.5, QFont::Normal, environment.secondary(), this), 1);
        texts->addLayout(location);
    }
    // Decided once, for the time given. updateInPlace refuses the update that would change this
    // answer, so the button does not outlast the event.
    if (event.meeting && event.end > now) {
        texts->addSpacing(3);
        // The row's actions may be renewed while the button keeps its feedback.
        texts->addWidget(new CalendarJoinButton(*event.meeting, CalendarJoinButton::Style::row,
                             [this](const MeetingLink& link) { return m_actions.join && m_actions.join(link); }, this),
            0, Qt::AlignLeft);
    }
    if (const std::optional<QUrl> web = CalendarCardModel::eventWebLink(event)) {
        auto* open = new QToolButton(this);
        open->setText(tr("Open event link"));
        open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const qreal dpr = devicePixelRatioF();
        QImage arrow = dockCardSymbol(QStringLiteral("arrow.up.forward.square"), int(std::lround(11 * dpr)),
            environment.accent);
        arrow.setDevicePixelRatio(dpr);
        open->setIcon(QIcon(QPixmap::fromImage(arrow)));
        open->setIconSize(QSize(11, 11));
        open->setAutoRaise(true);
        open->setFont(dockCardFont(10.5, QFont::Medium));
        open->setStyleSheet(QStringLiteral("QToolButton { border: none; color: %1; }").arg(environment.accent.name()));
        // Copied for the connection, because the optional it comes from ends with this block.
        const QUrl url = *web;
        connect(open, &QToolButton::clicked, this, [this, url] {
            if (m_actions.openLink)
                m_actions.openLink(url);
        });
        texts->addWidget(open, 0, Qt::AlignLeft);
    }
    main->addLayout(texts, 1);
    // Only an editable event has the pair of buttons. Without it m_buttons stays unset, which
    // showDeleting and showHoverAmount test before they touch it.
    if (event.editable) {
        m_buttons = new QWidget(this);
        auto* pair = new QHBoxLayout(m_buttons);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(2);
        auto* edit = circleButton(QStringLiteral("pencil"), tr("Edit event"), environment.secondary(), m_buttons);
        auto* remove = circleButton(QStringLiteral("trash"), tr("Delete event"), systemRed, m_buttons);
        connect(edit, &QToolButton::clicked, this, [this] {
            if (m_actions.edit)
                m_actions.edit();
        });
        connect(remove, &QToolButton::clicked, this, [this] {
            if (m_actions.askToDelete)
                m_actions.askToDelete();
        });
        pair->addWidget(edit);
        pair->addWidget(remove);
        m_buttons->setEnabled(!confirmingDelete && !deleting);
        // The pair keeps its room while hidden, and fades with the hover look.
        QSizePolicy policy = m_buttons->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_buttons->setSizePolicy(policy);
        m_buttonsOpacity = new QGraphicsOpacityEffect(m_buttons);
        // The effect now belongs to the pair; m_buttonsOpacity is kept only to set its strength.
        m_buttons->setGraphicsEffect(m_buttonsOpacity);
        main->addWidget(m_buttons, 0, Qt::AlignTop);
    } else {
        auto* lock = symbolLabel(QStringLiteral("lock.fill"), 10, environment.tertiary(), this);
        lock->setToolTip(tr("Read-only calendar"));
        lock->setAccessibleName(tr("Read-only calendar"));
        main->addWidget(lock, 0, Qt::AlignTop);
    }
    column->addLayout(main);
    // Comes after the main part was added, so the panel lands below it. A row built while a
    // confirmation is open shows it at once, without a fade.
    showConfirmation(false);
    setAccessibleName(title->text());
    setAccessibleDescription(timeLine);
    showDeleting();
    m_hoverFade.setDuration(hoverFadeMilliseconds);
    m_hoverFade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_hoverFade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showHoverAmount(value.toDouble()); });
    // Starts without hover. The pair is hidden by this, unless a delete is being confirmed.
    showHoverAmount(0);
}

// Takes over a new state without building the row again, and returns false when that is not
// possible. The texts and the join button are made in the constructor alone, so a changed event or
// a changed answer to whether it can be joined needs a new row.
bool CalendarEventRow::updateInPlace(
    const CalendarEventSummary& event, bool confirmingDelete, bool deleting, const QDateTime& now, bool animate)
{
    // With an event that ends at 10:00, 9:59 gives true and 10:00 gives false, so the update at
    // 10:00 asks for a new row without the button.
    const auto joins = [&event](const QDateTime& at) { return event.meeting && event.end > at; };
    if (event != m_event || joins(now) != joins(m_now))
        return false;
    m_now = now;
    // Compared before the members are overwritten, so a mere tick of the clock does not touch the
    // panel or the dimming.
    const bool changed = confirmingDelete != m_confirming || deleting != m_deleting;
    m_confirming = confirmingDelete;
    m_deleting = deleting;
    if (changed) {
        showConfirmation(animate);
        showDeleting();
        // The hover amount is the same, but the strength of the buttons also depends on whether a
        // delete is being confirmed.
        showHoverAmount(m_hoverAmount);
    }
    return true;
}

void CalendarEventRow::showConfirmation(bool animate)
{
    // The panel shows whether the delete runs: it is made anew when that changes.
    if (m_confirmation && (!m_confirming || m_confirmation->property("working").toBool() != m_deleting)) {
        m_column->removeWidget(m_confirmation);
        // Hidden right away, since deleteLater waits for the event loop and the old panel would
        // show next to the new one until then.
        m_confirmation->hide();
        m_confirmation->deleteLater();
        m_confirmation = nullptr;
    } else if (m_confirmation) {
        return;
    }
    if (!m_confirming)
        return;
    m_confirmation = new CalendarDeleteConfirmation(m_event.title, m_event.recurring, m_deleting, this);
    m_confirmation->setProperty("working", m_deleting);
    // The row does not close the panel itself. It tells its owner, and the panel goes once
    // updateInPlace arrives without the confirmation.
    connect(m_confirmation, &CalendarDeleteConfirmation::keep, this, [this] {
        if (m_actions.keep)
            m_actions.keep();
    });
    connect(m_confirmation, &CalendarDeleteConfirmation::remove, this, [this](bool future) {
        if (m_actions.remove)
            m_actions.remove(future);
    });
    m_column->addWidget(m_confirmation);
    // A child added to a widget already on screen stays hidden until it is shown. Before that, it
    // appears together with the row.
    if (isVisible())
        m_confirmation->show();
    if (animate)
        calendarFadeIn(m_confirmation, CalendarEventEditor::editorAnimationMs);
}

void CalendarEventRow::showDeleting()
{
    if (m_buttons)
        m_buttons->setEnabled(!m_confirming && !m_deleting);
    // A row being deleted is dimmed whole, its texts and buttons too.
    // A fade that still plays gives way to the dimming.
    const bool dimmed = graphicsEffect() && graphicsEffect()->property("dims").toBool();
    if (m_deleting && !dimmed) {
        auto* dimming = new QGraphicsOpacityEffect(this);
        dimming->setOpacity(0.6);
        dimming->setProperty("dims", true);
        // Replaces and deletes whatever effect the row had, so a fade-in still under way loses
        // what it works on.
        setGraphicsEffect(dimming);
    } else if (!m_deleting && dimmed) {
        setGraphicsEffect(nullptr);
    }
}

void CalendarEventRow::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hoverFade.stop();
    // Starts from the present amount, so a pointer that leaves halfway does not make the look
    // jump: at 0.4 it fades from 0.4 to 0.
    m_hoverFade.setStartValue(m_hoverAmount);
    m_hoverFade.setEndValue(hovering ? 1.0 : 0.0);
    m_hoverFade.start();
}

// Applies one hover amount from 0 to 1 to the buttons and, through paintEvent, to the background.
// It is called for each step of the fade and after a change of state.
void CalendarEventRow::showHoverAmount(double amount)
{
    m_hoverAmount = amount;
    if (m_buttons) {
        // While a delete is confirmed the pair stays; otherwise it comes and goes with the pointer.
        const double opacity = m_confirming ? 1.0 : amount;
        // At strength 0 the pair is really hidden, so invisible buttons cannot be pressed or
        // reached by keyboard.
        m_buttons->setVisible(opacity > 0);
        m_buttonsOpacity->setOpacity(opacity);
        // Fully shown, the pair is drawn as it is (no effect nested in the row's dimming).
        m_buttonsOpacity->setEnabled(opacity < 1);
    }
    update();
}

void CalendarEventRow::enterEvent(QEnterEvent*) { setHovering(true); }
void CalendarEventRow::leaveEvent(QEvent*) { setHovering(false); }

void CalendarEventRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only an editable row brightens, and not while its delete is being confirmed. The wash then
    // goes from 0.035 to 0.07, with 0.0525 halfway.
    const double strength = !m_confirming && m_event.editable ? m_hoverAmount : 0.0;
    fillRoundedRect(painter, rect(), 12, DockCardEnvironment::of(this).wash(0.035 + 0.035 * strength));
}

// Opens the editor for an editable event, unless its delete is being confirmed. A missing edit
// action makes the click do nothing.
void CalendarEventRow::click()
{
    if (m_event.editable && !m_confirming && m_actions.edit)
        m_actions.edit();
}

void CalendarEventRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        click();
    QWidget::mouseReleaseEvent(event);
}

// The menu is built from the present event on each call, so an index is valid only for the state
// in which the texts were read.
QList<std::pair<QString, bool>> CalendarEventRow::menuItems() const { return eventMenuTexts(menu()); }

// Takes positions as menuItems lists them, dividers included.
void CalendarEventRow::triggerMenuItem(int index) { runEventMenuItem(menu(), index); }

void CalendarEventRow::contextMenuEvent(QContextMenuEvent* event) { execEventMenu(this, menu(), event->globalPos()); }

QList<EventMenuItem> CalendarEventRow::menu() const
{
    QList<EventMenuItem> items = eventMenuHead(m_event, tr("Edit event"), tr("Open event link"), m_actions.edit,
        m_actions.join, m_actions.openLink);
    // For an event with a meeting, a join action and a web link the order is edit 0, join 1, link
    // 2, divider 3, delete 4. Without the last two of the head, delete moves up to 2.
    items.append(EventMenuItem{});
    items.append(EventMenuItem{tr("Delete event…"), QStringLiteral("trash"), m_event.editable, m_actions.askToDelete});
    return items;
}

// --- Agenda row ---

CalendarColorBar::CalendarColorBar(const QColor& colour, int width, int minimumHeight, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setFixedWidth(width);
    setMinimumHeight(minimumHeight);
    // Stretches to the height of the row it stands in, unless the owner fixes the height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void CalendarColorBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), 2, m_colour);
}

QWidget* makeCalendarProgressIndicator(QWidget* parent)
{
    // Belongs to the parent, but the caller still has to add it to a layout.
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0); // indeterminate
    bar->setTextVisible(false);
    bar->setFixedSize(16, 6);
    bar->setAccessibleName(QCoreApplication::translate("CalendarProgress", "Working"));
    return bar;
}

CalendarAgendaEventRow::CalendarAgendaEventRow(
    const CalendarEventSummary& event, const QDateTime& now, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_event(event)
    , m_now(now)
    , m_actions(std::move(actions))
{
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    const CalendarSystem calendar = CalendarSystem::current();
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);
    auto* bar = new CalendarColorBar(readableColor(event.tint.color(), environment.dark), 4, 30, this);
    // Fixed here, unlike in the larger event row, so the bar does not grow with the texts beside
    // it.
    bar->setFixedHeight(30);
    row->addWidget(bar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString titleText = event.title.isEmpty()
        ? QCoreApplication::translate("Event", "Untitled event", "Event")
        : event.title;
    auto* title = cardLabel(titleText, 13, QFont::Medium, environment.primary(), this);
    title->setObjectName(QStringLiteral("calendarEventTitle"));
    if (event.declined) {
        // The strike-out is set on a copy of the label's font, which keeps the size and weight
        // chosen above.
        QFont font = title->font();
        font.setStrikeOut(true);
        title->setFont(font);
    }
    texts->addWidget(title);
    const QString timeText = event.allDay ? QCoreApplication::translate("Event", "All day", "Event")
                                          : calendarShortTime(event.start, calendar) + QStringLiteral(" – ")
            + calendarShortTime(event.end, calendar);
    // The same line is shown and given to assistive technology as the description.
    const QString detail = timeText + QStringLiteral(" · ") + event.calendarName;
    texts->addWidget(cardLabel(detail, 10.5, QFont::Normal, environment.secondary(), this));
    row->addLayout(texts, 1);
    row->addSpacing(6);
    // Asks the members, which are already set at this point. The button calls the action through
    // the row when it is clicked, not through a copy made here.
    if (showsJoin(now))
        row->addWidget(new CalendarJoinButton(*event.meeting, CalendarJoinButton::Style::row,
            [this](const MeetingLink& link) { return m_actions.join && m_actions.join(link); }, this));
    showEnded();
    setAccessibleName(titleText);
    setAccessibleDescription(detail);
}

bool CalendarAgendaEventRow::showsJoin(const QDateTime& now) const
{
    // All three are needed: an action to call, a meeting to join and an end still ahead. An event
    // ending exactly now no longer offers the button.
    return m_actions.join && m_event.meeting && m_event.end > now;
}

// Returns false if the row has to be built anew: for another event, when a join action has come or
// gone, or when the passing of time adds or removes the button. The joins flag says whether the
// owner has such an action now.
bool CalendarAgendaEventRow::updateInPlace(const CalendarEventSummary& event, const QDateTime& now, bool joins)
{
    if (event != m_event || joins != bool(m_actions.join) || showsJoin(now) != showsJoin(m_now))
        return false;
    // The time decides the dimming and the background, so both are renewed; the same time again
    // costs nothing.
    if (now != m_now) {
        m_now = now;
        showEnded();
        update();
    }
    return true;
}

void CalendarAgendaEventRow::showEnded()
{
    // An event that is over reads at half strength, its join button and all.
    const bool dimmed = graphicsEffect() && graphicsEffect()->property("dims").toBool();
    if (ended() && !dimmed) {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.5);
        dim->setProperty("dims", true);
        setGraphicsEffect(dim);
    } else if (!ended() && dimmed) {
        setGraphicsEffect(nullptr);
    }
}

bool CalendarAgendaEventRow::inProgress() const
{
    // The start counts and the end does not: an event from 10:00 to 11:00 is in progress at 10:00
    // but not at 11:00. All-day events are left out, as they would be tinted the whole day.
    return !m_event.allDay && !(m_event.start > m_now) && m_event.end > m_now;
}

QColor CalendarAgendaEventRow::background() const
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // The tint of a running event takes precedence, so hovering does not change such a row.
    // Otherwise an editable row doubles its wash from 0.035 to 0.07 under the pointer.
    if (inProgress())
        return withAlpha(readableColor(m_event.tint.color(), environment.dark), 0.12);
    return environment.wash(m_hovering && m_event.editable ? 0.07 : 0.035);
}

void CalendarAgendaEventRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, rect(), 10, background());
}

void CalendarAgendaEventRow::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    update();
}

void CalendarAgendaEventRow::enterEvent(QEnterEvent*) { setHovering(true); }
void CalendarAgendaEventRow::leaveEvent(QEvent*) { setHovering(false); }

void CalendarAgendaEventRow::click()
{
    // A read-only event does not react to a click, in line with the missing hover look.
    if (m_event.editable && m_actions.edit)
        m_actions.edit();
}

void CalendarAgendaEventRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the row and released elsewhere does not count. The position is
    // in the row's own coordinates, as rect is.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QWidget::mouseReleaseEvent(event);
}

// Has the shared head only, without divider or delete item, so deleting is not offered from this
// row's menu.
QList<EventMenuItem> CalendarAgendaEventRow::menu() const
{
    return eventMenuHead(
        m_event, tr("Edit event"), tr("Open event link"), m_actions.edit, m_actions.join, m_actions.openLink);
}

QList<std::pair<QString, bool>> CalendarAgendaEventRow::menuItems() const { return eventMenuTexts(menu()); }

void CalendarAgendaEventRow::triggerMenuItem(int index) { runEventMenuItem(menu(), index); }

void CalendarAgendaEventRow::contextMenuEvent(QContextMenuEvent* event)
{
    execEventMenu(this, menu(), event->globalPos());
}

// --- Reminder row ---

namespace {
QString reminderSymbol(bool done)
{
    // ReminderRow::paintEvent compares with the name of the open circle to choose its colour, so a
    // new name here has to be changed there too.
    return done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}
} // namespace

ReminderRow::ReminderRow(const ReminderSummary& item, bool done, const QDateTime& now, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(item)
    , m_done(done)
    , m_now(now)
    , m_symbol(reminderSymbol(done), [this] { update(); })
{
    // A finished reminder cannot be clicked again, so it is not completed twice.
    setEnabled(!done);
    setAccessibleName(item.title);
    setAccessibleDescription(tr("Marks this reminder as done"));
    setCursor(Qt::PointingHandCursor);
    // A long title takes a second line.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes the layout ask heightForWidth, so a narrower row can grow by the second line of its
    // title.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_Hover);
}

namespace {

constexpr double reminderSymbolSide = 15;
// Left and right margins, the symbol and the gap after it.
constexpr double reminderTitleInset = 8 + reminderSymbolSide + 10 + 8;

// Used for measuring and for drawing alike, so the height asked for fits the text as it is
// painted.
QFont reminderTitleFont(bool done)
{
    QFont font = dockCardFont(13);
    font.setStrikeOut(done);
    return font;
}

} // namespace

// Gives the title as it is drawn, in at most two lines. Line breaks and repeated spaces inside it
// become single spaces first. A row narrower than 41 would leave a negative width, which is held
// at 1.
QStringList ReminderRow::titleLines(int width) const
{
    const QString title = m_item.title.isEmpty()
        ? QCoreApplication::translate("Reminders", "New Reminder", "Reminders")
        : m_item.title.simplified();
    return calendarTwoLines(title, reminderTitleFont(m_done), std::max(1.0, width - reminderTitleInset));
}

int ReminderRow::heightForWidth(int width) const
{
    const double title = QFontMetricsF(reminderTitleFont(m_done)).height() * std::max<qsizetype>(1, titleLines(width).size());
    const double due = m_item.due ? QFontMetricsF(dockCardFont(11)).height() + 2 : 0;
    return int(std::ceil(12 + title + due));
}

QSize ReminderRow::sizeHint() const
{
    // The height depends on the width, so the present width is used, with 200 standing in while
    // there is none.
    const int width = this->width() > 0 ? this->width() : 200;
    return QSize(200, heightForWidth(width));
}

void ReminderRow::setState(const ReminderSummary& item, bool done, const QDateTime& now)
{
    if (item == m_item && done == m_done && now == m_now)
        return;
    // Lists what can change the height or the wrapping: the title, whether there is a due line,
    // and the struck-out font. Another due date in place of the old one needs only a repaint.
    const bool reshaped = item.title != m_item.title || item.due.has_value() != m_item.due.has_value() || done != m_done;
    m_item = item;
    m_done = done;
    m_now = now;
    setEnabled(!done);
    setAccessibleName(item.title);
    // Without motion the symbol changes silently, so the repaint at the end is what makes it
    // visible.
    m_symbol.setSymbol(reminderSymbol(done), calendarCardMotionAllowed(this));
    if (reshaped)
        updateGeometry();
    update();
}

void ReminderRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ReminderRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ReminderRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    if (m_hovered)
        fillRoundedRect(painter, rect(), 8, environment.wash(0.05));
    const QRectF inner = QRectF(rect()).adjusted(8, 6, -8, -6);
    const double side = reminderSymbolSide;
    const QColor accent = environment.accent, tint = m_item.tint.color();
    const QImage symbol = m_symbol.image(int(std::lround(side * devicePixelRatioF())),
        [&](const QString& name) { return name == QStringLiteral("circle") ? tint : accent; });
    painter.drawImage(QRectF(inner.left(), inner.top() + 1, side, side), symbol);
    const double left = inner.left() + side + 10;
    const QFont titleFont = reminderTitleFont(m_done);
    painter.setFont(titleFont);
    painter.setPen(m_done ? environment.secondary() : environment.primary());
    const double lineHeight = QFontMetricsF(titleFont).height();
    // Asked with the full row width, as in heightForWidth; titleLines takes off the margins and
    // the symbol itself.
    const QStringList lines = titleLines(width());
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(left, inner.top() + i * lineHeight, inner.right() - left, lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    // Counts as at least one line, as in heightForWidth, so the due line falls where room was left
    // for it.
    const double titleHeight = lineHeight * std::max<qsizetype>(1, lines.size());
    if (m_item.due) {
        // A finished reminder is not marked red, even if it was late.
        const bool overdue = m_item.isOverdue(m_now, CalendarSystem::current()) && !m_done;
        painter.setFont(dockCardFont(11));
        painter.setPen(overdue ? systemRed : environment.secondary());
        painter.drawText(QRectF(left, inner.top() + titleHeight + 2, inner.right() - left, inner.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_item.dueText(m_now, CalendarSystem::current()));
    }
}

// --- Small views ---

QWidget* makeCalendarSectionTitle(const QString& title, const QColor& color, std::optional<int> count, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 4, 0, 0);
    row->setSpacing(4);
    row->addWidget(cardLabel(title.toUpper(), 10.5, QFont::DemiBold, color, box));
    // Tests whether a count was given, not its value, so a count of zero is shown as 0.
    if (count)
        row->addWidget(cardLabel(QString::number(*count), 10.5, QFont::DemiBold,
            DockCardEnvironment::of(parent).tertiary(), box));
    row->addStretch(1);
    // The accessible name keeps the original spelling; the capitals are for the eye only.
    box->setAccessibleName(title);
    return box;
}

QWidget* makeCalendarReminderRow(
    const ReminderSummary& item, RemindersService& reminders, const QDateTime& now, QWidget* parent)
{
    // The row on the faint background, 2 points in from its sides and 1 from its top and bottom.
    auto* box = new CalendarRoundedFill(0.035, 10, parent);
    box->setObjectName(QStringLiteral("calendarReminderRow"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 1, 2, 1);
    // Starts as done when the service is already finishing this reminder, so a rebuilt row does
    // not offer it again.
    auto* row = new ReminderRow(item, reminders.finishing().contains(item.id), now, box);
    // The pointer turns null when the service is destroyed, and a later click on the row then does
    // nothing.
    QPointer<RemindersService> service(&reminders);
    // The row completes the reminder it shows at the time of the click.
    QObject::connect(row, &QAbstractButton::clicked, row, [service, row] {
        if (service)
            service->complete(row->item());
    });
    layout->addWidget(row);
    return box;
}

// Renews a box made by makeCalendarReminderRow. It returns false for a null box or one without a
// reminder row, and the caller then has to make a new one.
bool updateCalendarReminderRow(
    QWidget* box, const ReminderSummary& item, RemindersService& reminders, const QDateTime& now)
{
    auto* row = box ? box->findChild<ReminderRow*>() : nullptr;
    if (!row)
        return false;
    row->setState(item, reminders.finishing().contains(item.id), now);
    return true;
}

QWidget* makeCalendarRemindersAccess(RemindersService& reminders, const QString& text, QWidget* parent)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    auto* box = new CalendarRoundedFill(0.035, 12, parent);
    box->setObjectName(QStringLiteral("calendarRemindersAccess"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(symbolLabel(QStringLiteral("checklist"), 12, environment.secondary(), box));
    auto* label = cardLabel(text, 12, QFont::Normal, environment.secondary(), box);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto* button = new QPushButton(reminders.accessActionTitle(), box);
    button->setFont(dockCardFont(11));
    // Title and enabled state are read once, while the box is built. To follow a request that
    // starts or ends, the box has to be made again.
    button->setEnabled(!reminders.requesting());
    QPointer<RemindersService> service(&reminders);
    QObject::connect(button, &QPushButton::clicked, box, [service] {
        if (service)
            service->requestAccess();
    });
    row->addWidget(button);
    return box;
}

// The style sheet names the box by its object name, so the two must match for the background to
// appear and to stay off the labels inside. The message wraps and can be selected for copying.
QWidget* makeCalendarErrorBox(const QString& message, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("calendarErrorBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#calendarErrorBox { background: rgba(255,149,0,0.10); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(6);
    row->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 11, systemOrange, box), 0, Qt::AlignTop);
    auto* text = cardLabel(message, 11, QFont::Normal, DockCardEnvironment::of(parent).primary(), box);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    return box;
}

// --- Keyed column ---

namespace {

const char* const leavingProperty = "calendarLeaving";
// Stored on each row, because its entry is no longer at hand when the row has to go.
const char* const fadesProperty = "calendarFades";

} // namespace

CalendarKeyedColumn::CalendarKeyedColumn(int spacing, QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

// Lets callers tell rows that are fading out from those that still stand for an entry; a null
// widget is not leaving.
bool CalendarKeyedColumn::isLeaving(const QWidget* widget) { return widget && widget->property(leavingProperty).toBool(); }

// Matches the rows to the entries by key: known keys keep their widget, new keys get one, and rows
// without an entry leave. Rows already leaving are no longer filed under a key, so a key that
// returns during the fade gets a new widget. A fade time of zero or less makes all changes at
// once.
void CalendarKeyedColumn::setEntries(const QList<Entry>& entries, int fadeMs)
{
    QHash<QString, QWidget*> previous = std::exchange(m_widgets, {});
    const QStringList previousKeys = std::exchange(m_keys, {});
    QList<QWidget*> order;
    for (const Entry& entry : entries) {
        // The first entry with a key wins and later ones are ignored.
        if (m_widgets.contains(entry.key))
            continue; // one row a key
        // Taken out of the old table, so what remains there after the loop are the rows that have
        // to go.
        QWidget* widget = previous.take(entry.key);
        // The update changes the row in place and returns false if it cannot. An entry without an
        // update function keeps its old row as it is.
        if (widget && entry.update && !entry.update(widget)) {
            // What the row is built from changed: the new row takes its place at once.
            widget->hide();
            widget->deleteLater();
            widget = entry.make(this);
        } else if (!widget) {
            widget = entry.make(this);
            // Only a key that was not there before fades in. A row replaced for its content
            // appears at once, so a changed text does not flicker.
            if (fadeMs > 0 && entry.fades)
                calendarFadeIn(widget, fadeMs);
        }
        widget->setProperty(fadesProperty, entry.fades);
        m_widgets.insert(entry.key, widget);
        m_keys.append(entry.key);
        order.append(widget);
    }
    // A row that goes keeps its place while it fades out.
    for (qsizetype i = 0; i < previousKeys.size(); ++i) {
        QWidget* widget = previous.value(previousKeys[i]);
        if (!widget)
            continue;
        if (fadeMs > 0 && widget->property(fadesProperty).toBool()) {
            // Going from A, B, C to A, C gives the order A, C, and B goes back in at its old
            // position 1. The position is held to the end of the list when that has become
            // shorter.
            order.insert(std::min(i, order.size()), widget);
            fadeOut(widget, fadeMs);
        } else {
            widget->hide();
            widget->deleteLater();
        }
    }
    // Rows from an earlier call that still fade have no position any more and go to the end.
    // Without this they would drop out of the layout below while still visible.
    for (QWidget* widget : std::as_const(m_leaving))
        if (!order.contains(widget))
            order.append(widget);
    // The layout is emptied and filled again to get the new order. Deleting an item leaves its
    // widget alone, which remains a child of the column.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    for (QWidget* widget : std::as_const(order)) {
        m_layout->addWidget(widget);
        // Needed for new rows when the column is already on screen; before that, they appear
        // together with it.
        if (isVisible())
            widget->show();
    }
}

void CalendarKeyedColumn::fadeOut(QWidget* widget, int fadeMs)
{
    widget->setProperty(leavingProperty, true);
    // A row on its way out lets clicks through, so its actions cannot be started on an entry that
    // is gone.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_leaving.append(widget);
    // A fade-in that still plays stops where it is; a dimmed row fades from its dimming.
    for (QPropertyAnimation* animation : widget->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        animation->stop();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setStartValue(effect->opacity());
    animation->setEndValue(0.0);
    animation->setDuration(fadeMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<CalendarKeyedColumn> self(this);
    connect(animation, &QPropertyAnimation::finished, widget, [self, widget] {
        if (self) {
            // Taken off the list before the widget is deleted, or the next setEntries would put it
            // back into the layout. The column is checked first, as the row may outlast it.
            self->m_leaving.removeOne(widget);
            self->m_layout->removeWidget(widget);
        }
        widget->hide();
        widget->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- Faint fills and the capsule button ---

CalendarRoundedFill::CalendarRoundedFill(double opacity, double radius, QWidget* parent)
    : QWidget(parent)
    , m_opacity(opacity)
    , m_radius(radius)
{
}

void CalendarRoundedFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity is the strength of the environment's wash, so the fill follows the card's
    // appearance and is not a fixed colour.
    fillRoundedRect(painter, rect(), m_radius, DockCardEnvironment::of(this).wash(m_opacity));
}

CalendarCapsuleButton::CalendarCapsuleButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setFont(dockCardFont(11, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CalendarCapsuleButton::sizeHint() const
{
    // Measured with the font set in the constructor, which paintEvent uses as well. A width with a
    // fraction is rounded up, so the last letter is not cut.
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return {int(std::ceil(textWidth + 2 * padding)), int(capsuleHeight)};
}

void CalendarCapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // Held down it dims, as a plain button does.
    if (isDown())
        painter.setOpacity(0.7);
    // A radius of half the height makes the ends full half circles at any height.
    fillRoundedRect(painter, rect(), height() / 2.0, environment.wash(fillOpacity));
    painter.setFont(font());
    painter.setPen(environment.primary());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace morvick
