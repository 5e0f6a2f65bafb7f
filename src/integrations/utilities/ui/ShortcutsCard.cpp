/*
 * Shows the user's shortcuts in a card where they can be searched, run, stopped and pinned. A
 * change signalled by the service or a new query leads to rebuild(), which chooses between an
 * error line, a loading line, an empty caption and the list of rows. While a list stays up,
 * showRows() remakes just the rows whose look changed and hands the ordered set to
 * ShortcutRowStack, which places them by hand and glides them. Clicks go to the service, and the
 * rows follow once it notifies; the card itself only remembers what it last drew, to decide what
 * is remade and what fades.
 */
#include "integrations/utilities/ui/ShortcutsCard.h"

#include "dock/model/DockStore.h"
#include "integrations/utilities/ui/ShortcutsTile.h"
#include "platform/Workspace.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QUrl>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace morvick {
namespace {

using RunKind = ShortcutsAppService::RunState::Kind;

// Letters without their accents and case, for a search that finds "Maíl" by "mail".
QString searchFold(const QString& text)
{
    // Form D splits "í" into "i" and a combining accent, and dropping the non-spacing marks leaves
    // the bare letter, so "Maíl" ends as "mail". Both sides of a comparison have to be folded.
    QString folded;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

// HexArgb writes #AARRGGBB, so a translucent colour keeps its alpha when it goes into a style
// sheet.
QString shortcutsColour(const QColor& c) { return c.name(QColor::HexArgb); }

const QColor shortcutSucceeded(52, 199, 89);
const QColor shortcutFailed(255, 149, 0);

// Fades a widget in from transparent (or out, after which it hides), easing
// out; shown, it draws plainly again after.
void shortcutsFade(QWidget* widget, int ms, bool in)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(in ? 0 : 1);
    // The widget owns its effect, and setting another deletes the one before, so a new fade
    // displaces an unfinished one's effect.
    widget->setGraphicsEffect(effect);
    // The animation is a child of the widget, so it dies with it; retire() also relies on this
    // when it looks for the animation among the row's direct children.
    auto* fade = new QPropertyAnimation(effect, "opacity", widget);
    fade->setDuration(ms);
    fade->setStartValue(in ? 0.0 : 1.0);
    fade->setEndValue(in ? 1.0 : 0.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Taking the effect off ends the drawing through an offscreen picture. A fade out must also
    // hide the widget, which would otherwise reappear at full strength once the effect is gone.
    QObject::connect(fade, &QPropertyAnimation::finished, widget, [widget, in] {
        widget->setGraphicsEffect(nullptr);
        widget->setVisible(in);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
void shortcutsFadeIn(QWidget* widget, int ms) { shortcutsFade(widget, ms, true); }

// A one-line name that gives up its middle when it does not fit, so both the
// start and the end of a long name stay readable.
class ShortcutNameLabel final : public QLabel {
public:
    ShortcutNameLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        // With an ignored horizontal hint a long name cannot widen the card; the label takes
        // whatever width is left and the painting shortens the text to fit.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is shortened at each paint for the width of that moment, so a resize needs no
        // handling of its own. text() keeps the full name.
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
    }
};

// The run's glyph as a small picture, as the tile draws it.
QPixmap shortcutGlyphPixmap(const std::optional<ShortcutsAppService::RunState>& state, const DockCardEnvironment& environment,
                            double scale)
{
    constexpr int side = 10;
    // The picture has side times scale device pixels but still measures 10 by 10 in painter units
    // once its ratio is set: at scale 2 it holds 20 by 20 pixels. The ratio must be set before the
    // painter is opened, or the glyph would fill just a corner.
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawShortcutStatusGlyph(painter, QRectF(0, 0, side, side), state, environment.dark, environment.accent, scale);
    return pixmap;
}

} // namespace

// The card's rows, placed by hand so that a row changing place (a pin moves
// it up, an unpin back down) glides there with the dock's spring from where
// it stands, while a new row fades in at its place and a gone one fades out
// where it was. Rows are kept by shortcut id.
class ShortcutRowStack final : public QWidget {
public:
    explicit ShortcutRowStack(QWidget* parent)
        : QWidget(parent)
    {
        // The duration is rounded up to whole milliseconds and the end value is the same span in
        // seconds, so the clock's value is the elapsed time that step() feeds to the spring.
        const int settle = int(std::ceil(DockTileAnimations::dockSpringSettlingDuration() * 1000));
        m_clock.setStartValue(0.0);
        m_clock.setEndValue(settle / 1000.0);
        m_clock.setDuration(settle);
        connect(&m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) { step(t.toDouble()); });
        connect(&m_clock, &QVariantAnimation::finished, this, [this] { step(m_clock.endValue().toDouble()); });
    }

    // Null for an unknown id, and also when the row's widget has been deleted elsewhere, since the
    // table holds a guarded pointer.
    QWidget* row(const QString& id) const { return m_placed.value(id).widget; }
    // The top each row heads for, in order.
    double target(const QString& id) const { return m_placed.value(id).to; }
    bool gliding() const { return m_clock.state() == QAbstractAnimation::Running; }

    // Shows `rows` in this order. A row given anew for a known id takes the
    // old one's place at once; `moves` false puts every row where it belongs.
    void setRows(const QList<std::pair<QString, QWidget*>>& rows, bool moves)
    {
        // The new table is built beside the old one, which is still needed for where known rows
        // stand now and for finding the rows that are gone.
        QHash<QString, Placed> next;
        QList<QString> order;
        double top = 0;
        for (const auto& [id, widget] : rows) {
            const auto known = m_placed.constFind(id);
            Placed placed = known == m_placed.constEnd() ? Placed{} : *known;
            const bool fresh = known == m_placed.constEnd();
            if (!fresh && placed.widget && placed.widget != widget)
                retire(placed.widget, false);
            placed.widget = widget;
            if (widget->parentWidget() != this)
                widget->setParent(this);
            placed.height = std::max(widget->minimumHeight(), widget->sizeHint().height());
            // A known row starts from where it is drawn now, not from its last target, so a change
            // in the middle of a glide does not make it jump. With three rows of 36 the tops are
            // 0, 37 and 74; pinning the last sends it from 74 to 0 and the others from 0 to 37 and
            // from 37 to 74.
            placed.from = fresh ? top : placed.top;
            placed.to = top;
            if (fresh)
                placed.top = top;
            widget->setGeometry(0, int(std::lround(placed.top)), width(), placed.height);
            widget->show();
            if (fresh && moves && m_shown)
                shortcutsFadeIn(widget, ShortcutsCard::rowFadeMs);
            next.insert(id, placed);
            order << id;
            top += placed.height + 1; // the divider
        }
        // Rows whose id is no longer given leave here. They drop out of the table, so step() no
        // longer moves them and they fade where they stood.
        for (auto gone = m_placed.cbegin(); gone != m_placed.cend(); ++gone)
            if (!next.contains(gone.key()) && gone->widget)
                retire(gone->widget, moves);
        m_placed = std::move(next);
        m_order = std::move(order);
        // The loop also counts a divider after the last row, which is taken off again: three rows
        // of 36 end at 111 and give 110. An empty list would give -1, hence the lower bound of 0.
        m_height = std::max(0, int(std::lround(top)) - 1);
        m_shown = true;
        updateGeometry();
        // A glide under way is given up first; its present positions are already the new starting
        // points. New rows have equal start and target, so the clock runs only if a known row
        // really changes place.
        m_clock.stop();
        if (moves && std::any_of(m_placed.cbegin(), m_placed.cend(), [](const Placed& p) { return p.from != p.to; })) {
            step(0);
            m_clock.start();
        } else {
            // The end value takes the settled branch of step(), which puts the rows exactly on
            // their targets without the spring.
            step(m_clock.endValue().toDouble());
        }
    }

    QSize sizeHint() const override
    {
        int wide = 0;
        for (const Placed& placed : m_placed)
            if (placed.widget)
                wide = std::max(wide, placed.widget->sizeHint().width());
        return {wide, m_height};
    }
    // The width may shrink to nothing because names shorten themselves, but the height is asked
    // for in full so that a layout does not squeeze the hand-placed rows.
    QSize minimumSizeHint() const override { return {0, m_height}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // This goes through the children rather than the table so that rows still fading out
        // follow the width too. Only the width changes here; the vertical place belongs to step().
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->resize(width(), child->height());
    }
    void paintEvent(QPaintEvent*) override
    {
        // The line above each row but the first, riding with it.
        QPainter painter(this);
        const QColor line = DockCardEnvironment::of(this).wash(0.12);
        const int inset = DockCardRowDivider::leadingInset;
        // The line lies in the one pixel setRows() leaves above a row: a second row with its top
        // at 37 has its line at 36. It uses the current top, so it moves during a glide.
        for (qsizetype i = 1; i < m_order.size(); ++i) {
            const Placed placed = m_placed.value(m_order[i]);
            painter.fillRect(QRectF(inset, placed.top - 1, std::max(width() - inset, 0), 1), line);
        }
    }

private:
    // from and to are the ends of the current glide and top is where the row stands now, all in
    // the stack's own coordinates. top stays fractional and is rounded only when the widget is
    // moved.
    struct Placed {
        QPointer<QWidget> widget;
        double from = 0;
        double to = 0;
        double top = 0;
        int height = 0;
    };

    void step(double elapsed)
    {
        // reach is the share of the way covered: from 74 to 0, a reach of 0.5 gives 37. It is not
        // clamped, so the last step sets the target itself rather than trusting the spring to end
        // on it.
        const double reach = DockTileAnimations::dockSpring(elapsed);
        const bool settled = elapsed >= m_clock.endValue().toDouble();
        for (Placed& placed : m_placed) {
            placed.top = settled ? placed.to : placed.from + (placed.to - placed.from) * reach;
            if (placed.widget)
                placed.widget->move(0, int(std::lround(placed.top)));
        }
        // The dividers are painted by the stack and not by the rows, so moving the rows alone
        // would leave the lines behind.
        update();
    }

    // A row no longer shown: at once out of the tree (it may be the one
    // whose button is being clicked, so it is deleted later), or fading
    // out where it stands first.
    void retire(QWidget* widget, bool fade)
    {
        // The new name keeps a leaving row out of lookups for "shortcutRow" while it still exists.
        widget->setObjectName(QStringLiteral("leavingRow"));
        if (!fade) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
            return;
        }
        // A fading row must not take clicks for a shortcut that is no longer listed, and it is
        // raised so that rows gliding into its place do not cover it.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->raise();
        shortcutsFade(widget, ShortcutsCard::rowFadeMs, false);
        auto* out = widget->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        if (out)
            QObject::connect(out, &QPropertyAnimation::finished, widget, &QObject::deleteLater);
        else
            widget->deleteLater();
    }

    QHash<QString, Placed> m_placed;
    // The hash has no order of its own, so the ids are also kept from top to bottom for drawing
    // the dividers.
    QList<QString> m_order;
    int m_height = 0;
    bool m_shown = false; // rows of the first showing do not fade in
    QVariantAnimation m_clock;
};

// Pins missing from the listing go in front of it, then the query filters, then pinned entries
// move ahead with the order within both groups kept. With A, B, C listed and C and an unlisted X
// pinned, the result is X, C, A, B. On a load error or an empty listing the missing pins are left
// out, so pins alone do not hide the error or loading line.
QList<AppShortcut> ShortcutsCard::visibleShortcuts(const ShortcutsAppService& service, const QString& query)
{
    QList<AppShortcut> list;
    const QList<AppShortcut>& listed = service.shortcuts();
    if (!service.loadError() && !listed.isEmpty())
        for (const AppShortcut& pin : service.pinned())
            if (std::none_of(listed.cbegin(), listed.cend(), [&pin](const AppShortcut& s) { return s.id == pin.id; }))
                list.append(pin);
    list += listed;
    // Only spaces and tabs at the two ends are removed; a query of nothing else filters nothing,
    // and blanks between words still count.
    static const QRegularExpression blanks(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    const QString trimmed = QString(query).remove(blanks);
    if (!trimmed.isEmpty()) {
        const QString needle = searchFold(trimmed);
        list.removeIf([&needle](const AppShortcut& s) { return !searchFold(s.name).contains(needle); });
    }
    QList<AppShortcut> pinnedFirst, rest;
    for (const AppShortcut& s : std::as_const(list))
        (service.isPinned(s.id) ? pinnedFirst : rest).append(s);
    return pinnedFirst + rest;
}

// The shortcut is addressed by name and not by id, so two shortcuts of the same name give the same
// address.
QUrl ShortcutsCard::editAddress(const QString& name)
{
    QUrl address(QStringLiteral("shortcuts://open-shortcut"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), name);
    address.setQuery(query);
    return address;
}

// The header, search field and footer are built once here, while m_contentLayout stays an empty
// slot that rebuild() fills. rebuild() uses m_refresh, m_search and that slot, so all three must
// exist before it is first called.
ShortcutsCard::ShortcutsCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_service(store.shortcutsApp())
{
    setObjectName(QStringLiteral("shortcutsCard"));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    auto* title = new QLabel(tr("Your shortcuts"), this);
    QFont headline = title->font();
    headline.setPointSizeF(13 * 0.75);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    heading->addWidget(title);
    auto* caption = new QLabel(tr("Click one to run it. Pin up to two to the Dock widget."), this);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(shortcutsColour(environment.secondary())));
    heading->addWidget(caption);
    header->addLayout(heading, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setFixedSize(28, 28);
    m_refresh->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("arrow.clockwise"), 13, environment.primary(), this)));
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setAccessibleName(tr("Refresh"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_service.refresh(true); });
    header->addWidget(m_refresh, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_search = new DockCardSearchField(tr("Search Shortcuts"), this);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &ShortcutsCard::setQuery);
    layout->addWidget(m_search);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_contentLayout);
    layout->addWidget(new DockCardRowDivider(this));

    auto* footer = new QHBoxLayout;
    QFont small = font();
    small.setPointSizeF(11 * 0.75);
    small.setWeight(QFont::Medium);
    auto* open = new QToolButton(this);
    open->setText(tr("Open Shortcuts"));
    open->setAutoRaise(true);
    open->setFont(small);
    // The members are still read after dismiss(), so dismissing must not destroy the card on the
    // spot. The same holds in openAddress().
    connect(open, &QToolButton::clicked, this, [this] {
        DockCardWindow::dismiss(this);
        m_store.launchApplication(m_application);
    });
    footer->addWidget(open);
    footer->addStretch(1);
    auto* create = new QToolButton(this);
    create->setText(tr("New Shortcut"));
    create->setAutoRaise(true);
    create->setFont(small);
    connect(create, &QToolButton::clicked, this,
            [this] { openAddress(QUrl(QStringLiteral("shortcuts://create-shortcut"))); });
    footer->addWidget(create);
    layout->addLayout(footer);

    connect(&m_service, &Observable::changed, this, &ShortcutsCard::rebuild);
    // What the service already has is shown at once. The refresh below is queued, so it runs after
    // the constructor has returned, and is dropped if the card is deleted first.
    rebuild();
    // Each showing asks for the list; the service decides whether one is due.
    QMetaObject::invokeMethod(this, [this] { m_service.refresh(false); }, Qt::QueuedConnection);
}

// The change may start in the field or in a caller. m_query is stored before the field is written,
// so the textChanged that setText() raises comes back with an equal query and stops at the first
// test, leaving a single rebuild.
void ShortcutsCard::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (m_search->text() != query)
        m_search->setText(query);
    rebuild();
}

void ShortcutsCard::openAddress(const QUrl& address)
{
    // An address that cannot be opened leaves the card up, since this test comes before the card
    // is dismissed.
    if (!address.isValid())
        return;
    DockCardWindow::dismiss(this);
    if (m_store.willActivateExternalItem)
        m_store.willActivateExternalItem();
    m_store.applicationEvents().openURLs({address}, QString(), OpenConfiguration{}, &m_store, [](const auto&) {});
}

// Inside a card window with an anchor the anchor decides; without either, the stored preference
// does.
bool ShortcutsCard::motionAllowed() const
{
    const DockCardWindow* window = DockCardWindow::of(this);
    if (window && window->anchor())
        return window->anchor()->animationsAllowed();
    return m_store.preferences().animationsEnabled;
}

void ShortcutsCard::rebuild()
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    m_refresh->setEnabled(!m_service.isLoading());
    // The whole listing is counted, not the matches, so the field does not vanish under the user
    // while a query narrows the list.
    m_search->setVisible(m_service.shortcuts().size() >= searchThreshold);
    // Rows are shown when something is left after the query. An error or a load under way takes
    // their place only when nothing is listed, so a refresh over an existing list leaves it
    // standing.
    const QList<AppShortcut> visible = visibleShortcuts(m_service, m_query);
    const bool listing = !visible.isEmpty() && !(m_service.shortcuts().isEmpty() && m_service.loadError())
        && !(m_service.shortcuts().isEmpty() && m_service.isLoading());
    // A list already shown changes row by row.
    if (listing && m_rows) {
        showRows(visible);
        return;
    }
    // The change may come from a click on a button inside this content, so it is deleted later
    // rather than now; hiding it keeps old and new from showing together.
    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // The stack lived inside the content just dropped. A pointer left here would send the next
    // rebuild down the row-by-row path into a widget about to be deleted.
    m_rows = nullptr;
    m_shownLooks.clear();
    const auto captionLabel = [&](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(72);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(shortcutsColour(environment.secondary())));
        return label;
    };
    // A caption with a small item before it, centred or along the leading edge.
    const auto captionRow = [&](QWidget* lead, QLabel* label, bool centred) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(centred ? 8 : 4);
        // captionLabel() prepares a caption that stands alone, so its parent, height and alignment
        // are set again for use in a row.
        label->setParent(box);
        label->setMinimumHeight(0);
        label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        if (centred) {
            row->addStretch(1);
            box->setMinimumHeight(72);
        }
        // Along the leading edge the item is aligned to the top, which keeps it beside the first
        // line when a long message wraps.
        row->addWidget(lead, 0, centred ? Qt::AlignVCenter : Qt::AlignTop);
        row->addWidget(label, centred ? 0 : 1);
        if (centred)
            row->addStretch(1);
        return box;
    };
    // The error is tested before loading, so it is what shows when both apply and nothing is
    // listed.
    if (m_service.shortcuts().isEmpty() && m_service.loadError()) {
        auto* symbol = new QLabel(this);
        symbol->setObjectName(QStringLiteral("errorSymbol"));
        symbol->setPixmap(dockCardSymbolPixmap(QStringLiteral("exclamationmark.circle"), 10, environment.secondary(), this));
        m_content = captionRow(symbol, captionLabel(*m_service.loadError()), false);
    } else if (m_service.shortcuts().isEmpty() && m_service.isLoading()) {
        auto* spinner = new QProgressBar(this);
        spinner->setObjectName(QStringLiteral("loading"));
        spinner->setRange(0, 0); // indeterminate
        spinner->setTextVisible(false);
        spinner->setFixedSize(40, 6);
        m_content = captionRow(spinner, captionLabel(tr("Loading shortcuts…")), true);
    } else if (listing) {
        auto* group = new DockCardGroup;
        m_rows = new ShortcutRowStack(group);
        group->addRow(m_rows);
        m_content = new ContentSizedScrollView(300, group, this);
        showRows(visible);
    } else {
        m_content = captionLabel(m_query.isEmpty() ? tr("No shortcuts yet. Create one in Shortcuts.")
                                                   : tr("No shortcuts match."));
    }
    m_content->setObjectName(QStringLiteral("shortcutsContent"));
    m_contentLayout->addWidget(m_content);
    // Set only after the first content is in place: showRows() and makeRow() read it to leave out
    // motion and fades while the card is first filled.
    m_built = true;
}

// The text stands for what a row draws of its name and run, and a difference means the row is made
// again. The zero characters keep the parts apart: without them "Mail1" with no run would equal
// "Mail" with kind 1 and no message. Pins are left out because refreshPin() updates them in place.
QString ShortcutsCard::rowLook(const AppShortcut& shortcut) const
{
    const auto found = m_service.runs().constFind(shortcut.id);
    if (found == m_service.runs().constEnd())
        return shortcut.name;
    return shortcut.name + QChar(0) + QString::number(int(found->kind)) + QChar(0) + found->message;
}

void ShortcutsCard::showRows(const QList<AppShortcut>& visible)
{
    QList<std::pair<QString, QWidget*>> rows;
    QHash<QString, QString> looks;
    for (const AppShortcut& shortcut : visible) {
        const QString look = rowLook(shortcut);
        // The lookup below also asks contains(), because value() gives an empty string for a
        // missing entry just as for an empty look.
        QWidget* row = m_rows->row(shortcut.id);
        // Only a row whose run or name changed is made again; a kept row
        // only has its pin brought up to date.
        if (row && m_shownLooks.value(shortcut.id) == look && m_shownLooks.contains(shortcut.id))
            refreshPin(row->findChild<QToolButton*>(QStringLiteral("pin")), shortcut);
        else
            row = makeRow(shortcut, m_rows);
        rows.append({shortcut.id, row});
        looks.insert(shortcut.id, look);
    }
    // Gone rows forget their run, so one coming back starts afresh.
    for (auto shown = m_shownLooks.cbegin(); shown != m_shownLooks.cend(); ++shown)
        if (!looks.contains(shown.key())) {
            m_shownStates.remove(shown.key());
            m_shownStatus.remove(shown.key());
        }
    // The looks are replaced only after the loops above have compared against the old ones.
    m_shownLooks = std::move(looks);
    m_rows->setRows(rows, m_built && motionAllowed());
}

void ShortcutsCard::refreshPin(QToolButton* pin, const AppShortcut& shortcut)
{
    if (!pin)
        return;
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const bool pinned = m_service.isPinned(shortcut.id);
    // Only an unpinned shortcut can be blocked by the limit; a pinned one keeps its button
    // enabled, or there would be no way to free a place.
    const bool pinFull = !pinned && m_service.pinned().size() >= ShortcutsAppService::maximumPinned;
    pin->setIcon(QIcon(dockCardSymbolPixmap(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"), 11,
                                            pinned ? environment.accent : environment.secondary(), this)));
    pin->setEnabled(!pinFull);
    const QString pinTitle = pinned ? tr("Remove from the Dock widget") : tr("Pin to the Dock widget");
    pin->setToolTip(pinFull ? tr("Two shortcuts are pinned. Unpin one first.") : pinTitle);
    // This name is also the label of the pin entry in the row's context menu, so changing it
    // changes the menu.
    pin->setAccessibleName(pinTitle);
}

// Builds a row for the run state of this moment; apart from its pin it is not updated but
// replaced. It reads what was last drawn from m_shownStatus and m_shownStates to choose the fades
// and then overwrites both, so it should be called once for a change.
QWidget* ShortcutsCard::makeRow(const AppShortcut& shortcut, QWidget* parent)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    const auto found = m_service.runs().constFind(shortcut.id);
    // The state is copied, so nothing below depends on an entry in the service's table.
    const std::optional<ShortcutsAppService::RunState> state
        = found == m_service.runs().constEnd() ? std::nullopt : std::optional(*found);
    const bool running = state && state->kind == RunKind::running;

    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shortcutRow"));
    row->setProperty("shortcutId", shortcut.id);
    row->setMinimumHeight(36);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 4, 6, 4);
    layout->setSpacing(6);

    // The run button holds the glyph, the name and, while there is one, the
    // run's status: grey while it runs, green when done, orange on failure.
    auto* run = new QToolButton(row);
    run->setObjectName(QStringLiteral("run"));
    run->setAutoRaise(true);
    run->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* inside = new QHBoxLayout(run);
    inside->setContentsMargins(4, 3, 4, 3);
    inside->setSpacing(6);
    auto* glyph = new QLabel(run);
    glyph->setObjectName(QStringLiteral("glyph"));
    glyph->setFixedWidth(16);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(shortcutGlyphPixmap(state, environment, devicePixelRatioF()));
    inside->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ShortcutNameLabel(shortcut.name, run);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPointSizeF(12 * 0.75);
    name->setFont(nameFont);
    texts->addWidget(name);
    // The status line of the run that ended stays a moment, fading out.
    const std::optional<std::pair<QString, QColor>> ended = !state && m_built && motionAllowed()
        ? std::optional(m_shownStatus.value(shortcut.id))
        : std::nullopt;
    // The remembered line has been read above and is stored again only while there is a state, so
    // the line of an ended run appears in one build of the row and not in later ones.
    m_shownStatus.remove(shortcut.id);
    if (state || (ended && !ended->first.isEmpty())) {
        const QString text = !state ? ended->first
            : state->kind == RunKind::failed ? state->message
                                             : shortcutStatusText(state);
        auto* status = new QLabel(text, run);
        status->setObjectName(QStringLiteral("status"));
        // Names and failure messages are shown as written; anything in them that looks like markup
        // is not interpreted.
        status->setTextFormat(Qt::PlainText);
        status->setWordWrap(true);
        QFont statusFont = status->font();
        statusFont.setPointSizeF(10 * 0.75);
        status->setFont(statusFont);
        const QColor colour = !state                            ? ended->second
            : state->kind == RunKind::succeeded ? shortcutSucceeded
            : state->kind == RunKind::failed    ? shortcutFailed
                                                : environment.secondary();
        status->setStyleSheet(QStringLiteral("color: %1;").arg(shortcutsColour(colour)));
        // At most two lines.
        status->setMaximumHeight(2 * status->fontMetrics().lineSpacing());
        texts->addWidget(status);
        // A live line is remembered so that the build after the run ends can still show it, in the
        // same colour, on its way out.
        if (state)
            m_shownStatus.insert(shortcut.id, {text, colour});
        else
            shortcutsFade(status, stateFadeMs, false);
    }
    inside->addLayout(texts, 1);
    // The labels cover the button, so they let the mouse through and the button gets the hovering
    // and clicks itself.
    for (QLabel* label : run->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A new run state shows its glyph and status line fading in.
    const int kind = state ? int(state->kind) : -1;
    // -1 stands both for no run and for a row not seen before, so a new row without a run does not
    // fade. A row remade only because its name changed keeps the same kind and does not fade
    // either.
    if (m_built && m_shownStates.value(shortcut.id, -1) != kind && motionAllowed()) {
        shortcutsFadeIn(glyph, stateFadeMs);
        QLabel* status = run->findChild<QLabel*>(QStringLiteral("status"));
        if (state && status)
            shortcutsFadeIn(status, stateFadeMs);
    }
    m_shownStates.insert(shortcut.id, kind);
    // A tool button's size hint counts its own text and icon but not a layout placed in it, so the
    // height is taken from the layout, after the status line has been added.
    run->setMinimumHeight(inside->sizeHint().height());
    run->setEnabled(!running);
    run->setToolTip(shortcutRunHelp(shortcut.name, state));
    run->setAccessibleName(shortcut.name);
    run->setAccessibleDescription(tr("Runs the shortcut"));
    // The click handlers hold a guarded pointer to the service and their own copy of the shortcut,
    // so they do not depend on the list the row was made from.
    QPointer<ShortcutsAppService> service(&m_service);
    connect(run, &QToolButton::clicked, this, [service, shortcut] {
        if (service)
            service->run(shortcut);
    });
    layout->addWidget(run, 1);

    // The stop button exists only in a row made while running; the run kind is part of rowLook(),
    // so the end of the run brings a new row without it.
    if (running) {
        auto* stop = new QToolButton(row);
        stop->setObjectName(QStringLiteral("stop"));
        stop->setAutoRaise(true);
        stop->setFixedSize(26, 26);
        stop->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("stop.fill"), 10, environment.secondary(), this)));
        stop->setToolTip(tr("Stop"));
        stop->setAccessibleName(tr("Stop"));
        connect(stop, &QToolButton::clicked, this, [service, shortcut] {
            if (service)
                service->stop(shortcut);
        });
        layout->addWidget(stop);
    }

    auto* pin = new QToolButton(row);
    pin->setObjectName(QStringLiteral("pin"));
    pin->setAutoRaise(true);
    pin->setFixedSize(26, 26);
    refreshPin(pin, shortcut);
    connect(pin, &QToolButton::clicked, this, [service, shortcut] {
        if (service)
            service->togglePin(shortcut);
    });
    layout->addWidget(pin);

    // The menu reads the pins when it opens: a kept row outlives pin changes.
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<ShortcutsCard> self(this);
    // running is fixed when the row is made, which holds because a change of run makes a new row.
    // The pin entry instead takes its label and enabled state from the pin button, which
    // refreshPin() keeps current in a kept row.
    connect(row, &QWidget::customContextMenuRequested, this, [self, row, pin, shortcut, running](QPoint at) {
        if (!self)
            return;
        QMenu menu(row);
        QAction* runAction = menu.addAction(tr("Run Shortcut"), self, [self, shortcut] { self->m_service.run(shortcut); });
        runAction->setEnabled(!running);
        menu.addAction(tr("Edit in Shortcuts"), self, [self, shortcut] { self->openAddress(editAddress(shortcut.name)); });
        menu.addSeparator();
        QAction* pinAction
            = menu.addAction(pin->accessibleName(), self, [self, shortcut] { self->m_service.togglePin(shortcut); });
        pinAction->setEnabled(pin->isEnabled());
        menu.exec(row->mapToGlobal(at));
    });
    return row;
}

} // namespace morvick
