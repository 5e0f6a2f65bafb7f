/*
 * Draws the onboarding's step pills, tiles, tips and cards and gives them their shared look. A
 * symbol name is translated into icon theme names and looked up in the desktop's theme, and the
 * pills and tiles draw a plain dot when nothing is found. WelcomeProgress owns the pills and
 * drives them: setCurrent gives each one its phase, reads the width that phase needs and either
 * sets it at once or lets a spring animation move towards it. The card-like widgets build their
 * labels and layouts once in the constructor and paint their rounded background through one
 * helper. Background colours are read again at each paint, while label tints are set at
 * construction.
 */
#include "onboarding/ui/WelcomeKit.h"

#include "settings/ui/SettingsKit.h"
#include "system/workspace/NetworkAccessControls.h"
#include "system/workspace/ui/NetworkAccessWindow.h"
#include "widgets/framework/DockTileAnimations.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvick {

namespace {

// Names of the freedesktop icon themes for the onboarding's symbols, the
// first one a theme has wins.
const QHash<QString, QStringList>& welcomeThemeNames()
{
    // Built once on the first call and returned by reference. Order matters within a list:
    // "lock.shield" tries security-high first and changes-prevent after it.
    static const QHash<QString, QStringList> names = {
        {QStringLiteral("hand.wave"), {QStringLiteral("face-smile")}},
        {QStringLiteral("cursorarrow.click.2"), {QStringLiteral("input-mouse")}},
        {QStringLiteral("cursorarrow.click"), {QStringLiteral("input-mouse")}},
        {QStringLiteral("lock.shield"), {QStringLiteral("security-high"), QStringLiteral("changes-prevent")}},
        {QStringLiteral("square.grid.2x2"), {QStringLiteral("view-app-grid"), QStringLiteral("view-grid")}},
        {QStringLiteral("checkmark.seal"), {QStringLiteral("emblem-ok"), QStringLiteral("object-select")}},
        {QStringLiteral("checkmark"), {QStringLiteral("object-select"), QStringLiteral("emblem-ok")}},
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("emblem-ok"), QStringLiteral("object-select")}},
        {QStringLiteral("accessibility"), {QStringLiteral("preferences-desktop-accessibility")}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar"), QStringLiteral("office-calendar")}},
        {QStringLiteral("wifi"), {QStringLiteral("network-wireless")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash")}},
        {QStringLiteral("power"), {QStringLiteral("system-shutdown")}},
        {QStringLiteral("option"), {QStringLiteral("input-keyboard")}},
        {QStringLiteral("contextualmenu.and.cursorarrow"), {QStringLiteral("open-menu"), QStringLiteral("input-mouse")}},
        {QStringLiteral("hand.draw"), {QStringLiteral("input-mouse")}},
        {QStringLiteral("menubar.rectangle"), {QStringLiteral("preferences-system")}},
        {QStringLiteral("rectangle.3.group"), {QStringLiteral("view-grid"), QStringLiteral("view-app-grid")}},
        {QStringLiteral("rectangle.split.3x1"), {QStringLiteral("video-display")}},
        {QStringLiteral("rectangle.dashed.badge.record"), {QStringLiteral("camera-photo")}},
        {QStringLiteral("clock"), {QStringLiteral("appointment-soon"), QStringLiteral("alarm-symbolic")}},
        {QStringLiteral("info.circle"), {QStringLiteral("dialog-information")}},
        {QStringLiteral("hand.raised"), {QStringLiteral("dialog-information")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh")}},
        {QStringLiteral("ellipsis"), {QStringLiteral("view-more"), QStringLiteral("view-more-horizontal")}},
        {QStringLiteral("chevron.left"), {QStringLiteral("go-previous")}},
        {QStringLiteral("arrow.right"), {QStringLiteral("go-next")}},
        {QStringLiteral("app"), {QStringLiteral("application-x-executable")}},
        {QStringLiteral("terminal"), {QStringLiteral("utilities-terminal")}},
        {QStringLiteral("exclamationmark.circle"), {QStringLiteral("dialog-warning")}},
    };
    // A key that is not in the table yields an empty list in symbol(), which then ends in a null
    // icon, the same result as a theme that has none of the names.
    return names;
}

// Fills a rounded rectangle and, given a valid border colour and a width above zero, strokes it;
// callers without a border pass an invalid colour and 0. Antialiasing stays on afterwards, and the
// check mark and dots drawn later by the callers rely on it. The painter should come without a
// brush, because drawPath would fill the shape with it a second time.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
                 double line)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A stroke is centred on its path, so the path moves in by half the line width to keep the
    // whole border inside the widget. A 0.75 line gives an inset of 0.375 on each side.
    const QRectF inner = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    shape.addRoundedRect(inner, radius, radius);
    painter.fillPath(shape, fill);
    if (border.isValid() && line > 0) {
        painter.setPen(QPen(border, line));
        painter.drawPath(shape);
    }
}

QLabel* welcomeLabel(const QString& text, double points, int weight, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    WelcomeLook::setFont(label, points, weight);
    return label;
}

// Fades the text by lowering the alpha of the widget's present WindowText colour. setColor without
// a colour group writes the result to the active, inactive and disabled groups alike. A second
// call replaces the alpha instead of multiplying it.
void makeSecondary(QWidget* widget, double alpha = 0.62)
{
    QPalette palette = widget->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(float(alpha));
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

} // namespace

namespace WelcomeLook {

QColor gold() { return settingsBrandColor(); }
QColor ink() { return settingsBrandInk(); }
QColor success(bool dark) { return NetworkAccessWindow::readableSuccessColor(dark); }

// Judges by the widget's own palette: text lighter than its background means dark. Equal lightness
// counts as light.
bool isDark(const QWidget* widget)
{
    const QPalette& palette = widget->palette();
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

// Asks hasThemeIcon before fromTheme so that a missing name moves on to the next candidate.
// Callers must handle the null icon.
QIcon symbol(const QString& name)
{
    for (const QString& themed : welcomeThemeNames().value(name))
        if (QIcon::hasThemeIcon(themed))
            return QIcon::fromTheme(themed);
    return {};
}

void setFont(QWidget* widget, double points, int weight)
{
    QFont font = widget->font();
    // The window's text is the 13-point base; every size scales from it.
    const double base = QFont().pointSizeF() > 0 ? QFont().pointSizeF() : 10;
    // Scales from the application's default font and not from the widget's present size, so
    // repeated calls do not compound. With a 10-point default, 13 gives 10 points and 11 gives
    // about 8.5. A default font sized in pixels reports no point size, and 10 stands in for it.
    font.setPointSizeF(base * points / 13.0);
    font.setWeight(QFont::Weight(weight));
    widget->setFont(font);
}

// Both `response` (in seconds) and `damping` must be above zero, since the settling time divides
// by them. The animation deletes itself when it stops, so the returned pointer must not be kept
// beyond that.
QVariantAnimation* spring(QObject* owner, double response, double damping, std::function<void(double)> step)
{
    // Settled once the motion's envelope, exp(-damping * omega * t), is below a thousandth.
    const double omega = 2 * std::numbers::pi / response;
    // Solves the envelope for time and rounds up to whole milliseconds. Response 0.34 and damping
    // 0.86 give an omega of about 18.48, and 6.908 / (0.86 * 18.48) is about 0.4346 s, so 435 ms.
    // Damping above 1 counts as 1 here, so that extra damping does not shorten the run.
    const int settle = int(std::ceil(1000 * std::log(1000.0) / (std::min(damping, 1.0) * omega)));
    auto* motion = new QVariantAnimation(owner);
    // Running linearly from 0 to `settle` over `settle` milliseconds makes the animated value the
    // elapsed time itself, which the handler feeds to the spring curve.
    motion->setStartValue(0);
    motion->setEndValue(settle);
    motion->setDuration(settle);
    QObject::connect(motion, &QVariantAnimation::valueChanged, owner,
                     [step = std::move(step), response, damping, settle](const QVariant& value) {
                         const int ms = value.toInt();
                         // The last step reports exactly 1, because the curve is still a trace
                         // away from its target when the time is up and the motion would otherwise
                         // end beside it.
                         step(ms >= settle ? 1.0 : DockTileAnimations::spring(ms / 1000.0, response, damping));
                     });
    motion->start(QAbstractAnimation::DeleteWhenStopped);
    return motion;
}

} // namespace WelcomeLook

// --- Pills ---

WelcomePill::WelcomePill(const QString& name, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_name(name), m_symbol(symbol)
{
    // Passed and later pills show no name, so the tooltip and the accessible name carry it for
    // them.
    setToolTip(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Always its full size: the current pill's name is never cut.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WelcomePill::setPhase(Phase phase)
{
    m_phase = phase;
    // A disabled button emits no clicked signal, which is what keeps later steps from being
    // chosen.
    setEnabled(phase != Phase::later);
    // Must come before setChecked, which has no effect on a button that is not checkable. Painting
    // goes by m_phase and not by the checked state.
    setCheckable(true);
    setChecked(phase == Phase::current);
    updateGeometry();
    update();
}

void WelcomePill::setName(const QString& name)
{
    m_name = name;
    setToolTip(name);
    setAccessibleName(name);
    updateGeometry();
    update();
}

// The width follows the phase and must match the geometry in paintEvent. A passed or later pill
// takes 2 * 7 + 12 = 26. The current one takes 2 * 10 + 12 + 5 + 1 = 38 plus its name, so a name
// 60 wide gives 98.
QSize WelcomePill::sizeHint() const
{
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const int inset = m_phase == Phase::current ? 10 : 7;
    int width = 2 * inset + 12;
    if (m_phase == Phase::current)
        width += 5 + QFontMetrics(bold).horizontalAdvance(m_name) + 1;
    return {width, 24};
}

void WelcomePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = WelcomeLook::isDark(this);
    QColor fill, content;
    switch (m_phase) {
    case Phase::current:
        fill = WelcomeLook::gold();
        content = WelcomeLook::ink();
        break;
    case Phase::done:
        fill = WelcomeLook::gold();
        fill.setAlphaF(0.14f);
        content = WelcomeLook::gold();
        break;
    case Phase::later:
        fill = SettingsPalette::forDark(dark).action;
        content = palette().color(QPalette::WindowText);
        content.setAlphaF(0.55f);
        break;
    }
    // Half the height as the radius turns the rectangle into a capsule.
    fillRounded(painter, rect(), height() / 2.0, fill, {}, 0);
    const int inset = m_phase == Phase::current ? 10 : 7;
    const QRectF glyph(inset, (height() - 12) / 2.0, 12, 12);
    const QString symbolName = m_phase == Phase::done ? QStringLiteral("checkmark") : m_symbol;
    const QIcon icon = WelcomeLook::symbol(symbolName);
    painter.setPen(QPen(content, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (m_phase == Phase::done) {
        // A drawn check: the same on every icon theme.
        QPainterPath check;
        // In a 24 high pill the glyph box runs from (7, 6) to (19, 18), so the stroke goes from
        // (9, 12) down to (12, 15.5) and up to (17.5, 8.5).
        check.moveTo(glyph.left() + 2, glyph.center().y());
        check.lineTo(glyph.left() + 5, glyph.bottom() - 2.5);
        check.lineTo(glyph.right() - 1.5, glyph.top() + 2.5);
        painter.drawPath(check);
    } else if (!icon.isNull()) {
        icon.paint(&painter, glyph.toRect());
    } else {
        // The fallback dot: 3 off each side of the 12 wide box leaves a circle 6 across, before
        // its outline.
        painter.setBrush(content);
        painter.drawEllipse(glyph.adjusted(3, 3, -3, -3));
    }
    if (m_phase == Phase::current) {
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        painter.setFont(bold);
        painter.setPen(content);
        // Uses the same weight, gap and inset as sizeHint. In the 98 wide example the text starts
        // at 27 and has 61 left, the name's 60 and the spare 1. Changing a number in one place
        // means changing it in the other.
        painter.drawText(QRectF(glyph.right() + 5, 0, width() - glyph.right() - 5 - inset, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_name);
    }
}

// Builds one pill per step and leaves phases and fixed widths to setCurrent, which the owner calls
// afterwards. Each pill's handler holds its own copy of `select` and its index; an empty `select`
// makes clicks do nothing.
WelcomeProgress::WelcomeProgress(const QList<Step>& steps, std::function<void(int)> select, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (int i = 0; i < int(steps.size()); ++i) {
        auto* pill = new WelcomePill(steps[i].name, steps[i].symbol, this);
        pill->setObjectName(QStringLiteral("welcomePill%1").arg(i));
        connect(pill, &QAbstractButton::clicked, this, [select, i] {
            if (select)
                select(i);
        });
        m_pills.append(pill);
        row->addWidget(pill);
    }
}

// Pills before `current` become done, the one at it current and the rest later, so an index past
// the end marks them all done. The new phase is painted at once, and just the width is animated.
void WelcomeProgress::setCurrent(int current, bool animate)
{
    m_current = current;
    for (int i = 0; i < int(m_pills.size()); ++i) {
        WelcomePill* pill = m_pills[i];
        // A change still under way gives way to this one, from where it is.
        for (QVariantAnimation* running : pill->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly))
            running->stop();
        // Read before the phase changes and after running motions stop, so an interrupted pill
        // carries on from its present width.
        const int from = pill->width();
        pill->setPhase(i < current   ? WelcomePill::Phase::done
                       : i == current ? WelcomePill::Phase::current
                                      : WelcomePill::Phase::later);
        const int to = pill->sizeHint().width();
        // An equal width needs no motion, and a hidden pill would move unseen, so both take the
        // final width directly.
        if (!animate || from == to || !pill->isVisible()) {
            pill->setFixedWidth(to);
            continue;
        }
        // The pill owns the motion, which is how the next setCurrent finds it among the children
        // and stops it. Going from 26 to 98, a progress of 0.5 gives 62. The curve can overshoot
        // its target, so the width is held at zero or above.
        WelcomeLook::spring(pill, 0.34, 0.86, [pill, from, to](double progress) {
            pill->setFixedWidth(std::max(0, int(std::lround(from + (to - from) * progress))));
        });
    }
    // `current` counts from 0 and the spoken step from 1: index 0 of five pills reads as step 1 of
    // 5.
    setAccessibleName(tr("Step %1 of %2", "Welcome progress").arg(current + 1).arg(m_pills.size()));
}

// Surplus names are ignored, and pills without a new name keep their old one.
void WelcomeProgress::setNames(const QStringList& names)
{
    for (int i = 0; i < int(std::min(names.size(), m_pills.size())); ++i)
        m_pills[i]->setName(names[i]);
    // The widths are fixed, so a longer name would not widen its pill through sizeHint alone;
    // setCurrent measures again. Before the first setCurrent the index is -1 and there is no width
    // to renew.
    if (m_current >= 0)
        setCurrent(m_current);
}

// --- Tiles ---

WelcomeSymbolTile::WelcomeSymbolTile(const QString& symbol, int side, int radius, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_radius(radius), m_color(WelcomeLook::gold())
{
    setFixedSize(side, side);
}

// The colour tints the tile and fills the fallback dot; a theme icon is painted in its own
// colours.
void WelcomeSymbolTile::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void WelcomeSymbolTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor tint = m_color;
    tint.setAlphaF(0.13f);
    fillRounded(painter, rect(), m_radius, tint, {}, 0);
    const QIcon icon = WelcomeLook::symbol(m_symbol);
    const int glyph = 16;
    // Centres the glyph: a 36 wide tile leaves (36 - 16) / 2 = 10 on each side.
    const QRect box((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph);
    if (!icon.isNull()) {
        icon.paint(&painter, box);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(box).adjusted(4, 4, -4, -4));
    }
}

WelcomeTip::WelcomeTip(const QString& symbol, const QString& text, QWidget* parent) : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* glyph = new QLabel(this);
    // The fixed width keeps the column in place when the theme has no icon and the label stays
    // empty, so the text starts at the same position in every tip.
    glyph->setFixedWidth(18);
    const QIcon icon = WelcomeLook::symbol(symbol);
    if (!icon.isNull())
        glyph->setPixmap(icon.pixmap(12, 12));
    row->addWidget(glyph, 0, Qt::AlignTop);
    m_text = welcomeLabel(text, 12, 400, this);
    makeSecondary(m_text);
    row->addWidget(m_text, 1, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString WelcomeTip::text() const { return m_text->text(); }

void WelcomeTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = SettingsPalette::of(this).action;
    fill.setAlphaF(0.55f);
    fillRounded(painter, rect(), 12, fill, {}, 0);
}

WelcomeFeature::WelcomeFeature(const QString& symbol, const QString& title, const QString& detail, QWidget* parent)
    : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(new WelcomeSymbolTile(symbol, 34, 9, this));
    column->addWidget(welcomeLabel(title, 13, 600, this));
    QLabel* more = welcomeLabel(detail, 11, 400, this);
    makeSecondary(more);
    column->addWidget(more);
    // Takes up spare height below the text, so a card stretched taller than its content keeps the
    // content at the top.
    column->addStretch(1);
    setAccessibleName(title + QStringLiteral(". ") + detail);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void WelcomeFeature::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SettingsPalette colors = SettingsPalette::of(this);
    fillRounded(painter, rect(), 14, colors.card, colors.cardBorder, 0.75);
}

WelcomeCardFrame::WelcomeCardFrame(double radius, double line, QWidget* parent)
    : QFrame(parent), m_radius(radius), m_line(line)
{
}

void WelcomeCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SettingsPalette colors = SettingsPalette::of(this);
    fillRounded(painter, rect(), m_radius, colors.card, colors.cardBorder, m_line);
}

// --- Permission card ---

WelcomePermissionCard::WelcomePermissionCard(Content content, QWidget* parent)
    : QFrame(parent), m_granted(content.granted), m_title(content.title)
{
    setObjectName(QStringLiteral("welcomePermissionCard"));
    const bool dark = WelcomeLook::isDark(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* tile = new WelcomeSymbolTile(content.symbol, 36, 10, this);
    tile->setColor(m_granted ? WelcomeLook::success(dark) : WelcomeLook::gold());
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // Title and badge do not wrap, so they share one line; the stretch after them pushes both to
    // the left.
    titleRow->addWidget(welcomeLabel(content.title, 13, 600, this, false));
    if (!content.badge.isEmpty() && !m_granted) {
        QLabel* badge = welcomeLabel(content.badge, 9, 600, this, false);
        badge->setObjectName(QStringLiteral("welcomeBadge"));
        QColor fill = WelcomeLook::gold();
        fill.setAlphaF(0.14f);
        // A style sheet takes its colours as text. HexArgb keeps the fill's alpha, which the plain
        // name() leaves out.
        badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 7px; padding: 2px 6px; }")
                                 .arg(WelcomeLook::gold().name(), fill.name(QColor::HexArgb)));
        titleRow->addWidget(badge);
    }
    titleRow->addStretch(1);
    text->addLayout(titleRow);
    QLabel* reason = welcomeLabel(content.reason, 11.5, 400, this);
    makeSecondary(reason);
    text->addWidget(reason);
    row->addLayout(text, 1);

    if (m_granted) {
        // A granted card has no place for the button, and as its owner the card deletes it; null
        // is fine here. The caller's pointer is invalid after construction.
        delete content.action;
        auto* allowed = new QLabel(this);
        allowed->setObjectName(QStringLiteral("welcomeAllowed"));
        allowed->setText(tr("Allowed"));
        WelcomeLook::setFont(allowed, 12, 500);
        QPalette palette = allowed->palette();
        palette.setColor(QPalette::WindowText, WelcomeLook::success(dark));
        allowed->setPalette(palette);
        row->addWidget(allowed, 0, Qt::AlignTop);
    } else if (content.action) {
        // Reparenting hands the button's lifetime to the card, which destroys it along with its
        // other children.
        content.action->setParent(this);
        row->addWidget(content.action, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    if (!m_granted && !content.hint.isEmpty()) {
        auto* hint = new QHBoxLayout;
        // Indents the hint by the tile's 36 plus the row's spacing of 14, so it lines up with the
        // title and reason above. A change to either number has to be repeated here.
        hint->setContentsMargins(50, 0, 0, 0);
        QLabel* line = welcomeLabel(content.hint, 11, 400, this);
        line->setObjectName(QStringLiteral("welcomeHint"));
        makeSecondary(line);
        hint->addWidget(line);
        column->addLayout(hint);
    }
    setAccessibleName(content.title);
}

void WelcomePermissionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SettingsPalette colors = SettingsPalette::of(this);
    // A granted card swaps the usual border for a faint success colour. Light or dark is judged
    // again at each paint, unlike the tile and label colours, which were set in the constructor.
    QColor border = colors.cardBorder;
    if (m_granted) {
        border = WelcomeLook::success(WelcomeLook::isDark(this));
        border.setAlphaF(0.35f);
    }
    fillRounded(painter, rect(), 14, colors.card, border, 0.75);
}

} // namespace morvick
