/*
 * Builds a card whose header stays while the part under it is swapped with the widget kind. Each
 * change of the store runs rebuild(), which refreshes the menu and, when the kind differs, drops
 * the old content and asks makeContent() for a new one. A menu choice is written to the store, and
 * the content changes when the store reports back. Kinds without a card of their own get a live
 * tile, or a still preview painted from a face copied when it was built.
 */
#include "widgets/framework/ui/DockApplicationCard.h"

#include "integrations/meetings/ui/MeetingCard.h"
#include "integrations/calculator/ui/CalculatorCard.h"
#include "integrations/calendar/ui/CalendarCards.h"
#include "integrations/browser/ui/BrowserCard.h"
#include "integrations/claude_code/ui/ClaudeCodeCard.h"
#include "integrations/jw_library/ui/JWLibraryCard.h"
#include "integrations/mail/ui/EmailCard.h"
#include "integrations/media/ui/MusicPlayerCard.h"
#include "integrations/utilities/ui/DraftApplicationCard.h"
#include "integrations/utilities/ui/LiveTileCardView.h"
#include "integrations/utilities/ui/ShortcutsCard.h"
#include "integrations/utilities/ui/TimerCard.h"
#include "integrations/chatgpt/ui/ChatGPTViews.h"
#include "integrations/claude_code/ui/ClaudeCodeCard.h"
#include "integrations/developer/ui/EditorProjectsViews.h"
#include "integrations/developer/ui/TerminalTile.h"
#include "integrations/developer/ui/XcodeViews.h"

#include "dock/model/DockStore.h"
#include "integrations/files/ui/FinderFolderEditor.h"
#include "system/connectivity/ui/SystemSettingsControlPanel.h"
#include "widgets/framework/DockApplicationCardModel.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/DockWidgetFrame.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {

// --- Preview ---

DockWidgetPreview::DockWidgetPreview(const DockWidgetView::Face& face, double width, QWidget* parent)
    : QWidget(parent)
    , m_face(face)
    , m_width(width)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Rounded up, so a fractional icon size does not cut off the tile's last row. sizeHint()
    // reports this fixed height back.
    setFixedHeight(int(std::ceil(face.iconSize + DockWidgetFrame::edgePadding)));
}

QSize DockWidgetPreview::sizeHint() const
{
    return { int(std::ceil(m_width)), height() };
}

void DockWidgetPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Looked up at paint time because the preview can be built before it is in a card window, and
    // the look can change while the card is open. Only the copy of the face is changed.
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    DockWidgetView::Face face = m_face;
    face.style = environment.style;
    face.dark = environment.dark;
    face.accent = environment.accent;
    face.displayScale = devicePixelRatioF();
    // The widget expands sideways and can be wider than the tile, so the tile is centred in it.
    QRectF tile(0, 0, m_width, height());
    tile.moveCenter(QRectF(rect()).center());
    DockWidgetView::paint(painter, tile, face);
}

// --- Card ---

DockApplicationCard::DockApplicationCard(
    const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_interaction(interaction)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignTop);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_open = new QToolButton(this);
    m_open->setObjectName(QStringLiteral("openApplication"));
    m_open->setAutoRaise(true);
    m_open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_open->setIcon(QIcon(QPixmap::fromImage(application.icon)));
    m_open->setIconSize(QSize(32, 32));
    // Outside text, never a mnemonic.
    m_open->setText(QString(application.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    QFont headline = m_open->font();
    headline.setWeight(QFont::DemiBold);
    headline.setPointSizeF(13 * 0.75);
    m_open->setFont(headline);
    const QString openText = tr("Open App");
    m_open->setToolTip(openText);
    m_open->setAccessibleName(openText);
    m_open->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    header->addWidget(m_open);
    auto* arrow = new QLabel(this);
    const qreal dpr = devicePixelRatioF();
    // Drawn in device pixels and then marked with the ratio: at 1.5 the symbol is asked for at 15
    // pixels and still takes 10 units of layout. While DockCardAnchor::setPresented() builds the
    // card it has no window yet, so the colour comes from the look published for that call.
    QImage symbol = dockCardSymbol(QStringLiteral("arrow.up.right"), int(std::lround(10 * dpr)),
        DockCardEnvironment::of(this).secondary());
    symbol.setDevicePixelRatio(dpr);
    arrow->setPixmap(QPixmap::fromImage(symbol));
    header->addWidget(arrow);
    header->addStretch(1);
    m_widgetType = new QToolButton(this);
    m_widgetType->setObjectName(QStringLiteral("widgetType"));
    m_widgetType->setText(tr("Widget Type"));
    m_widgetType->setPopupMode(QToolButton::InstantPopup);
    m_widgetType->setAutoRaise(true);
    QFont caption = m_widgetType->font();
    caption.setPointSizeF(11 * 0.75);
    m_widgetType->setFont(caption);
    header->addWidget(m_widgetType);
    m_layout->addLayout(header);
    connect(m_open, &QToolButton::clicked, this, &DockApplicationCard::openApplication);

    // The card follows the store: a new kind swaps the content.
    QPointer<DockApplicationCard> self(this);
    connect(&m_store, &Observable::changed, this, [self] {
        if (self)
            self->rebuild();
    });
    rebuild();
}

void DockApplicationCard::openApplication()
{
    // The card is gone before the launch starts, even when the store ignores it.
    DockCardWindow::dismiss(this);
    // dismiss() leaves deletion of the content to the event loop, so this card's members can still
    // be read here.
    m_store.launchApplication(m_application);
}

void DockApplicationCard::chooseWidget(std::optional<DockWidgetKind> kind)
{
    // The choice is stored before the card can go. A widget keeps the card open for its new
    // content; the plain icon (no kind) closes it.
    m_store.setWidget(m_application, kind);
    if (!kind)
        DockCardWindow::dismiss(this);
}

void DockApplicationCard::rebuildMenu()
{
    const QList<DockWidgetKind> supported
        = supportedWidgetKinds(m_application.bundleIdentifier, m_application.name);
    m_widgetType->setVisible(!supported.isEmpty());
    QMenu* menu = m_widgetType->menu();
    // One menu is kept and refilled on each change. It belongs to the button and goes with it.
    if (!menu) {
        menu = new QMenu(m_widgetType);
        m_widgetType->setMenu(menu);
    }
    menu->clear();
    // The tick follows the stored mode for this application, with no entry read as no kind, while
    // the content follows the item configuration that rebuild() reads.
    const std::optional<DockWidgetKind> shown = m_store.widgetModes().contains(m_application.id)
        ? std::optional(m_store.widgetModes().value(m_application.id))
        : std::nullopt;
    QPointer<DockApplicationCard> self(this);
    for (const DockApplicationCardModel::MenuEntry& entry :
        DockApplicationCardModel::menuEntries(shown, supported)) {
        const QString text = entry.kind ? title(*entry.kind) : tr("Icon (Default)");
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        // Copied out of the entry, since the list being walked is gone when the action fires.
        const std::optional<DockWidgetKind> kind = entry.kind;
        connect(action, &QAction::triggered, this, [self, kind] {
            if (self)
                self->chooseWidget(kind);
        });
        if (!entry.kind)
            menu->addSeparator();
    }
}

QWidget* DockApplicationCard::makeContent()
{
    using Model = DockApplicationCardModel::Content;
    // Each branch passes this card as the parent; falling past them all means the kind has no card
    // of its own. Null tells rebuild() to leave only the header. Reading *m_kind further down
    // relies on content() answering `none` when there is no kind.
    const Model content = DockApplicationCardModel::content(m_kind);
    if (content == Model::none)
        return nullptr;
    if (content == Model::claudeCode)
        return ClaudeCodeCard::make(m_application, m_store, this);
    if (content == Model::systemSettings)
        return makeSystemSettingsCardContent(m_application, m_store, this);
    if (content == Model::calendarEvents)
        return CalendarCard::make(m_application, m_store, this);
    if (content == Model::shortcuts)
        return new ShortcutsCard(m_application, m_store, this);
    if (content == Model::timer)
        return new TimerCard(m_store, TimerCard::defaultPresets(), this);
    if (content == Model::calculator)
        return new CalculatorApplicationCard(m_application, m_store, m_interaction, this);
    if (content == Model::draft)
        return new DraftApplicationCard(m_application, m_store, m_interaction, this);
    if (content == Model::reminders)
        return new RemindersCard(m_application, m_store, m_interaction, this);
    if (content == Model::jwLibrary)
        return new JWLibraryCard(m_application, m_store, m_interaction, this);
    if (content == Model::email)
        return new EmailCard(m_application, m_store, m_interaction, this);
    if (content == Model::musicPlayer)
        return MusicPlayerCard::make(m_application, m_store, this);
    if (content == Model::browser)
        return BrowserCard::make(m_application, m_store, m_interaction, this);
    if (content == Model::terminal)
        return new TerminalActivityCard(m_application, m_store, this);
    if (content == Model::projects)
        return new EditorProjectsCard(m_application, m_store, this);
    if (content == Model::chatGPT)
        return new ChatGPTCard(m_application, m_store, m_interaction, this);
    if (content == Model::xcode)
        return new XcodeApplicationCard(m_application, m_store, this);
    if (content == Model::meeting)
        return new MeetingCard(m_application, m_store, this);
    // The kinds' own cards come with their features; until then each shows
    // the live preview of its widget tile.
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const DockItemConfiguration configuration = m_store.itemConfiguration(m_application);
    // Units fix the preview's icon size, and units and icon size together fix the width, so the
    // three are worked out in this order.
    const double units = widthUnits(*m_kind, configuration);
    DockWidgetView::Face face;
    face.kind = *m_kind;
    face.applicationName = m_application.name;
    face.bundleIdentifier = m_application.bundleIdentifier;
    face.icon = m_application.icon;
    face.iconSize = DockApplicationCardModel::previewIconSize(units);
    face.inCard = true;
    face.position = m_store.preferences().position;
    face.time = m_store.now();
    const double width = DockWidgetFrame::inCardWidth(units, face.iconSize, devicePixelRatioF());
    if (DockApplicationCardModel::showsLiveTile(*m_kind)) {
        // The card is the tile itself, live, with a state of its own.
        const DockWidgetKind kind = *m_kind;
        // One state is shared by all bodies made for this tile, so it outlasts a single body. The
        // callback's copy of the pointer keeps it alive as long as the view holds the callback.
        const std::shared_ptr<DockWidgetView::LiveState> state
            = DockWidgetLiveBodies::tileState(kind, m_store, m_interaction);
        QList<Observable*> sources{&m_store};
        if (state && state->source())
            sources.append(state->source());
        QPointer<DockStore> store(&m_store);
        const DockApplication application = m_application;
        // Both callbacks check the guarded store pointer, and give no body or an invalid time once
        // the store is gone. The application is copied, so the callback does not depend on this
        // card.
        layout->addWidget(new LiveTileCardView(
            face, width,
            [store, kind, application, state]() -> std::shared_ptr<const DockWidgetView::LiveBody> {
                return store ? DockWidgetLiveBodies::make(kind, *store, application, state) : nullptr;
            },
            sources, [store] { return store ? store->now() : QDateTime(); }, box));
        return box;
    }
    layout->addWidget(new DockWidgetPreview(face, width, box));
    if (*m_kind == DockWidgetKind::finder || *m_kind == DockWidgetKind::finderCompact) {
        layout->addWidget(new DockCardRowDivider(box));
        auto* heading = new QLabel(tr("Choose folders"), box);
        QFont font = heading->font();
        font.setPointSizeF(13 * 0.75);
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        layout->addWidget(heading);
        layout->addWidget(new FinderFolderEditor(m_store, m_application, box));
    }
    return box;
}

void DockApplicationCard::rebuild()
{
    const QList<DockWidgetKind> supported
        = supportedWidgetKinds(m_application.bundleIdentifier, m_application.name);
    const std::optional<DockWidgetKind> kind
        = DockApplicationCardModel::widgetKind(m_store.itemConfiguration(m_application), supported);
    // Ahead of the early return, because the stored choice and its tick can change while the kind
    // stays the same.
    rebuildMenu();
    // m_built tells the first run apart: a card with no kind would otherwise match the initial
    // empty m_kind and never get its margins, spacing and width.
    if (m_built && kind == m_kind)
        return;
    m_built = true;
    m_kind = kind;
    const double padding = DockApplicationCardModel::padding(kind);
    m_layout->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    m_layout->setSpacing(int(DockApplicationCardModel::spacing(kind)));
    // DockCardAnchor::measure() takes this width through the minimum and maximum size, so a new
    // kind can also change the width of the open window.
    setFixedWidth(int(DockApplicationCardModel::width(kind)));
    if (m_content) {
        m_layout->removeWidget(m_content);
        // Deferred, since the store change behind this swap may have come from a handler inside
        // the old content, which must be able to return.
        m_content->deleteLater();
        m_content = nullptr;
    }
    // Taken before makeContent(), so the service is already held when the content first reads it.
    // If there is no content, the hold ends with this method.
    std::shared_ptr<const void> hold = kind ? m_store.holdService(*kind) : nullptr;
    m_content = makeContent();
    if (!m_content)
        return;
    m_layout->addWidget(m_content);
    // The content keeps the service it reads made until it is gone itself
    // (it goes later than this card changes kind).
    if (hold)
        connect(m_content, &QObject::destroyed, m_content, [hold] {});
}

} // namespace morvick
