/*
 * Builds the dock's menu popover and keeps it in step with the stored preferences. Clicks and
 * slider moves write a changed copy of the preferences to the store; the store's changed signal
 * then runs refresh, which sets the tiles, pictures, slider and display menu from what the store
 * holds. Screen changes also lead to refresh, while appearance and language changes go through
 * retranslate, which ends in refresh. When the magnification row comes or goes or a child's layout
 * changes, the view measures its height again and hands a new size to the fitted callback. The
 * build functions must run before retranslate, which uses the widgets they make.
 */
#include "app/ui/MorvickMenuView.h"
#include "foundation/DesktopWords.h"

#include "app/ShellArtwork.h"
#include "dock/model/DockStore.h"
#include "model/DockPreferences.h"
#include "platform/Appearance.h"
#include "platform/Images.h"
#include "platform/Screens.h"
#include "system/session/DesktopActivityGate.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace morvick {

namespace {

constexpr int tileRadius = 11;
// The slider works in whole numbers, so a scale is stored there times 100: 1.5 stands at 150, and
// one slider step is 0.01 of scale.
constexpr double sliderSteps = 100.0;

// One edge the dock can take, with the symbol name and the untranslated caption of its tile. The
// caption is passed through tr in retranslate, so a language change can replace it.
struct PositionChoice {
    DockPosition position;
    const char* symbol;
    const char* caption;
};
// The order here is the order of the tiles on screen and of m_positionTiles; refresh, retranslate
// and positionTile match the two by index.
constexpr std::array<PositionChoice, 4> positionChoices = {{
    {DockPosition::left, "rectangle.leadingthird.inset.filled", QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Left")},
    {DockPosition::bottom, "rectangle.bottomthird.inset.filled", QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Bottom")},
    {DockPosition::right, "rectangle.trailingthird.inset.filled", QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Right")},
    {DockPosition::top, "rectangle.topthird.inset.filled", QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Top")},
}};

// Indexed like m_styleTiles, which is built from allDockSurfaceStyles, so the two orders and
// lengths must agree. "Morvick" is not marked for translation, and tr gives a text back as it
// stands when it finds no translation.
constexpr std::array<const char*, 4> styleCaptions = {
    QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "macOS"), "Morvick",
    QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Tonal"), QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Contrast")};

// NativeText gives the platform's own notation, so Qt::CTRL with the comma reads as the Command
// sign and a comma on macOS.
QString nativeShortcut(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }

constexpr int brandIconPoints = 42;

// The popover's header paints the brand mark itself: a picture that says
// nothing the title does not, so assistive technology never meets it.
class MenuHeaderRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A ratio of zero or less would make an empty image, so it counts as 1.
        const double scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
        // The mark is kept between paints and drawn again when the pixel ratio differs, as when
        // the popover moves to a screen with another scale.
        if (m_mark.isNull() || m_mark.devicePixelRatio() != scale)
            m_mark = brandIcon(brandIconPoints, scale);
        QPainter painter(this);
        // Drawn at the left edge, in the place that the fixed spacer in buildHeader holds free,
        // and centred in height.
        painter.drawImage(QPointF(0, (height() - brandIconPoints) / 2.0), m_mark);
    }

private:
    QImage m_mark;
};

} // namespace

// --- MenuTile ---

MenuTile::MenuTile(Kind kind, int height, QWidget* parent) : QAbstractButton(parent), m_kind(kind), m_height(height)
{
    // A switch is checkable so assistive technology hears it on or off; the
    // store, not the click, decides that (nextCheckState).
    setCheckable(kind == Kind::toggle);
    // Tab reaches the tile but a click does not move the focus to it, so the focus ring stays with
    // keyboard use.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The width is just a starting point: the expanding policy lets the tiles of a row share the room
// there is, while the height stays fixed.
QSize MenuTile::sizeHint() const { return {60, m_height}; }

// Called from refresh with what the store says. An unchanged value returns early, so a refresh
// that alters nothing here neither repaints the tile nor sends an accessibility event.
void MenuTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Keeps the button's own checked state equal to m_selected for switches; choice tiles are not
    // checkable and carry the selection in m_selected alone.
    if (m_kind == Kind::toggle)
        setChecked(selected);
    update();
    if (QAccessible::isActive()) {
        // The event names which state changed, not its new value; a listener reads that through
        // state() below, so m_selected must be set before the event goes out.
        QAccessible::State changed;
        (m_kind == Kind::toggle ? changed.checked : changed.selected) = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// --- MenuTileAccessible ---

namespace {

// A choice tile speaks as a button that is selected or not; a switch tile as
// a check box, checked or not, with "On" or "Off" as its value.
class MenuTileAccessible final : public QAccessibleWidget {
public:
    explicit MenuTileAccessible(MenuTile* tile)
        : QAccessibleWidget(tile, tile->kind() == MenuTile::Kind::toggle ? QAccessible::CheckBox : QAccessible::Button)
    {
    }

    MenuTile* tile() const { return static_cast<MenuTile*>(widget()); }

    QAccessible::State state() const override
    {
        // The base class supplies the common states such as focus and enabled; this adds the pair
        // that fits the tile's kind.
        QAccessible::State state = QAccessibleWidget::state();
        if (tile()->kind() == MenuTile::Kind::toggle) {
            state.checkable = true;
            state.checked = tile()->selected();
        } else {
            state.selectable = true;
            state.selected = tile()->selected();
        }
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // The visible caption serves as the name unless an accessible name was set. The text
            // comes whole here, even when the tile draws it elided.
            return tile()->accessibleName().isEmpty() ? tile()->text() : tile()->accessibleName();
        case QAccessible::Value:
            if (tile()->kind() == MenuTile::Kind::toggle)
                return tile()->selected() ? MorvickMenuView::tr("On") : MorvickMenuView::tr("Off");
            return {};
        case QAccessible::Help:
            return tile()->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        // Both kinds can be pressed; a switch also offers toggle, the action usual for a check
        // box.
        QStringList names{pressAction()};
        if (tile()->kind() == MenuTile::Kind::toggle)
            names << toggleAction();
        return names;
    }

    // Press and toggle both end in click(), so assistive technology takes the same path through
    // the clicked signal to the store as the mouse does.
    void doAction(const QString& name) override
    {
        if (name == pressAction() || name == toggleAction())
            tile()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* menuTileAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks with the class name from the meta object, namespace included, so this string must
    // change along with the class or namespace. For other classes the null result lets Qt go on to
    // its other factories.
    if (className == QLatin1String("morvick::MenuTile") && object && object->isWidgetType())
        return new MenuTileAccessible(static_cast<MenuTile*>(object));
    return nullptr;
}

void installMenuTileAccessible()
{
    // The initialiser of a local static runs once, so the factory is installed with the first view
    // and later views find it in place.
    static const bool installed = [] {
        QAccessible::installFactory(&menuTileAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void MenuTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point inside the widget, so the antialiased edge of the shape is not cut off at the
    // border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor foreground = palette().color(QPalette::WindowText);
    // Selection outranks hover and press: a selected tile keeps its gold fill whatever the pointer
    // does. The picture comes already coloured from refresh, and here the caption turns to the
    // matching ink.
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(brandGold);
        painter.drawRoundedRect(box, tileRadius, tileRadius);
        foreground = brandInk;
    } else if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, isDown() ? 60 : 30));
        painter.drawRoundedRect(box, tileRadius, tileRadius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(brandGold, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), tileRadius, tileRadius);
    }
    const QFont font = captionFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF picture = m_picture.deviceIndependentSize();
    // Picture, a gap of 4 and the caption are centred as one block. A picture 16 high with a
    // caption line of 12 makes 32, so in a tile 50 high it starts at 9 and the caption at 29.
    const double total = picture.height() + 4 + metrics.height();
    const double top = (height() - total) / 2;
    painter.drawImage(QPointF((width() - picture.width()) / 2, top), m_picture);
    painter.setPen(foreground);
    painter.drawText(QRectF(0, top + picture.height() + 4, width(), metrics.height()), Qt::AlignCenter,
                     shownCaption());
}

// Painting and eliding both take the font from here; the heavier weight of a selected tile is
// wider, so the elision must be measured with the same weight that is drawn.
QFont MenuTile::captionFont() const
{
    QFont font = this->font();
    font.setPointSizeF(10);
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

// The caption as it fits the tile now, with 2 points free at each side; a longer one ends in an
// ellipsis.
QString MenuTile::shownCaption() const
{
    return QFontMetricsF(captionFont()).elidedText(text(), Qt::ElideRight, width() - 4);
}

// --- MenuCommandRow ---

MenuCommandRow::MenuCommandRow(QImage symbol, QImage chevron, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_chevron(std::move(chevron))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void MenuCommandRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, isDown() ? 60 : 30));
        painter.drawRoundedRect(box, 12, 12);
    }
    const QColor foreground = palette().color(QPalette::WindowText);
    QColor secondary = foreground;
    secondary.setAlphaF(0.6f);
    // The symbol is centred in a frame 22 wide that starts at 12, so symbols of different widths
    // share one axis: one 14 wide starts at 12 + (22 - 14) / 2 = 16.
    painter.drawImage(QPointF(12 + (22 - m_symbol.deviceIndependentSize().width()) / 2,
                              (height() - m_symbol.deviceIndependentSize().height()) / 2),
                      m_symbol);
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(titleRect(), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
    // The right end holds either the shortcut hint or the chevron; titleRect makes the same choice
    // when it reserves the room, so the two must change together.
    if (!m_hint.isEmpty()) {
        painter.setFont(hintFont());
        painter.setPen(secondary);
        painter.drawText(QRectF(0, 0, width() - 12, height()), Qt::AlignVCenter | Qt::AlignRight, m_hint);
    } else {
        const QSizeF size = m_chevron.deviceIndependentSize();
        painter.drawImage(QPointF(width() - 12 - size.width(), (height() - size.height()) / 2), m_chevron);
    }
}

QFont MenuCommandRow::titleFont() const
{
    QFont font = this->font();
    font.setPointSizeF(12);
    font.setWeight(QFont::Medium);
    return font;
}

QFont MenuCommandRow::hintFont() const
{
    QFont font = this->font();
    font.setPointSizeF(11);
    return font;
}

QRectF MenuCommandRow::titleRect() const
{
    // Padding 12, the symbol's 22-point frame, then 12 of spacing; the same
    // spacing again before whatever stands at the right.
    const double left = 12 + 22 + 12;
    // The width of what paintEvent will put at the right. In a row 300 wide with a chevron 9 wide,
    // the title gets 300 - 46 - 12 - 9 - 12 = 221.
    const double trailing = m_hint.isEmpty() ? m_chevron.deviceIndependentSize().width()
                                             : QFontMetricsF(hintFont()).horizontalAdvance(m_hint);
    // In a very narrow row the difference would fall below zero; the title then gets no width
    // rather than a negative one.
    return {left, 0, std::max(0.0, width() - left - 12 - trailing - 12), double(height())};
}

QString MenuCommandRow::shownTitle() const
{
    return QFontMetricsF(titleFont()).elidedText(text(), Qt::ElideRight, titleRect().width());
}

// --- MenuQuitButton ---

MenuQuitButton::MenuQuitButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(28);
}

void MenuQuitButton::setHint(const QString& hint)
{
    // The hint is part of sizeHint, so the layout has to ask for the size again as well as the
    // button being repainted.
    m_hint = hint;
    updateGeometry();
    update();
}

QFont MenuQuitButton::labelFont() const
{
    QFont font = this->font();
    font.setPointSizeF(11);
    return font;
}

// Uses the same measures as paintEvent: 10 at each end and 8 between title and hint. A title 70
// wide with a hint 24 wide gives 10 + 70 + 32 + 10 = 122; without a hint it is 90.
QSize MenuQuitButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const int hint = m_hint.isEmpty() ? 0 : 8 + metrics.horizontalAdvance(m_hint);
    return {10 + metrics.horizontalAdvance(text()) + hint + 10, 28};
}

void MenuQuitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, isDown() ? 60 : 30));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const QColor foreground = palette().color(QPalette::WindowText);
    painter.setPen(foreground);
    const int titleWidth = metrics.horizontalAdvance(text());
    painter.drawText(QRect(10, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_hint.isEmpty()) {
        QColor secondary = foreground;
        secondary.setAlphaF(0.6f);
        painter.setPen(secondary);
        // The 28 taken off is the 10 at each end plus the gap of 8, which leaves exactly the
        // hint's width when the button has the size it asked for: 122 - 70 - 28 = 24.
        painter.drawText(QRect(10 + titleWidth + 8, 0, width() - titleWidth - 28, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_hint);
    }
}

// --- MorvickMenuView ---

MorvickMenuView::MorvickMenuView(Dependencies dependencies, MenuCommands commands, QWidget* parent)
    : QWidget(parent), m_deps(dependencies), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("MorvickMenuView"));
    // Comes before the tiles are built, so the factory is in place whenever assistive technology
    // first asks about one of them.
    installMenuTileAccessible();
    setFixedWidth(MorvickMenuBarController::popoverWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(buildPositionSection());
    layout->addWidget(buildStyleSection());
    layout->addWidget(buildBehaviorSection());
    layout->addWidget(buildCommands());
    layout->addWidget(buildFooter());

    // The keys act at once, while the popover is the window in front.
    addShortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (m_commands.dismiss)
            m_commands.dismiss();
    });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { runMenuCommand(m_commands.showSettings); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { runMenuCommand(m_commands.quit); });

    // The store, screens and appearance are QObjects held by reference in m_deps, so they must
    // outlive this view. With the view as context, the connections end when it is destroyed.
    connect(&m_deps.store, &DockStore::changed, this, [this] { refresh(); });
    connect(&m_deps.screens, &Screens::changed, this, [this] { refresh(); });
    connect(&m_deps.appearance, &Appearance::changed, this, [this] { retranslate(); });
    // Last, because it writes to widgets from all the build functions; it gives the captions their
    // first text and, through refresh, the pictures, the selection and the first reported size.
    retranslate();
}

MorvickMenuView::~MorvickMenuView() = default;

// Asks for the image in device pixels and then marks it with the ratio, so painters treat it as
// its size in points: 16 points at scale 2 is 32 pixels a side. The colour is baked in, so a
// change of selection or palette needs a new image.
QImage MorvickMenuView::symbol(const QString& name, int points, bool onGold) const
{
    const double scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const QColor color = onGold ? brandInk : palette().color(QPalette::WindowText);
    QImage image = m_deps.images.symbol(name, QSize(int(points * scale), int(points * scale)), color);
    image.setDevicePixelRatio(scale);
    return image;
}

// A small picture of the dock in one style, 34 by 18 points. The index goes into
// allDockSurfaceStyles, and at() throws when it is out of range.
QImage MorvickMenuView::swatch(int styleIndex, bool dark) const
{
    const auto style = allDockSurfaceStyles.at(size_t(styleIndex));
    const double scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    QImage image(int(34 * scale), int(18 * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is 0.5 wide and drawn half outside this line, so an inset of 0.25 puts its outer
    // edge exactly at 0 and 34, within the image.
    const QRectF frame(0.25, 0.25, 33.5, 17.5);
    // The system style is suggested by a translucent white gradient, weaker in dark appearance,
    // instead of taking a fill from DockColors.
    if (style == DockSurfaceStyle::system) {
        QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
        gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, dark ? 0.28f : 0.85f));
        gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, dark ? 0.08f : 0.35f));
        painter.setBrush(gradient);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, dark ? 0.3f : 0.9f), 0.5));
    } else {
        // The dock's own colours, so the swatch looks like the dock it picks.
        painter.setBrush(DockColors::surfaceFill(dark, style));
        QColor border = palette().color(QPalette::WindowText);
        border.setAlphaF(0.12f);
        painter.setPen(QPen(border, 0.5));
    }
    painter.drawRoundedRect(frame, 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DockColors::widgetTileFill(dark, false, style));
    // Stands for a widget tile on the dock and sits in the middle: 9 + 16 + 9 = 34 across and 5 +
    // 8 + 5 = 18 down.
    painter.drawRoundedRect(QRectF(9, 5, 16, 8), 3, 3);
    return image;
}

QLabel* MorvickMenuView::sectionHeader(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    makeSecondary(label);
    return label;
}

void MorvickMenuView::makeSecondary(QWidget* widget)
{
    QPalette palette = widget->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    // Sets the alpha rather than multiplying it, so a second call on the same widget does not fade
    // it further.
    secondary.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, secondary);
    widget->setPalette(palette);
}

QWidget* MorvickMenuView::buildHeader()
{
    auto* header = new MenuHeaderRow(this);
    m_header = header;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Keeps the title clear of the brand mark, which MenuHeaderRow paints itself and the layout
    // knows nothing of.
    row->addSpacerItem(new QSpacerItem(brandIconPoints, brandIconPoints, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_title = new QLabel(QStringLiteral("Morvick"), header);
    QFont font = m_title->font();
    font.setPointSizeF(19);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    row->addWidget(m_title);
    row->addStretch(1);
    auto* close = new QToolButton(header);
    close->setAutoRaise(true);
    close->setFixedSize(26, 26);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_commands.dismiss)
            m_commands.dismiss();
    });
    m_close = close;
    row->addWidget(close);
    return header;
}

QWidget* MorvickMenuView::buildPositionSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* headerRow = new QHBoxLayout;
    m_positionHeader = sectionHeader(section);
    headerRow->addWidget(m_positionHeader);
    headerRow->addStretch(1);
    m_displayButton = new QToolButton(section);
    m_displayButton->setAutoRaise(true);
    m_displayButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is made once and belongs to the button; rebuildDisplayMenu empties and refills it
    // at each refresh.
    m_displayButton->setMenu(new QMenu(m_displayButton));
    QFont small = m_displayButton->font();
    small.setPointSizeF(11);
    m_displayButton->setFont(small);
    headerRow->addWidget(m_displayButton);
    column->addLayout(headerRow);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    for (const PositionChoice& choice : positionChoices) {
        auto* tile = new MenuTile(MenuTile::Kind::choice, 50, section);
        const DockPosition position = choice.position;
        // The click writes to the store and leaves the tile's look alone; the selection moves when
        // refresh reads the position back.
        connect(tile, &MenuTile::clicked, this, [this, position] { setPosition(position); });
        m_positionTiles << tile;
        tiles->addWidget(tile);
    }
    column->addLayout(tiles);
    m_scopeNote = new QLabel(section);
    m_scopeNote->setWordWrap(true);
    QFont noteFont = m_scopeNote->font();
    noteFont.setPointSizeF(10);
    m_scopeNote->setFont(noteFont);
    column->addWidget(m_scopeNote);
    return section;
}

QWidget* MorvickMenuView::buildStyleSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_styleHeader = sectionHeader(section);
    column->addWidget(m_styleHeader);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    for (size_t i = 0; i < allDockSurfaceStyles.size(); ++i) {
        auto* tile = new MenuTile(MenuTile::Kind::choice, 54, section);
        const DockSurfaceStyle style = allDockSurfaceStyles.at(i);
        connect(tile, &MenuTile::clicked, this, [this, style] {
            // Works on a copy of all the preferences with one field changed, read at the time of
            // the click, so other settings changed since the popover was built are kept.
            DockPreferences preferences = m_deps.store.preferences();
            preferences.dockSurfaceStyle = style;
            m_deps.store.setPreferences(preferences);
        });
        m_styleTiles << tile;
        tiles->addWidget(tile);
    }
    column->addLayout(tiles);
    return section;
}

QWidget* MorvickMenuView::buildBehaviorSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    // The row's gap above it is its own margin, so the section's height moves
    // smoothly as the row comes and goes.
    column->setSpacing(0);
    m_behaviorHeader = sectionHeader(section);
    column->addWidget(m_behaviorHeader);
    column->addSpacing(8);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    // Makes a switch for one boolean preference, named by a pointer to member, so both switches
    // share the same handler.
    auto toggleTile = [this, section, tiles](bool DockPreferences::*field) {
        auto* tile = new MenuTile(MenuTile::Kind::toggle, 50, section);
        connect(tile, &MenuTile::clicked, this, [this, field] {
            DockPreferences preferences = m_deps.store.preferences();
            // Flips the stored value, not the tile's, so the switch follows the preference even if
            // the two had come to differ.
            preferences.*field = !(preferences.*field);
            m_deps.store.setPreferences(preferences);
        });
        tiles->addWidget(tile);
        return tile;
    };
    m_magnificationTile = toggleTile(&DockPreferences::magnification);
    m_noticesTile = toggleTile(&DockPreferences::showStatusHUD);
    column->addLayout(tiles);

    m_amountRow = new QWidget(section);
    auto* amount = new QHBoxLayout(m_amountRow);
    amount->setContentsMargins(4, 8, 4, 0);
    amount->setSpacing(8);
    auto* minus = new QLabel(m_amountRow);
    minus->setPixmap(QPixmap::fromImage(symbol(QStringLiteral("minus.magnifyingglass"), 11, false)));
    auto* plus = new QLabel(m_amountRow);
    plus->setPixmap(QPixmap::fromImage(symbol(QStringLiteral("plus.magnifyingglass"), 11, false)));
    m_slider = new QSlider(Qt::Horizontal, m_amountRow);
    // Runs from 110 to 250, that is scales 1.1 to 2.5. Rounding matters because a product such as
    // 1.1 * 100 need not be exact in floating point, and a plain cast could drop a step.
    m_slider->setRange(int(std::lround(1.1 * sliderSteps)), int(std::lround(2.5 * sliderSteps)));
    QPalette gold = m_slider->palette();
    gold.setColor(QPalette::Highlight, brandGold);
    m_slider->setPalette(gold);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        DockPreferences preferences = m_deps.store.preferences();
        const double scale = value / sliderSteps;
        // Less than half a step from the stored scale counts as the same value. With 1.504 stored,
        // the slider at 150 means 1.5, off by 0.004 and under 0.005, so the finer stored value
        // stays.
        if (std::abs(preferences.magnificationScale - scale) < 0.5 / sliderSteps)
            return;
        preferences.magnificationScale = scale;
        m_deps.store.setPreferences(preferences);
    });
    amount->addWidget(minus);
    amount->addWidget(m_slider, 1);
    amount->addWidget(plus);
    column->addWidget(m_amountRow);
    m_amountFade = new QGraphicsOpacityEffect(m_amountRow);
    // The effect is on just while the row moves; showAmountRow enables it and settleAmountRow
    // turns it off, so a row at rest is painted directly.
    m_amountFade->setEnabled(false);
    m_amountRow->setGraphicsEffect(m_amountFade);
    // The clock can be supplied from outside through the frameClocks factory; without one a timer
    // drives the motion.
    m_amountClock = m_deps.frameClocks ? m_deps.frameClocks() : makeTimerFrameClock();
    connect(m_amountClock.get(), &FrameClock::frame, this, &MorvickMenuView::stepAmountRow);
    return section;
}

QWidget* MorvickMenuView::buildCommands()
{
    auto* commands = new QWidget(this);
    auto* column = new QVBoxLayout(commands);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QImage chevron = symbol(QStringLiteral("chevron.right"), 9, false);
    m_settingsRow = new MenuCommandRow(symbol(QStringLiteral("slider.horizontal.3"), 14, false), chevron, commands);
    m_settingsRow->setHint(nativeShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    connect(m_settingsRow, &QAbstractButton::clicked, this, [this] { runMenuCommand(m_commands.showSettings); });
    m_updatesRow = new MenuCommandRow(symbol(QStringLiteral("arrow.triangle.2.circlepath"), 14, false), chevron,
                                      commands);
    connect(m_updatesRow, &QAbstractButton::clicked, this, [this] { runMenuCommand(m_commands.checkForUpdates); });
    column->addWidget(m_settingsRow);
    column->addWidget(m_updatesRow);
    return commands;
}

QWidget* MorvickMenuView::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_version = new QLabel(footer);
    QFont small = m_version->font();
    small.setPointSizeF(10);
    m_version->setFont(small);
    makeSecondary(m_version);
    row->addWidget(m_version);
    row->addStretch(1);
    auto* quit = new MenuQuitButton(footer);
    quit->setHint(nativeShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    connect(quit, &QAbstractButton::clicked, this, [this] { runMenuCommand(m_commands.quit); });
    m_quit = quit;
    row->addWidget(quit);
    return footer;
}

void MorvickMenuView::addShortcut(const QKeySequence& keys, const std::function<void()>& action)
{
    auto* shortcut = new QShortcut(keys, this);
    // Works wherever the focus is inside the window, not just when this widget has it.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
    m_shortcuts << shortcut;
}

// Shared by the shortcuts, rows and quit button. While the gate is suspended nothing happens and
// the popover stays open; otherwise the popover is dismissed first and the command runs after it.
// Either callback may be empty.
void MorvickMenuView::runMenuCommand(const std::function<void()>& command)
{
    if (m_deps.gate.suspended())
        return;
    if (m_commands.dismiss)
        m_commands.dismiss();
    if (command)
        command();
}

QList<ScreenInfo> MorvickMenuView::screenChoices() const { return m_deps.screens.screens(); }

// Sets which display the position tiles act on; no key means all displays. This is state of the
// view and is not written to the preferences.
void MorvickMenuView::chooseDisplay(const std::optional<QString>& key)
{
    m_display = key;
    m_displayName.clear();
    if (key) {
        for (const ScreenInfo& screen : screenChoices()) {
            if (screen.displayKey() == *key)
                m_displayName = screen.name;
        }
    }
    refresh();
}

// The chosen display if it is connected now, otherwise none. m_display itself is kept, so the
// choice takes effect again when the display returns and a refresh runs.
std::optional<QString> MorvickMenuView::scopedDisplay() const
{
    if (!m_display)
        return std::nullopt;
    for (const ScreenInfo& screen : screenChoices()) {
        if (screen.displayKey() == *m_display)
            return m_display;
    }
    return std::nullopt;
}

QString MorvickMenuView::scopeNote() const
{
    // Empty both when no display was chosen and when the chosen one is connected; refresh hides
    // the label for an empty note.
    if (!m_display || scopedDisplay())
        return {};
    return tr("The display you chose is not connected. Changes apply to all displays.");
}

// The position to show as selected: the scoped display's own edge if it has one, else the common
// edge. With bottom for all and left stored for one display, scoping to that one gives left and to
// another gives bottom.
DockPosition MorvickMenuView::effectivePosition() const
{
    const DockPreferences& preferences = m_deps.store.preferences();
    if (const auto key = scopedDisplay()) {
        const auto entry = preferences.displayPositions.constFind(*key);
        if (entry != preferences.displayPositions.constEnd())
            return *entry;
    }
    return preferences.position;
}

void MorvickMenuView::setPosition(DockPosition position)
{
    DockPreferences preferences = m_deps.store.preferences();
    // With a connected display in scope just its own entry is written and the common position
    // stays. A chosen display that is not connected falls through to the branch for all displays,
    // as the note tells the user.
    if (const auto key = scopedDisplay()) {
        preferences.displayPositions.insert(*key, position);
        m_deps.store.setPreferences(preferences);
        return;
    }
    preferences.position = position;
    m_deps.store.setPreferences(preferences);
    // Choosing an edge for every display drops the per-display edges.
    preferences = m_deps.store.preferences();
    preferences.displayPositions.clear();
    m_deps.store.setPreferences(preferences);
}

// Null when the position has no entry in the table; value() likewise gives null for an index past
// the tiles.
MenuTile* MorvickMenuView::positionTile(DockPosition position) const
{
    for (size_t i = 0; i < positionChoices.size(); ++i) {
        if (positionChoices.at(i).position == position)
            return m_positionTiles.value(qsizetype(i));
    }
    return nullptr;
}

void MorvickMenuView::rebuildDisplayMenu()
{
    const QList<ScreenInfo> screens = screenChoices();
    // With a single screen there is nothing to choose between, so the button is hidden.
    m_displayButton->setVisible(screens.size() >= 2);
    QMenu* menu = m_displayButton->menu();
    menu->clear();
    const QString all = tr("All displays", "Menu position scope");
    menu->addAction(all, this, [this] { chooseDisplay(std::nullopt); });
    menu->addSeparator();
    // Stays at "All displays" unless the chosen display is found in the list, which agrees with
    // scopedDisplay falling back to no scope.
    QString label = all;
    for (const ScreenInfo& screen : screens) {
        const QString key = screen.displayKey();
        menu->addAction(screen.name, this, [this, key] { chooseDisplay(key); });
        if (m_display && *m_display == key)
            label = screen.name;
    }
    m_displayButton->setText(label);
}

// Brings the controls in line with the store, the screens and the appearance. It can run at any
// time after construction and writes no preferences itself.
void MorvickMenuView::refresh()
{
    const DockPreferences& preferences = m_deps.store.preferences();
    rebuildDisplayMenu();
    const DockPosition current = effectivePosition();
    for (size_t i = 0; i < positionChoices.size(); ++i) {
        MenuTile* tile = m_positionTiles.at(qsizetype(i));
        const bool selected = positionChoices.at(i).position == current;
        tile->setSelected(selected);
        // The picture is made anew with the selection, because its colour is fixed in the image
        // and has to suit the gold fill.
        tile->setPicture(symbol(QString::fromLatin1(positionChoices.at(i).symbol), 16, selected));
    }
    const QString note = scopeNote();
    m_scopeNote->setText(note);
    m_scopeNote->setVisible(!note.isEmpty());

    const bool dark = m_deps.appearance.current().dark;
    for (qsizetype i = 0; i < m_styleTiles.size(); ++i) {
        m_styleTiles.at(i)->setSelected(allDockSurfaceStyles.at(size_t(i)) == preferences.dockSurfaceStyle);
        m_styleTiles.at(i)->setPicture(swatch(int(i), dark));
    }

    auto showToggle = [this](MenuTile* tile, bool on, const char* name) {
        tile->setSelected(on);
        tile->setPicture(symbol(QString::fromLatin1(name), 16, on));
        tile->setAccessibleDescription(on ? tr("On") : tr("Off"));
    };
    showToggle(m_magnificationTile, preferences.magnification, "plus.magnifyingglass");
    showToggle(m_noticesTile, preferences.showStatusHUD, "speaker.wave.2");
    // A view that is not on screen takes the new state at once; this covers the first call, made
    // from the constructor.
    showAmountRow(preferences.magnification, preferences.animationsEnabled && isVisible());
    {
        // The slider clamps to its range, so with signals on a stored scale of 3.0 would land at
        // 250 and be written back as 2.5. Blocking them keeps a refresh from altering the
        // preferences.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(preferences.magnificationScale * sliderSteps)));
    }
    // The background is painted from the dock style and the appearance, so the view itself needs a
    // repaint and not just the tiles.
    update();
    reportFittingSize();
}

void MorvickMenuView::showAmountRow(bool shown, bool animated)
{
    // An empty m_amountShown equals neither true nor false, so the first call always gets through.
    // A repeated value returns here and leaves a motion under way undisturbed.
    if (m_amountShown == shown)
        return;
    m_amountShown = shown;
    if (!animated) {
        m_amountReveal = shown ? 1 : 0;
        settleAmountRow();
        return;
    }
    // An interrupted motion turns back from where the row stands now.
    m_amountFrom = m_amountReveal;
    // Empty until the next frame arrives, which sets the start from the clock's own timestamp.
    m_amountStart.reset();
    // A hidden row takes no part in the layout, so it must be visible before its height can grow;
    // on the way out it stays visible until settleAmountRow hides it.
    m_amountRow->setVisible(true);
    m_amountFade->setEnabled(true);
    applyAmountReveal();
    m_amountClock->start();
}

void MorvickMenuView::stepAmountRow(double timestamp)
{
    if (!m_amountStart)
        m_amountStart = timestamp - m_amountClock->frameInterval();
    const double elapsed = timestamp - *m_amountStart;
    const double target = *m_amountShown ? 1 : 0;
    // Ends the motion on the exact target, so what is left of the spring does not linger in the
    // height.
    if (elapsed >= DockTileAnimations::dockSpringSettlingDuration()) {
        m_amountReveal = target;
        settleAmountRow();
        return;
    }
    // Goes from the starting reveal towards the target. Turned back at 0.4, the row aims for 0,
    // and when the spring stands at 0.5 the reveal is 0.4 + (0 - 0.4) * 0.5 = 0.2.
    m_amountReveal = m_amountFrom + (target - m_amountFrom) * DockTileAnimations::dockSpring(elapsed);
    applyAmountReveal();
}

void MorvickMenuView::applyAmountReveal()
{
    // Should the reveal run past 1, the opacity is held at 1 while the height limit may follow it;
    // below 0 both stop at 0, as a height limit cannot be negative.
    m_amountFade->setOpacity(std::clamp(m_amountReveal, 0.0, 1.0));
    m_amountRow->setMaximumHeight(int(std::lround(std::max(0.0, m_amountReveal) * m_amountRow->sizeHint().height())));
    reportFittingSize(); // the popover follows frame by frame
}

void MorvickMenuView::settleAmountRow()
{
    m_amountClock->stop();
    m_amountStart.reset();
    m_amountFade->setEnabled(false);
    // Lifts the limit set during the motion, so the row at rest takes its natural height even if
    // its size hint changes later.
    m_amountRow->setMaximumHeight(QWIDGETSIZE_MAX);
    // A row that ended at 0 is hidden, so the layout stops counting it; it has to be decided
    // before the size is reported.
    m_amountRow->setVisible(m_amountReveal > 0);
    reportFittingSize();
}

QSize MorvickMenuView::fittingSize() const
{
    // Asked afresh, whether or not the view is on screen yet: the cached hints
    // of a section would still count a row that has just gone. Children first.
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->updateGeometry();
    return {MorvickMenuBarController::popoverWidth, layout()->totalSizeHint().height()};
}

void MorvickMenuView::reportFittingSize(bool afresh)
{
    // Only a change of ours asks the children afresh: that walk posts a new
    // layout request, which must not come back here as another walk.
    const QSize size = afresh ? fittingSize()
                              : QSize(MorvickMenuBarController::popoverWidth, layout()->totalSizeHint().height());
    // An unchanged size is not reported again, so the several calls a single refresh can make lead
    // to one callback per new size.
    if (size == m_reportedSize)
        return;
    // Stored before the callback, so a layout request that comes back during it with the same size
    // ends at the check above.
    m_reportedSize = size;
    if (m_commands.fitted)
        m_commands.fitted(size);
}

bool MorvickMenuView::event(QEvent* event)
{
    // The base class handles the event first, so the size is measured after Qt's own handling of
    // the request.
    const bool handled = QWidget::event(event);
    // A child's size or visibility changed: the popover follows.
    if (event->type() == QEvent::LayoutRequest)
        reportFittingSize(false);
    return handled;
}

// Sets the texts that depend on the language, and the close icon, whose colour comes from the
// palette; that is why a change of appearance comes here too. The refresh at the end redoes the
// texts set there, such as the display menu and the note.
void MorvickMenuView::retranslate()
{
    m_close->setAccessibleName(tr("Close"));
    m_close->setToolTip(tr("Close"));
    m_close->setIcon(QIcon(QPixmap::fromImage(symbol(QStringLiteral("xmark"), 10, false))));
    m_positionHeader->setText(tr("Position"));
    m_displayButton->setAccessibleName(tr("Display"));
    for (size_t i = 0; i < positionChoices.size(); ++i)
        m_positionTiles.at(qsizetype(i))->setText(tr(positionChoices.at(i).caption));
    m_styleHeader->setText(tr("Dock style"));
    // The first caption has a second form, "Classic", and forDesktop picks between the two before
    // translation; both are marked, so either can be translated.
    for (size_t i = 0; i < styleCaptions.size(); ++i)
        m_styleTiles.at(qsizetype(i))->setText(
            tr(i == 0 ? forDesktop(styleCaptions.at(i), QT_TRANSLATE_NOOP("morvick::MorvickMenuView", "Classic"))
                      : styleCaptions.at(i)));
    m_behaviorHeader->setText(tr("Behavior"));
    m_magnificationTile->setText(tr("Magnification"));
    m_noticesTile->setText(tr("Notices"));
    m_noticesTile->setToolTip(tr("Show volume and device changes above the Dock"));
    m_slider->setAccessibleName(tr("Magnification amount"));
    m_settingsRow->setText(tr("Settings…"));
    m_updatesRow->setText(tr("Check for Updates…"));
    const QString version = QCoreApplication::applicationVersion();
    // Without an application version the label shows the plain name rather than a name followed by
    // nothing.
    m_version->setText(version.isEmpty() ? QStringLiteral("Morvick") : tr("Morvick %1").arg(version));
    m_quit->setText(tr("Quit Morvick"));
    refresh();
}

void MorvickMenuView::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open popover changes
    // language in place.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MorvickMenuView::paintEvent(QPaintEvent*)
{
    // The popover wears the dock's own surface.
    QPainter painter(this);
    painter.fillRect(rect(), DockColors::surfaceFill(m_deps.appearance.current().dark,
                                                     m_deps.store.preferences().dockSurfaceStyle));
}

} // namespace morvick
