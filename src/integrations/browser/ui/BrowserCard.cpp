/*
 * Builds a browser's card: a search field over a scrolling list of its tabs, with header, footer
 * and error controls around them. State flows from the tab service to the widgets: on a change
 * signal shownStateChanged decides between rebuild, which makes the rows anew, and updateMarks,
 * which alters the standing ones in place. Clicks go the other way, as requests to the store's
 * services, and show once a service signals a change. rebuild ends with updateMarks and
 * updateVisibleRows; the latter also runs on scrolling and resizing, to tell the service which
 * rows are in view.
 */
#include "integrations/browser/ui/BrowserCard.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/media/ui/PlayerArtwork.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "system/workspace/ApplicationActionService.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockEditingFocus.h"

#include <QAbstractButton>
#include <QCollator>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// Containment with case and accents set aside.
QString folded(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark, which the next
    // line drops: "É" becomes E plus an acute, then E, then e. Without this form a precomposed
    // letter would keep its accent.
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain.toCaseFolded();
}

// The button has no text, so the tip also serves as its name for assistive tools. The object name
// matters beyond styling: updateMarks finds a row's buttons by it.
QToolButton* symbolButton(const QString& name, const QString& symbol, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(QIcon(dockCardSymbolPixmap(symbol, 14, DockCardEnvironment::of(parent).primary(), parent)));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

// A caption in the card's secondary colour.
void makeSecondaryCaption(QLabel* label)
{
    label->setFont(dockCardFont(10 * 0.75));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DockCardEnvironment::of(label).secondary());
    label->setPalette(palette);
}

// The header's small indicator of a first read: a turning arc while active,
// nothing (but its place) otherwise.
class BrowserLoadingIndicator final : public QWidget {
public:
    explicit BrowserLoadingIndicator(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("firstLoad"));
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setInterval(80);
        // Twelve steps of 30 degrees make one turn, so at 80 ms a step the arc goes round in 0.96
        // seconds. The modulo keeps m_step between 0 and 11.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }
    void setActive(bool active)
    {
        // updateMarks calls this on service changes that leave the state as it was, and starting a
        // running QTimer begins its interval again. Without this return, a quick run of changes
        // could hold the arc still.
        if (active == m_active)
            return;
        m_active = active;
        setProperty("active", active);
        if (active)
            m_timer.start();
        else
            m_timer.stop();
        update();
    }
    bool active() const { return m_active; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_active)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(DockCardEnvironment::of(this).secondary(), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // QPainter counts in sixteenths of a degree, anticlockwise from three o'clock, so the
        // negative start turns the arc clockwise: step 3 starts at -90 degrees, which is six
        // o'clock. The inset of 2 keeps the stroke, which reaches 1 beyond its path, inside the
        // widget.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_step * 30 * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_step = 0;
    bool m_active = false;
};

// A tab's select control: its page's icon, then its title over its host,
// each on one line; the whole rectangle takes the click.
class BrowserTabLabelButton final : public QAbstractButton {
public:
    static constexpr int iconSide = 18;
    static constexpr int iconSpacing = 10;
    static constexpr int lineSpacing = 3;

    // Copies what it shows out of the tab, so a later title reaches the card through a new row. An
    // address without a host, such as about:blank or a local file, is shown whole in the second
    // line.
    BrowserTabLabelButton(const BrowserTab& tab, QWidget* parent)
        : QAbstractButton(parent)
        , m_title(tab.title)
        , m_host(tab.url.host().isEmpty() ? tab.url.toString() : tab.url.host())
        , m_titleFont(dockCardFont(12 * 0.75, QFont::Medium))
        , m_hostFont(dockCardFont(10 * 0.75))
    {
        setObjectName(QStringLiteral("selectTab"));
        setAccessibleName(m_title);
        setAccessibleDescription(m_host);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    QString title() const { return m_title; }
    QString host() const { return m_host; }

    // The width asks for 18 + 10 + 40 = 68 whatever the title's length, so a long title cannot
    // widen the card; the expanding policy brings the spare room and painting elides what does not
    // fit. The height is that of the icon or of the two lines with their gap, whichever is larger.
    QSize sizeHint() const override
    {
        const int text = QFontMetrics(m_titleFont).height() + lineSpacing + QFontMetrics(m_hostFont).height();
        return {iconSide + iconSpacing + 40, std::max(iconSide, text)};
    }
    QSize minimumSizeHint() const override { return {iconSide + iconSpacing, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        const QFontMetricsF titleMetrics(m_titleFont), hostMetrics(m_hostFont);
        const double left = iconSide + iconSpacing;
        // Clamped because a button narrower than 28 would otherwise give the elision a negative
        // width. The 28 on the left stay unpainted for the icon label that makeRow places there.
        const double width = std::max(0.0, double(this->width()) - left);
        const double textHeight = titleMetrics.height() + lineSpacing + hostMetrics.height();
        // Centres both lines as one block: in a button 40 high, lines of 15 and 12 with the gap of
        // 3 take 30, so the title starts at 5.
        const double top = (height() - textHeight) / 2;
        painter.setFont(m_titleFont);
        painter.setPen(environment.primary());
        painter.drawText(QRectF(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, width));
        painter.setFont(m_hostFont);
        painter.setPen(environment.secondary());
        painter.drawText(QRectF(left, top + titleMetrics.height() + lineSpacing, width, hostMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, hostMetrics.elidedText(m_host, Qt::ElideRight, width));
    }

private:
    QString m_title;
    QString m_host;
    QFont m_titleFont;
    QFont m_hostFont;
};

} // namespace

// Builds and connects the widgets from top to bottom and fills them at the end. The first rebuild
// touches the search field, list, prompts, notes and indicator, so it has to come after they are
// made. The service is also kept as a guarded pointer, for the destructor's use.
BrowserCard::BrowserCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                         QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_service(&store.browsers())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* header = new QHBoxLayout;
    auto* symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("headerSymbol"));
    symbol->setPixmap(dockCardSymbolPixmap(QStringLiteral("rectangle.on.rectangle"), 13,
                                           DockCardEnvironment::of(this).primary(), this));
    auto* title = new QLabel(tr("Search Tabs"), this);
    title->setFont(dockCardFont(13 * 0.75, QFont::DemiBold));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(5);
    heading->addWidget(symbol);
    heading->addWidget(title);
    header->addLayout(heading);
    header->addStretch(1);
    m_loading = new BrowserLoadingIndicator(this);
    header->addWidget(m_loading);
    QPointer<BrowserCard> self(this);
    auto* newTab = symbolButton(QStringLiteral("newTab"), QStringLiteral("plus"), tr("New Tab"), this);
    m_reload = symbolButton(QStringLiteral("reload"), QStringLiteral("arrow.clockwise"), tr("Reload"), this);
    auto* reload = m_reload;
    header->addWidget(newTab);
    header->addWidget(reload);
    layout->addLayout(header);
    connect(newTab, &QToolButton::clicked, this, [self] {
        if (!self)
            return;
        // The store and the browser's identifier are taken before the card is dismissed, so that
        // nothing after the dismissal depends on the card still existing.
        DockStore& store = self->m_store;
        const QString browser = self->browser();
        DockCardWindow::dismiss(self);
        // The hook is optional, and calling an empty std::function would throw. It runs before the
        // request, so its listener acts before the browser is asked to do something.
        if (store.willActivateExternalItem)
            store.willActivateExternalItem();
        store.browsers().openNewTab(browser);
    });
    connect(reload, &QToolButton::clicked, this, [self] {
        if (self)
            self->m_store.browsers().refresh(self->browser());
    });

    m_search = new DockCardSearchField(tr("Search by title or address"), this);
    new DockEditingFocus(m_search->lineEdit(), interaction);
    layout->addWidget(m_search);
    // Typing changes which rows match but nothing in the service, so shownStateChanged would not
    // notice it. The list is therefore rebuilt directly.
    connect(m_search, &DockCardSearchField::textChanged, this, [self] {
        if (self)
            self->rebuild();
    });
    m_list = new QWidget(this);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    auto* scroll = new ContentSizedScrollView(280, m_list, this);
    // Kept as a plain QWidget, while the destructor and updateVisibleRows cast it back to
    // QScrollArea without a check. Whatever is stored here has to be a scroll area.
    m_scroll = scroll;
    layout->addWidget(m_scroll);
    // Rows come into view as the list scrolls and when the card is laid out.
    scroll->viewport()->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
        if (self)
            self->updateVisibleRows();
    });

    m_connectPrompt = new QLabel(tr("Connect to search open tabs across your browser windows."), this);
    m_connectPrompt->setWordWrap(true);
    makeSecondaryCaption(m_connectPrompt);
    layout->addWidget(m_connectPrompt);

    m_connect = new QPushButton(tr("Connect Browser"), this);
    m_connect->setObjectName(QStringLiteral("connectBrowser"));
    {
        const QColor accent = DockCardEnvironment::of(this).accent;
        // The text colour follows the accent's lightness to stay readable: #99ccff has (255 + 153)
        // / 2 / 255 = 0.8 and gets black, #0066cc has 0.4 and gets white. The colours are read
        // once here, when the card is made.
        m_connect->setStyleSheet(QStringLiteral("QPushButton#connectBrowser { background: %1; color: %2; border: none;"
                                                " border-radius: 6px; padding: 4px 12px; }")
                                     .arg(accent.name(), accent.lightnessF() > 0.6 ? QStringLiteral("black")
                                                                                     : QStringLiteral("white")));
    }
    layout->addWidget(m_connect, 0, Qt::AlignHCenter);
    connect(m_connect, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        BrowserTabService& browsers = self->m_store.browsers();
        // The set of wanted browsers is handed over whole, so the present one is copied and
        // extended; passing this browser alone would leave out the others. The browser is marked
        // as wanted before the connection is asked for.
        if (!browsers.wantedBrowsers().contains(self->browser())) {
            QSet<QString> wanted = browsers.wantedBrowsers();
            wanted.insert(self->browser());
            browsers.setWantedBrowsers(wanted);
        }
        browsers.connect(self->browser());
    });
    // The browser's own commands; the card stays open while they run.
    auto* footer = new QHBoxLayout;
    // The click handler outlives this helper, so it holds the action by value and a guarded
    // pointer to the card, not references to the helper's own variables.
    const auto footerButton = [this, footer](const QString& name, const QString& title,
                                             ApplicationActionService::Action action) {
        auto* button = new QPushButton(title, this);
        button->setObjectName(name);
        button->setFlat(true);
        button->setFont(dockCardFont(11 * 0.75, QFont::Medium));
        QPointer<BrowserCard> self(this);
        connect(button, &QPushButton::clicked, this, [self, action] {
            if (!self)
                return;
            if (self->m_store.willActivateExternalItem)
                self->m_store.willActivateExternalItem();
            self->m_store.appActions().perform(action, self->m_application);
        });
        footer->addWidget(button);
    };
    footerButton(QStringLiteral("reopenClosedTab"), tr("Reopen Closed Tab"),
                 ApplicationActionService::Action::reopenTab);
    footer->addStretch(1);
    footerButton(QStringLiteral("privateWindow"), tr("New Private Window"),
                 ApplicationActionService::Action::privateWindow);
    layout->addLayout(footer);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("browserError"));
    m_error->setWordWrap(true);
    // The message comes from outside the card. With Qt's automatic detection, tags in it could be
    // read as markup instead of being shown as they are.
    m_error->setTextFormat(Qt::PlainText);
    makeSecondaryCaption(m_error);
    layout->addWidget(m_error);
    // A refused script is most often a permission the user withheld.
    m_settings = new QPushButton(
        desktopWords() == DesktopWords::thisDesktop ? tr("Open Settings") : tr("Open System Settings"), this);
    m_settings->setObjectName(QStringLiteral("openAutomationSettings"));
    m_settings->setFlat(true);
    m_settings->setFont(dockCardFont(10 * 0.75));
    layout->addWidget(m_settings, 0, Qt::AlignLeft);
    m_mediaNote = new QLabel(tr("Enable JavaScript from Apple Events in your browser to control tab media."), this);
    m_mediaNote->setObjectName(QStringLiteral("mediaNote"));
    m_mediaNote->setWordWrap(true);
    makeSecondaryCaption(m_mediaNote);
    layout->addWidget(m_mediaNote);
    // The address opens the Automation list in the macOS privacy settings, where one application's
    // permission to control another is granted.
    connect(m_settings, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_store.openLink(
                QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation")));
    });
    // The link callback holds the store's address and not the card, so opening a link does not go
    // through the card's members.
    layout->addWidget(new ApplicationActionFeedback(
        m_application, m_store.appActions(), [owner = &m_store](const QUrl& url) { owner->openLink(url); }, this));
    // When an action of the browser ends, its tabs have likely changed.
    m_actionBusy = m_store.appActions().busy().contains(browser());
    connect(&m_store.appActions(), &Observable::changed, this, [self] {
        if (!self)
            return;
        const bool busy = self->m_store.appActions().busy().contains(self->browser());
        // The busy set covers other applications too, so this signal often says nothing about this
        // browser. Its last known state is kept, and only the step from busy to idle asks for the
        // tabs again.
        if (busy == self->m_actionBusy)
            return;
        self->m_actionBusy = busy;
        if (!busy)
            self->m_store.browsers().requestRefresh(self->browser());
    });

    connect(&m_store.browsers(), &Observable::changed, this, [self] {
        if (!self)
            return;
        // A true answer means the rows no longer match the service. With a false one, loading,
        // errors and running commands may still have changed, and updateMarks shows those without
        // disturbing the rows.
        if (self->shownStateChanged())
            self->rebuild();
        else
            self->updateMarks();
    });
    // Called for its side effect: it stores the state about to be drawn, so a first change signal
    // that alters nothing shown does not make the same rows twice. The answer can be dropped
    // because rebuild follows anyway.
    shownStateChanged();
    rebuild();
    // An open card reads its browser more often, and soon.
    m_store.browsers().setInspecting(true, browser());
}

// Ends the inspecting that the constructor began; the two calls belong together and name the same
// browser.
BrowserCard::~BrowserCard()
{
    // The viewport is destroyed later, by QWidget's own destructor. Taking the filter off here
    // keeps its last events from reaching a card that is already partly gone.
    static_cast<QScrollArea*>(m_scroll)->viewport()->removeEventFilter(this);
    // A card deleted late may outlive the store's services.
    if (m_service)
        m_service->setInspecting(false, browser());
}

QWidget* BrowserCard::make(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                           QWidget* parent)
{
    return new BrowserCard(application, store, interaction, parent);
}

// This identifier is the key to the service's tabs, errors and connections. An application without
// one yields an empty string rather than failing.
QString BrowserCard::browser() const
{
    return m_application.bundleIdentifier.value_or(QString());
}

// Keeps the order of the tabs, which updateVisibleRows relies on to pair row i with tab i. The
// query is folded once, the tabs' texts as they are compared: "cafe" finds the title "Café Menu",
// and "/docs" finds a tab with that path in its address whatever its title says.
QList<BrowserTab> BrowserCard::filtered(const QList<BrowserTab>& tabs, const QString& query)
{
    if (query.isEmpty())
        return tabs;
    const QString wanted = folded(query);
    QList<BrowserTab> found;
    for (const BrowserTab& tab : tabs)
        if (folded(tab.title).contains(wanted) || folded(tab.url.toString()).contains(wanted))
            found.append(tab);
    return found;
}

// Builds the select button, the media buttons where they apply, and the close button. The row
// carries its media key and tab id as properties, so updateMarks can match it to the service's
// state later. The handlers copy the tab and identifier, since the service's list may be replaced
// while the row still stands.
QWidget* BrowserCard::makeRow(const BrowserTab& tab)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    auto* select = new BrowserTabLabelButton(tab, content);
    // The icon is laid out inside the button, not beside it, so a press on the label passes up to
    // the button and selects the tab. The stretch holds the icon at the left edge, in the room the
    // button's painting leaves free.
    auto* iconSlot = new QHBoxLayout(select);
    iconSlot->setContentsMargins(0, 0, 0, 0);
    iconSlot->addWidget(makeTabIcon(tab, select), 0, Qt::AlignLeft | Qt::AlignVCenter);
    iconSlot->addStretch(1);
    layout->addWidget(select, 1);
    auto* row = new DockCardHoverRow(10, content, m_list);
    row->setObjectName(QStringLiteral("tabRow"));
    row->setProperty("mediaKey", BrowserTabService::mediaKey(browser(), tab));
    row->setProperty("tabID", tab.id());
    const QString id = browser();
    QPointer<BrowserCard> self(this);
    connect(select, &QAbstractButton::clicked, this, [self, tab, id] {
        if (!self)
            return;
        DockStore& store = self->m_store;
        DockCardWindow::dismiss(self);
        if (store.willActivateExternalItem)
            store.willActivateExternalItem();
        store.browsers().selectTab(tab, id);
    });
    // A tab gets playback and mute buttons only when its media state is known and reports media.
    // Code that looks them up, such as updateMarks, has to expect rows without them.
    const auto media = m_store.browsers().mediaStates().constFind(BrowserTabService::mediaKey(id, tab));
    if (media != m_store.browsers().mediaStates().constEnd() && media->hasMedia) {
        auto* play = symbolButton(QStringLiteral("tabPlayback"),
                                  media->playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                  media->playing ? tr("Pause Tab Media") : tr("Play Tab Media"), row);
        auto* mute = symbolButton(QStringLiteral("tabMute"),
                                  media->muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
                                  media->muted ? tr("Unmute Tab") : tr("Mute Tab"), row);
        // The states are frozen as drawn, so a click does what its icon promises: a row showing
        // pause sends pause even if the page has stopped meanwhile. A new state brings a new row,
        // as shownStateChanged compares the media states too.
        const bool playing = media->playing, muted = media->muted;
        connect(play, &QToolButton::clicked, this, [self, tab, id, playing] {
            if (self)
                self->m_store.browsers().controlMedia(tab, id, playing ? BrowserMediaAction::pause : BrowserMediaAction::play);
        });
        connect(mute, &QToolButton::clicked, this, [self, tab, id, muted] {
            if (self)
                self->m_store.browsers().controlMedia(tab, id, muted ? BrowserMediaAction::unmute : BrowserMediaAction::mute);
        });
        PlayerControl::applyPressFeedback(play);
        PlayerControl::applyPressFeedback(mute);
        layout->addWidget(play);
        layout->addWidget(mute);
    }
    auto* close = symbolButton(QStringLiteral("closeTab"), QStringLiteral("xmark"), tr("Close Tab"), row);
    // Replaces the mark of size 14 made by symbolButton with a smaller one of 11, while the fixed
    // 28 by 28 keeps the area to hit large.
    close->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("xmark"), 11, DockCardEnvironment::of(this).primary(), this)));
    close->setFixedSize(28, 28);
    PlayerControl::applyPressFeedback(close);
    connect(close, &QToolButton::clicked, this, [self, tab, id] {
        if (self)
            self->m_store.browsers().closeTab(tab, id);
    });
    layout->addWidget(close);
    return row;
}

// Compares a snapshot of what the rows show with the last one and stores the new one. Asking
// therefore has an effect: a second call right after a true answer gives false, so a caller that
// gets true has to rebuild or the rows stay out of date.
bool BrowserCard::shownStateChanged()
{
    // The service also changes for other browsers and for Chrome's downloads;
    // the rows (and their icons) are made again only when what they show did.
    const BrowserTabService& service = m_store.browsers();
    const QString id = browser();
    Shown now{service.tabs().value(id), service.connected().contains(id), {}};
    // The colon closes the identifier, so "org.a" does not also take the media of "org.ab". This
    // relies on mediaKey beginning with the browser's identifier and a colon.
    const QString prefix = id + QLatin1Char(':');
    for (auto it = service.mediaStates().constBegin(); it != service.mediaStates().constEnd(); ++it)
        if (it.key().startsWith(prefix))
            now.media.insert(it.key(), it.value());
    if (now == m_shown)
        return false;
    m_shown = std::move(now);
    return true;
}

QLabel* BrowserCard::makeTabIcon(const BrowserTab& tab, QWidget* parent)
{
    constexpr int side = 18;
    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("tabIcon"));
    icon->setFixedSize(side, side);
    icon->setAlignment(Qt::AlignCenter);
    // The symbol shows until the page's own icon arrives, and stays without one.
    const DockCardEnvironment environment = DockCardEnvironment::of(parent);
    icon->setPixmap(dockCardSymbolPixmap(tab.url.isLocalFile() ? QStringLiteral("doc") : QStringLiteral("globe"),
                                         side - 2, environment.secondary(), parent));
    // Pages of other schemes, such as local files, keep their symbol, and no icon is requested for
    // them.
    const QString scheme = tab.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return icon;
    BrowserTabService* browsers = &m_store.browsers();
    const QString id = browser();
    // The search for icon links is passed as a function, to run if the favicon service calls it.
    // It captures the tab service and copies of the tab and identifier, so it does not depend on
    // the card.
    auto scan = [browsers, tab, id](QObject* context, std::function<void(QList<QUrl>)> done) {
        browsers->scanIconLinks(tab, id, context, std::move(done));
    };
    QPointer<QLabel> target(icon);
    // The answer may come after a rebuild has dropped the row, and then the guarded pointer is
    // null. A missing or null image leaves the symbol in place.
    m_store.favicons().tabIcon(tab.url, std::move(scan), icon, [target](std::optional<QImage> image) {
        if (!target || !image || image->isNull())
            return;
        const qreal ratio = target->devicePixelRatioF();
        // Scaled in device pixels and then marked with the ratio, so it stays sharp: at a ratio of
        // 2 the side of 18 becomes 36 pixels drawn at 18. The proportions are kept, so a 64 by 32
        // image becomes 36 by 18 pixels.
        QImage scaled = image->scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        target->setPixmap(QPixmap::fromImage(scaled));
    });
    return icon;
}

// Brings the whole card in line with the service and the search text. The order at the end
// matters: updateMarks disables buttons of the new rows, and updateVisibleRows reads their
// positions, so both follow the making of rows.
void BrowserCard::rebuild()
{
    const QString id = browser();
    const BrowserTabService& service = m_store.browsers();
    const bool connected = service.connected().contains(id);
    m_search->setVisible(connected);
    m_scroll->setVisible(connected);
    // Browsers without a scripting road have no tabs to connect to.
    const bool connectable = !connected && BrowserTab::supportedBrowserIdentifiers().contains(id);
    m_connectPrompt->setVisible(connectable);
    m_connect->setVisible(connectable);
    m_reload->setEnabled(connected);
    // takeAt hands the item over to the caller, but a layout item does not own its widget, so the
    // two are disposed of separately.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the card at once; deleted later, as its own click may
            // be what rebuilt the list.
            widget->hide();
            // updateMarks searches the children of m_list by name, and a row still waiting for its
            // deletion would be found there if it were not detached now.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const QList<BrowserTab> shown = filtered(service.tabs().value(id), m_search->text());
    for (const BrowserTab& tab : shown)
        m_rows->addWidget(makeRow(tab));
    // The note appears both when nothing matches the search and when the connected browser has no
    // tabs. It does not bear the name tabRow, so updateMarks passes over it.
    if (shown.isEmpty() && connected) {
        auto* none = new QLabel(tr("No matching tabs"), m_list);
        makeSecondaryCaption(none);
        none->setContentsMargins(0, 20, 0, 20);
        m_rows->addWidget(none, 0, Qt::AlignHCenter);
    }
    updateMarks();
    updateVisibleRows();
}

// Alters the widgets that stand, so the scroll position and a button being pressed survive a
// change that does not concern the rows' content.
void BrowserCard::updateMarks()
{
    const QString id = browser();
    const BrowserTabService& service = m_store.browsers();
    // Only the first read shows; later reads of a list keep it still.
    static_cast<BrowserLoadingIndicator*>(m_loading)->setActive(service.loading().contains(id)
                                                               && !service.tabs().contains(id));
    for (QWidget* row : m_list->findChildren<QWidget*>(QStringLiteral("tabRow"), Qt::FindDirectChildrenOnly)) {
        // Running media commands are tracked by media key, closing tabs by tab id, hence the two
        // properties on a row. Both media buttons are disabled together, so a second click cannot
        // send a command based on a state about to change.
        const bool busy = service.mediaBusy().contains(row->property("mediaKey").toString());
        for (const char* name : {"tabPlayback", "tabMute"})
            if (auto* button = row->findChild<QToolButton*>(QLatin1String(name)))
                button->setEnabled(!busy);
        if (auto* close = row->findChild<QToolButton*>(QStringLiteral("closeTab")))
            close->setEnabled(!service.closing().contains(row->property("tabID").toString()));
    }
    const QString error = service.errors().value(id);
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_settings->setVisible(!error.isEmpty());
    m_mediaNote->setVisible(service.mediaUnavailable().contains(id));
}

// Resizing or showing the viewport changes which rows are in view without moving the scroll bar,
// so the scroll signal alone would miss it. The event is observed and passed on.
bool BrowserCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        updateVisibleRows();
    return QWidget::eventFilter(watched, event);
}

// Works out which tabs are in view and sends the service just the differences: with A, B and C
// before and B, C and D now, A is turned off and D on. A hidden list leaves the new set empty, so
// what was in view is turned off.
void BrowserCard::updateVisibleRows()
{
    const QString id = browser();
    QHash<QString, BrowserTab> now;
    // Asks whether the list is hidden within the card, not whether it is on the screen, so a card
    // that has not been shown yet passes as well.
    if (m_scroll->isVisibleTo(this)) {
        // Rows just added have no positions until their layout runs. Activating it applies a
        // pending layout before the geometry is read below.
        m_rows->activate();
        const auto* area = static_cast<QScrollArea*>(m_scroll);
        // The visible part in the list's own coordinates: scrolled by 120 with a viewport 280 high
        // it covers 120 to 399, so a row from 110 to 160 counts and one starting at 400 does not.
        const QRect viewport(QPoint(0, area->verticalScrollBar()->value()), area->viewport()->size());
        // Before the card is laid out every row stands at the top: the first few count.
        const bool laidOut = m_list->isVisible();
        const QList<BrowserTab> shown = filtered(m_store.browsers().tabs().value(id), m_search->text());
        // Row i belongs to tab i because rebuild adds rows from the same filtered list. Both
        // bounds are needed: the first keeps out the "No matching tabs" label, the second covers a
        // list longer than the rows standing at the moment.
        for (qsizetype i = 0; i < shown.size() && i < m_rows->count(); ++i) {
            QWidget* row = m_rows->itemAt(int(i))->widget();
            if (laidOut ? (row && row->geometry().intersects(viewport)) : i < rowsShownAtFirst)
                now.insert(BrowserTabService::mediaKey(id, shown[i]), shown[i]);
        }
    }
    BrowserTabService& service = m_store.browsers();
    for (auto it = m_visibleRows.constBegin(); it != m_visibleRows.constEnd(); ++it)
        if (!now.contains(it.key()))
            service.setMediaVisible(it.value(), id, false);
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (!m_visibleRows.contains(it.key()))
            service.setMediaVisible(it.value(), id, true);
    // Stored last, since both loops compare the old set with the new one.
    m_visibleRows = std::move(now);
}

} // namespace morvick
