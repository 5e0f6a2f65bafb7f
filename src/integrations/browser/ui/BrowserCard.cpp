#include "integrations/browser/ui/BrowserCard.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/browser/BrowserFaviconService.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "system/workspace/ApplicationActionService.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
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
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain.toCaseFolded();
}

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

} // namespace

BrowserCard::BrowserCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Search Tabs"), this);
    title->setFont(dockCardFont(13 * 0.75, QFont::DemiBold));
    header->addWidget(title);
    header->addStretch(1);
    QPointer<BrowserCard> self(this);
    auto* newTab = symbolButton(QStringLiteral("newTab"), QStringLiteral("plus"), tr("New Tab"), this);
    auto* reload = symbolButton(QStringLiteral("reload"), QStringLiteral("arrow.clockwise"), tr("Reload"), this);
    header->addWidget(newTab);
    header->addWidget(reload);
    layout->addLayout(header);
    connect(newTab, &QToolButton::clicked, this, [self] {
        if (!self)
            return;
        DockStore& store = self->m_store;
        const QString browser = self->browser();
        DockCardWindow::dismiss(self);
        if (store.willActivateExternalItem)
            store.willActivateExternalItem();
        store.browsers().openNewTab(browser);
    });
    connect(reload, &QToolButton::clicked, this, [self] {
        if (self)
            self->m_store.browsers().refresh(self->browser());
    });

    m_search = new DockCardSearchField(tr("Search by title or address"), this);
    layout->addWidget(m_search);
    connect(m_search, &DockCardSearchField::textChanged, this, [self] {
        if (self)
            self->rebuild();
    });
    m_list = new QWidget(this);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    m_scroll = new ContentSizedScrollView(280, m_list, this);
    layout->addWidget(m_scroll);

    m_connect = new QPushButton(tr("Connect Browser"), this);
    m_connect->setObjectName(QStringLiteral("connectBrowser"));
    layout->addWidget(m_connect, 0, Qt::AlignHCenter);
    connect(m_connect, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        QSet<QString> wanted = self->m_store.browsers().wantedBrowsers();
        wanted.insert(self->browser());
        self->m_store.browsers().setWantedBrowsers(wanted);
        self->m_store.browsers().refresh(self->browser());
    });
    // The browser's own commands; the card stays open while they run.
    auto* footer = new QHBoxLayout;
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
    m_error->setTextFormat(Qt::PlainText);
    m_error->setFont(dockCardFont(10 * 0.75));
    layout->addWidget(m_error);
    // A refused script is most often a permission the user withheld.
    m_settings = new QPushButton(
        desktopWords() == DesktopWords::thisDesktop ? tr("Open Settings") : tr("Open System Settings"), this);
    m_settings->setObjectName(QStringLiteral("openAutomationSettings"));
    m_settings->setFlat(true);
    m_settings->setFont(dockCardFont(10 * 0.75));
    layout->addWidget(m_settings, 0, Qt::AlignLeft);
    connect(m_settings, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_store.openLink(
                QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation")));
    });
    layout->addWidget(new ApplicationActionFeedback(
        m_application, m_store.appActions(), [owner = &m_store](const QUrl& url) { owner->openLink(url); }, this));
    // When an action of the browser ends, its tabs have likely changed.
    m_actionBusy = m_store.appActions().busy().contains(browser());
    connect(&m_store.appActions(), &Observable::changed, this, [self] {
        if (!self)
            return;
        const bool busy = self->m_store.appActions().busy().contains(self->browser());
        if (busy == self->m_actionBusy)
            return;
        self->m_actionBusy = busy;
        if (!busy)
            self->m_store.browsers().refresh(self->browser());
    });

    connect(&m_store.browsers(), &Observable::changed, this, [self] {
        if (self && self->shownStateChanged())
            self->rebuild();
    });
    shownStateChanged();
    rebuild();
    // The card's own read: the list is fresh when it opens.
    m_store.browsers().refresh(browser());
}

QWidget* BrowserCard::make(const DockApplication& application, DockStore& store, QWidget* parent)
{
    return new BrowserCard(application, store, parent);
}

QString BrowserCard::browser() const
{
    return m_application.bundleIdentifier.value_or(QString());
}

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

QWidget* BrowserCard::makeRow(const BrowserTab& tab)
{
    auto* row = new QWidget(m_list);
    row->setObjectName(QStringLiteral("tabRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(makeTabIcon(tab, row));
    auto* select = new QPushButton(row);
    select->setObjectName(QStringLiteral("selectTab"));
    select->setFlat(true);
    const QString host = tab.url.host().isEmpty() ? tab.url.toString() : tab.url.host();
    // Outside text, never a mnemonic.
    select->setText(QString(tab.title).replace(QLatin1Char('&'), QStringLiteral("&&")) + QLatin1Char('\n') + host);
    select->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    select->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; padding: 0; }"));
    layout->addWidget(select, 1);
    const QString id = browser();
    QPointer<BrowserCard> self(this);
    connect(select, &QPushButton::clicked, this, [self, tab, id] {
        if (!self)
            return;
        DockStore& store = self->m_store;
        DockCardWindow::dismiss(self);
        if (store.willActivateExternalItem)
            store.willActivateExternalItem();
        store.browsers().selectTab(tab, id);
    });
    const auto media = m_store.browsers().mediaStates().constFind(BrowserTabService::mediaKey(id, tab));
    if (media != m_store.browsers().mediaStates().constEnd() && media->hasMedia) {
        auto* play = symbolButton(QStringLiteral("tabPlayback"),
                                  media->playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                                  media->playing ? tr("Pause Tab Media") : tr("Play Tab Media"), row);
        auto* mute = symbolButton(QStringLiteral("tabMute"),
                                  media->muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"),
                                  media->muted ? tr("Unmute Tab") : tr("Mute Tab"), row);
        const bool playing = media->playing, muted = media->muted;
        connect(play, &QToolButton::clicked, this, [self, tab, id, playing] {
            if (self)
                self->m_store.browsers().controlMedia(tab, id, playing ? BrowserMediaAction::pause : BrowserMediaAction::play);
        });
        connect(mute, &QToolButton::clicked, this, [self, tab, id, muted] {
            if (self)
                self->m_store.browsers().controlMedia(tab, id, muted ? BrowserMediaAction::unmute : BrowserMediaAction::mute);
        });
        layout->addWidget(play);
        layout->addWidget(mute);
    }
    auto* close = symbolButton(QStringLiteral("closeTab"), QStringLiteral("xmark"), tr("Close Tab"), row);
    connect(close, &QToolButton::clicked, this, [self, tab, id] {
        if (self)
            self->m_store.browsers().closeTab(tab, id);
    });
    layout->addWidget(close);
    return row;
}

bool BrowserCard::shownStateChanged()
{
    // The service also changes for other browsers and for Chrome's downloads;
    // the rows (and their icons) are made again only when what they show did.
    const BrowserTabService& service = m_store.browsers();
    const QString id = browser();
    Shown now{service.tabs().value(id), service.tabs().contains(id), service.wantedBrowsers().contains(id),
              service.errors().value(id), {}};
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
    const QString scheme = tab.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return icon;
    BrowserTabService* browsers = &m_store.browsers();
    const QString id = browser();
    auto scan = [browsers, tab, id](QObject* context, std::function<void(QList<QUrl>)> done) {
        browsers->scanIconLinks(tab, id, context, std::move(done));
    };
    QPointer<QLabel> target(icon);
    m_store.favicons().tabIcon(tab.url, std::move(scan), icon, [target](std::optional<QImage> image) {
        if (!target || !image || image->isNull())
            return;
        const qreal ratio = target->devicePixelRatioF();
        QImage scaled = image->scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        target->setPixmap(QPixmap::fromImage(scaled));
    });
    return icon;
}

void BrowserCard::rebuild()
{
    const QString id = browser();
    const BrowserTabService& service = m_store.browsers();
    const bool connected = service.tabs().contains(id);
    m_search->setVisible(connected);
    m_scroll->setVisible(connected);
    // Browsers without a scripting road have no tabs to connect to.
    m_connect->setVisible(!connected && !service.wantedBrowsers().contains(id)
                          && BrowserTab::supportedBrowserIdentifiers().contains(id));
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<BrowserTab> shown = filtered(service.tabs().value(id), m_search->text());
    for (const BrowserTab& tab : shown)
        m_rows->addWidget(makeRow(tab));
    // What the first rows' pages play is read once, so their media buttons show.
    QList<BrowserTab> unread;
    for (const BrowserTab& tab : shown.first(std::min<qsizetype>(shown.size(), mediaReadLimit))) {
        const QString key = BrowserTabService::mediaKey(id, tab);
        if (!m_mediaRead.contains(key) && !service.mediaStates().contains(key)) {
            m_mediaRead.insert(key);
            unread.append(tab);
        }
    }
    if (!unread.isEmpty()) {
        QPointer<BrowserCard> self(this);
        QTimer::singleShot(0, this, [self, unread, id] {
            if (!self)
                return;
            for (const BrowserTab& tab : unread)
                self->m_store.browsers().controlMedia(tab, id, std::nullopt);
        });
    }
    if (shown.isEmpty() && connected) {
        auto* none = new QLabel(tr("No matching tabs"), m_list);
        none->setFont(dockCardFont(10 * 0.75));
        m_rows->addWidget(none, 0, Qt::AlignHCenter);
    }
    const QString error = service.errors().value(id);
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_settings->setVisible(!error.isEmpty());
}

} // namespace morvick
