/*
 * Builds the controls card content is put together from: tabs, text fields, grouped rows, a round
 * button, a row that lights up under the pointer and a scroll view as tall as its content. Painted
 * backgrounds look up the card's environment at each paint, so a repaint shows new colours. Icons
 * and label colours set in constructors keep the environment found at that moment, so the parent
 * should already be in its card. User input goes through Qt's own widgets, updates the control
 * first and then leaves as a signal.
 */
#include "widgets/framework/ui/DockCardControls.h"

#include "platform/Images.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace morvick {

namespace {

// Fills without an outline. The edges are smooth only if the caller has turned antialiasing on.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// The row's icon: the symbol at 12 points in a 16-point column.
QLabel* rowIcon(const QString& symbol, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignCenter);
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1;
    // Drawn in device pixels and then marked with the ratio: at a ratio of 1.5 the symbol has 18
    // pixels and still takes up 12 points. Without the mark it would show half as large again.
    QImage image = dockCardSymbol(symbol, int(std::lround(12 * dpr)), environment.secondary());
    image.setDevicePixelRatio(dpr);
    icon->setPixmap(QPixmap::fromImage(image));
    icon->setAccessibleName(QString()); // decorative
    return icon;
}

} // namespace

// The factor 0.75 turns logical pixels into typographic points at 96 dots per inch: a size of 12
// becomes 9 pt, which is 12 pixels high there.
QFont dockCardFont(double points, QFont::Weight weight)
{
    QFont font;
    font.setPointSizeF(points * 0.75); // our points are logical pixels
    font.setWeight(weight);
    return font;
}

QImage dockCardSymbol(const QString& name, int pixelSide, const QColor& color)
{
    // One instance for all callers, made on the first call and kept until the program ends.
    static const Images images;
    return images.symbol(name, QSize(pixelSide, pixelSide), color);
}

QPixmap dockCardSymbolPixmap(const QString& name, double points, const QColor& color, const QWidget* widget)
{
    // Without a widget the pixmap is made for a ratio of 1.
    const qreal dpr = widget ? widget->devicePixelRatioF() : 1.0;
    QImage image = dockCardSymbol(name, int(std::lround(points * dpr)), color);
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(image);
}

// --- Tabs ---

DockCardTabButton::DockCardTabButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
}

void DockCardTabButton::setSelected(bool selected)
{
    // Painting goes by m_selected, not by the button's checked state, so this is the flag that
    // decides whether a repaint is needed.
    if (selected == m_selected)
        return;
    m_selected = selected;
    setChecked(selected); // the selected trait for accessibility
    update();
}

QSize DockCardTabButton::sizeHint() const
{
    // Measured in the heavier weight of a selected tab, so selecting it does not change the hint.
    // The 12 added are the margins of 6 on either side in paintEvent.
    const QFontMetrics metrics(dockCardFont(12, QFont::DemiBold));
    return { metrics.horizontalAdvance(text()) + 12, 28 };
}

void DockCardTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    if (m_selected)
        fillRounded(painter, rect(), 9, environment.accent);
    QFont font = dockCardFont(12, m_selected ? QFont::DemiBold : QFont::Medium);
    const QRectF label = QRectF(rect()).adjusted(6, 0, -6, 0);
    // A title too wide for its tab first shrinks, to 80 % at the least, and is then cut with an
    // ellipsis. 100 wide in a space of 90 is drawn at 0.9. 150 in 90 would need 0.6, so it stops
    // at 0.8 and loses its end. The test for an advance above 0 keeps an empty title from dividing
    // by zero.
    const double advance = QFontMetricsF(font).horizontalAdvance(text());
    if (advance > label.width() && advance > 0)
        font.setPointSizeF(font.pointSizeF() * std::max(label.width() / advance, 0.8));
    painter.setFont(font);
    painter.setPen(m_selected ? QColor(Qt::black) : environment.primary());
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetricsF(font).elidedText(text(), Qt::ElideRight, label.width()));
}

DockCardTabs::DockCardTabs(
    const QList<Tab>& tabs, const QVariant& selection, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_tabs(tabs)
    , m_selection(selection)
{
    setAccessibleName(label);
    auto* layout = new QHBoxLayout(this);
    // The surround's corner radius of 12 less this margin of 3 gives the 9 of the selected tab, so
    // the two curves run parallel. Change them together.
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    // m_buttons gets one entry per tab in the order of m_tabs; setSelection pairs the two by
    // index.
    for (int i = 0; i < tabs.size(); ++i) {
        auto* button = new DockCardTabButton(tabs[i].title, this);
        // Tabs are told apart by position: two may carry equal values.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            const QVariant value = m_tabs[i].value;
            if (value == m_selection)
                return;
            // The selection changes before the signal goes out, so a slot that calls setSelection
            // with the same value changes nothing.
            setSelection(value);
            emit selected(value);
        });
        layout->addWidget(button, 1);
        m_buttons << button;
    }
    // m_selection already holds the value, but the buttons have only now been made and still need
    // their selected state.
    setSelection(selection);
}

// Sends no signal, so the caller can pass its own state in without hearing it back. A value that
// no tab carries leaves all tabs unselected, and tabs with equal values light up together.
void DockCardTabs::setSelection(const QVariant& value)
{
    m_selection = value;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(m_tabs[i].value == value);
}

void DockCardTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), 12, DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill));
}

// --- Search field ---

DockCardSearchField::DockCardSearchField(const QString& prompt, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(7);
    auto* glass = new QLabel(this);
    // Taken from the parent once, for both symbols; the background in paintEvent looks its colour
    // up anew.
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    QImage symbol = dockCardSymbol(QStringLiteral("magnifyingglass"),
        int(std::lround(11 * devicePixelRatioF())), environment.secondary());
    symbol.setDevicePixelRatio(devicePixelRatioF());
    glass->setPixmap(QPixmap::fromImage(symbol));
    layout->addWidget(glass);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(prompt);
    m_edit->setAccessibleName(prompt);
    m_edit->setFont(dockCardFont(12));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    layout->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    // Clearing keeps the focus where it was.
    m_clear->setFocusPolicy(Qt::NoFocus);
    const QString clear = tr("Clear search");
    m_clear->setToolTip(clear);
    m_clear->setAccessibleName(clear);
    // 28 pixels for an icon shown at 14 points, enough for a screen with a ratio of 2.
    m_clear->setIcon(QIcon(
        QPixmap::fromImage(dockCardSymbol(QStringLiteral("xmark.circle.fill"), 28, environment.tertiary()))));
    m_clear->setIconSize(QSize(14, 14));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Matches the empty field at the start; from here on the textChanged handler shows and hides
    // it.
    m_clear->hide();
    layout->addWidget(m_clear);
    // Clearing runs through textChanged like typing does, so the button hides itself and listeners
    // get the empty text.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_edit->clear(); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
}

QString DockCardSearchField::text() const
{
    return m_edit->text();
}

void DockCardSearchField::setText(const QString& text)
{
    // Setting a line edit's text moves its cursor to the end. Skipping equal text lets a caller
    // hand back what textChanged just reported without disturbing the typing. Different text is
    // reported through textChanged as well.
    if (text != m_edit->text())
        m_edit->setText(text);
}

void DockCardSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), 10, DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill));
}

// --- Group and divider ---

DockCardGroup::DockCardGroup(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void DockCardGroup::addRow(QWidget* row)
{
    // Adding the row to the layout makes it a child of the group, which then owns it.
    layout()->addWidget(row);
}

void DockCardGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), 12, DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill));
}

DockCardRowDivider::DockCardRowDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DockCardRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In a divider narrower than the inset the width is held at 0 instead of going negative.
    painter.fillRect(QRect(leadingInset, 0, std::max(width() - leadingInset, 0), 1),
        DockCardEnvironment::of(this).wash(0.12));
}

// --- Rows ---

DockCardFormRow::DockCardFormRow(const QString& symbol, const QString& title,
    const std::optional<QString>& detail, QWidget* control, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    layout->addWidget(rowIcon(symbol, this));
    auto* label = new QLabel(title, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(dockCardFont(12));
    layout->addWidget(label);
    // The detail is optional. When present it takes the free width of the row; otherwise the
    // stretch further down takes it, and either way the control ends up at the right edge.
    if (detail) {
        auto* text = new QLabel(*detail, this);
        text->setObjectName(QStringLiteral("detail"));
        text->setTextFormat(Qt::PlainText); // verbatim
        text->setFont(dockCardFont(11));
        text->setWordWrap(false);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, DockCardEnvironment::of(parent).tertiary());
        text->setPalette(palette);
        // Ignored keeps a long detail from widening the row: it gets whatever is left over and is
        // clipped there.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setMinimumWidth(0);
        layout->addWidget(text, 1);
    }
    layout->addSpacing(8);
    layout->addStretch(detail ? 0 : 1);
    // The control may be null, for a row that only shows text. Otherwise the row becomes its
    // parent.
    if (control)
        layout->addWidget(control);
}

DockCardFieldRow::DockCardFieldRow(
    const QString& symbol, const QString& placeholder, bool multiline, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, multiline ? 10 : 0, 10, multiline ? 10 : 0);
    layout->setSpacing(10);
    QLabel* icon = rowIcon(symbol, this);
    layout->addWidget(icon, 0, multiline ? Qt::AlignTop : Qt::AlignVCenter);
    // Only one of the two editors is made. The methods below tell the two kinds of row apart by
    // which pointer is set.
    if (multiline) {
        m_multiline = new QPlainTextEdit(this);
        m_multiline->setPlaceholderText(placeholder);
        m_multiline->setAccessibleName(placeholder);
        m_multiline->setFont(dockCardFont(12));
        m_multiline->setFrameShape(QFrame::NoFrame);
        m_multiline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multiline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multiline->setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
        // With no margin of its own, the document's height is just its lines, which is what
        // fitLines reckons with.
        m_multiline->document()->setDocumentMargin(0);
        layout->addWidget(m_multiline, 1);
        connect(m_multiline, &QPlainTextEdit::textChanged, this, [this] {
            // Fit first, so a slot that measures the row on this signal finds the new height.
            fitLines();
            emit textChanged(m_multiline->toPlainText());
        });
        // Gives the empty field its height of one line before anything is typed.
        fitLines();
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(placeholder);
        m_line->setAccessibleName(placeholder);
        m_line->setFont(dockCardFont(12));
        m_line->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        layout->addWidget(m_line, 1);
        connect(m_line, &QLineEdit::textChanged, this, &DockCardFieldRow::textChanged);
    }
}

QString DockCardFieldRow::text() const
{
    return m_line ? m_line->text() : m_multiline->toPlainText();
}

void DockCardFieldRow::setText(const QString& text)
{
    // Equal text is left alone, because setting it again would move the cursor and, in the
    // multiline editor, drop the undo history. Different text also sends textChanged.
    if (m_line && m_line->text() != text)
        m_line->setText(text);
    else if (m_multiline && m_multiline->toPlainText() != text)
        m_multiline->setPlainText(text);
}

QWidget* DockCardFieldRow::editor() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multiline);
}

int DockCardFieldRow::visibleLines() const
{
    if (!m_multiline)
        return 1;
    // Reads the count back from the height fitLines set. With a line spacing of 15, three lines
    // are 45 + 2 = 47 high, and 47 / 15 = 3.13 rounds to 3.
    const double line = QFontMetricsF(m_multiline->font()).lineSpacing();
    return std::clamp(int(std::lround(m_multiline->height() / line)), 1, maximumLines);
}

void DockCardFieldRow::fitLines()
{
    // Wrapped lines of the text at the field's width, 1 to 4.
    const QFontMetricsF metrics(m_multiline->font());
    // At least 40, so a field that has no proper width yet does not count nearly every word as a
    // line.
    const double width = std::max(m_multiline->viewport()->width(), 40);
    int lines = 0;
    // Each block is one paragraph, measured as wrapped at that width. An empty paragraph has no
    // height but still counts as a line. With a spacing of 15, a paragraph 30 high and an empty
    // one make 2 + 1 = 3 lines.
    for (QTextBlock block = m_multiline->document()->begin(); block.isValid(); block = block.next()) {
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, block.text());
        lines += std::max(1, int(std::lround(bounds.height() / metrics.lineSpacing())));
    }
    // Text beyond the maximum scrolls inside the field.
    lines = std::clamp(lines, 1, maximumLines);
    // Rounded up, with 2 to spare, so the last line is not cut: three lines of 14.5 are 43.5,
    // which gives 44 + 2 = 46.
    m_multiline->setFixedHeight(int(std::ceil(lines * metrics.lineSpacing())) + 2);
}

// --- Step button ---

DockCardStepButton::DockCardStepButton(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setToolTip(title);
    setAccessibleName(title);
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
}

bool DockCardStepButton::hitButton(const QPoint& pos) const
{
    // Only the circle in the 28 × 28 square can be pressed. Its corner is about 19.8 from the
    // centre, beyond the radius of 14, and does not react.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= 14;
}

void DockCardStepButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // A step that cannot be taken now shows it.
    if (!isEnabled())
        painter.setOpacity(0.35);
    if (isDown())
        painter.fillPath(
            [&] {
                QPainterPath p;
                p.addEllipse(QRectF(rect()));
                return p;
            }(),
            environment.wash(0.1));
    const qreal dpr = devicePixelRatioF();
    QImage image = dockCardSymbol(m_symbol, int(std::lround(11 * dpr)), environment.primary());
    image.setDevicePixelRatio(dpr);
    // Back to logical units for centring: at a ratio of 2 the image has 22 pixels, counts as 11
    // and starts at (28 - 11) / 2 = 8.5.
    const QSizeF size = QSizeF(image.size()) / dpr;
    painter.drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
}

// --- Hover row ---

DockCardHoverRow::DockCardHoverRow(double radius, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_opacity(DockCardEnvironment::cardFill)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    setAttribute(Qt::WA_Hover);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(120);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // The animation writes the opacity and paintEvent reads it; each step asks for a repaint.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
}

void DockCardHoverRow::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Counts real changes only, since a repeated state has already returned above.
    ++m_hoverWrites;
    m_animation->stop();
    // Starts from the opacity shown now, so a pointer that leaves halfway does not make the fill
    // jump: left at 0.06, it fades from there down to 0.045.
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(hovering ? 0.075 : DockCardEnvironment::cardFill);
    m_animation->start();
}

void DockCardHoverRow::enterEvent(QEnterEvent*)
{
    setHovering(true);
}
void DockCardHoverRow::leaveEvent(QEvent*)
{
    setHovering(false);
}

void DockCardHoverRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, rect(), m_radius, DockCardEnvironment::of(this).wash(m_opacity));
}

// --- Content-sized scroll view ---

ContentSizedScrollView::ContentSizedScrollView(double maximumHeight, QWidget* content, QWidget* parent)
    : QScrollArea(parent)
    , m_maximumHeight(maximumHeight)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The scroll area takes ownership of the content, which must not be null: the next line uses
    // it unchecked. The height can only be set after this, because sizeHint asks the content for
    // it.
    setWidget(content);
    content->installEventFilter(this);
    setFixedHeight(sizeHint().height());
}

namespace {

// The content's own height: its hint, never below its minimum or above its maximum.
int contentHeight(const QWidget* content)
{
    // A widget without a layout may give a hint of -1, which counts as 0.
    const int hint = std::max(content->sizeHint().height(), 0);
    // The upper bound is raised to the minimum if need be, since std::clamp requires its bounds in
    // order. A hint of 20 with a minimum of 36 gives 36.
    return std::clamp(
        hint, content->minimumHeight(), std::max(content->minimumHeight(), content->maximumHeight()));
}

} // namespace

QSize ContentSizedScrollView::sizeHint() const
{
    QWidget* content = widget();
    if (!content)
        return { 0, 0 };
    // With a limit of 300, content 200 high gives 200 and content 500 high gives 300 and scrolls.
    return { std::max(content->sizeHint().width(), 0),
        int(std::min<double>(contentHeight(content), m_maximumHeight)) };
}

QSize ContentSizedScrollView::minimumSizeHint() const
{
    // The width may shrink to nothing, but the height holds at the hint.
    return { 0, sizeHint().height() };
}

bool ContentSizedScrollView::scrolls() const
{
    // Uses the same height as sizeHint, so content exactly at the limit does not scroll.
    return widget() && contentHeight(widget()) > m_maximumHeight;
}

bool ContentSizedScrollView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends the content a LayoutRequest when something in its layout changes size. The view
    // then takes the new height, and updateGeometry tells the layout around it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        setFixedHeight(sizeHint().height());
        updateGeometry();
    }
    // QScrollArea filters its content too, to keep it fitted to the viewport, so the event has to
    // be passed on.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace morvick
