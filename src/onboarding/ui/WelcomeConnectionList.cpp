/*
 * Lists integrations with their access state and the control that fits it. The permissions centre
 * holds the states: the buttons and a poll timer ask it to refresh or to request access, and its
 * change signal rebuilds the whole list. Rows therefore never update themselves. The timer runs
 * from the show event to the hide event, so a hidden list doesn't poll.
 */
#include "onboarding/ui/WelcomeConnectionList.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "onboarding/ui/WelcomeKit.h"
#include "settings/ui/SettingsKit.h"
#include "system/workspace/PermissionsCenter.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

WelcomeConnectionList::WelcomeConnectionList(DockStore& store, QSet<IntegrationPermission> excluded, QWidget* parent)
    : QWidget(parent), m_store(store), m_excluded(std::move(excluded))
{
    setObjectName(QStringLiteral("welcomeConnectionList"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_poll = new QTimer(this);
    m_poll->setInterval(refreshIntervalMs);
    connect(m_poll, &QTimer::timeout, this, [this] { m_store.permissions().refresh(); });
    connect(&m_store.permissions(), &Observable::changed, this, [this] { rebuild(); });
    rebuild();
}

// Keeps the order of allCases(). Exclusion is tested first, so an excluded integration stays away
// even with m_showAll on. claude needs no entry in appURLs(): with no application found and
// nothing excluded, the short list is claude alone.
QList<IntegrationPermission> WelcomeConnectionList::visibleIntegrations() const
{
    const PermissionsCenter& permissions = m_store.permissions();
    QList<IntegrationPermission> visible;
    for (IntegrationPermission integration : IntegrationPermission::allCases()) {
        if (m_excluded.contains(integration))
            continue;
        if (!m_showAll && !permissions.appURLs().contains(integration) && integration != IntegrationPermission::claude)
            continue;
        visible.append(integration);
    }
    return visible;
}

void WelcomeConnectionList::setShowAll(bool showAll)
{
    if (m_showAll == showAll)
        return;
    m_showAll = showAll;
    rebuild();
}

bool WelcomeConnectionList::isPolling() const { return m_poll->isActive(); }

void WelcomeConnectionList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer's first tick comes a full interval later; this refresh spares the user that wait.
    m_store.permissions().refresh();
    m_poll->start();
}

void WelcomeConnectionList::hideEvent(QHideEvent* event)
{
    m_poll->stop();
    QWidget::hideEvent(event);
}

void WelcomeConnectionList::changeEvent(QEvent* event)
{
    // The texts are fetched while the rows are built, so a new language needs new rows.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}

// Builds one row with the icon, the texts and, on the right, the state or a button. The row
// belongs to `parent`, but the caller still has to put it into a layout.
QWidget* WelcomeConnectionList::makeRow(IntegrationPermission integration, QWidget* parent)
{
    PermissionsCenter& permissions = m_store.permissions();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("welcomeConnection_") + integration.rawValue());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);

    auto* icon = new QLabel(row);
    icon->setFixedSize(32, 32);
    QIcon image;
    if (const auto url = permissions.appURLs().constFind(integration); url != permissions.appURLs().cend()) {
        QSet<QString> used;
        if (const std::optional<DockApplication> application = m_store.makeApplication(*url, false, used))
            image = QIcon(QPixmap::fromImage(application->icon));
    }
    // Reached without a url, when no application could be made of it, and when its icon is null;
    // the symbol stands in for all three.
    if (image.isNull())
        image = WelcomeLook::symbol(integration == IntegrationPermission::claude ? QStringLiteral("terminal")
                                                                                 : QStringLiteral("app"));
    if (!image.isNull())
        icon->setPixmap(image.pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* name = new QLabel(integration.title(), row);
    WelcomeLook::setFont(name, 13);
    titleRow->addWidget(name);
    if (integration == IntegrationPermission::chatGPT || integration == IntegrationPermission::claude) {
        auto* beta = new QLabel(tr("Beta"), row);
        WelcomeLook::setFont(beta, 9, 600);
        QColor fill = WelcomeLook::gold();
        fill.setAlphaF(0.12f);
        beta->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 7px; padding: 2px 6px; }")
                                .arg(WelcomeLook::gold().name(), fill.name(QColor::HexArgb)));
        titleRow->addWidget(beta);
    }
    titleRow->addStretch(1);
    text->addLayout(titleRow);
    auto* purpose = new QLabel(integration.purpose(), row);
    purpose->setWordWrap(true);
    WelcomeLook::setFont(purpose, 11);
    text->addWidget(purpose);
    auto* kind = new QLabel(integration.accessKind(), row);
    WelcomeLook::setFont(kind, 10);
    text->addWidget(kind);
    // The dimming starts from each label's own text colour, so it suits light and dark palettes
    // alike.
    for (QLabel* secondary : {purpose, kind}) {
        QPalette palette = secondary->palette();
        QColor color = palette.color(QPalette::WindowText);
        color.setAlphaF(0.62f);
        palette.setColor(QPalette::WindowText, color);
        secondary->setPalette(palette);
    }
    layout->addLayout(text, 1);

    auto* state = new QVBoxLayout;
    state->setSpacing(6);
    state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No entry counts as notRequested, so the row offers its button instead of staying blank.
    const PermissionAccess access = permissions.access(integration).value_or(PermissionAccess::notRequested);
    if (access == PermissionAccess::allowed) {
        auto* allowed = new QLabel(tr("Allowed"), row);
        allowed->setObjectName(QStringLiteral("welcomeConnectionAllowed"));
        WelcomeLook::setFont(allowed, 11, 500);
        QPalette palette = allowed->palette();
        palette.setColor(QPalette::WindowText, WelcomeLook::gold());
        allowed->setPalette(palette);
        state->addWidget(allowed, 0, Qt::AlignRight);
        // Only claude gets a way back here: its hooks are taken out, and the refresh asks for the
        // new state at once instead of at the next tick.
        if (integration == IntegrationPermission::claude) {
            auto* disconnect = new QToolButton(row);
            disconnect->setObjectName(QStringLiteral("welcomeDisconnect"));
            disconnect->setAutoRaise(true);
            disconnect->setText(tr("Disconnect"));
            connect(disconnect, &QToolButton::clicked, this, [this] {
                m_store.claudeCode().setHooksInstalled(false);
                m_store.permissions().refresh();
            });
            state->addWidget(disconnect, 0, Qt::AlignRight);
        }
    } else if (access == PermissionAccess::notInstalled) {
        auto* missing = new QLabel(tr("Not installed"), row);
        WelcomeLook::setFont(missing, 11);
        state->addWidget(missing, 0, Qt::AlignRight);
    } else {
        // The label follows the state, but each one leads to the same request() call. A state
        // without its own label, such as notRequested, gets Connect for claude and Enable for the
        // others.
        QString title;
        if (access == PermissionAccess::denied)
            title = tr("Review access");
        else if (access == PermissionAccess::notRunning)
            title = tr("Open & enable");
        else
            title = integration == IntegrationPermission::claude ? tr("Connect") : tr("Enable");
        // An empty busy() equals no integration, so the bar shows just in the row whose request is
        // running.
        if (permissions.busy() == integration) {
            auto* working = new QProgressBar(row);
            // A range of 0 to 0 makes the bar show activity without a percentage.
            working->setRange(0, 0);
            working->setFixedSize(40, 6);
            working->setTextVisible(false);
            state->addWidget(working, 0, Qt::AlignRight);
        }
        // A button's "&" marks its shortcut letter; shown as written.
        auto* action = new QPushButton(QString(title).replace(u'&', QStringLiteral("&&")), row);
        action->setObjectName(QStringLiteral("welcomeConnect"));
        // One busy integration turns off the buttons of all rows, so a second request can't be
        // started from here meanwhile.
        action->setEnabled(!permissions.busy().has_value());
        connect(action, &QPushButton::clicked, this, [this, integration] { m_store.permissions().request(integration); });
        state->addWidget(action, 0, Qt::AlignRight);
    }
    layout->addLayout(state);
    return row;
}

// Replaces m_body as a whole, header and switch included, so whatever must outlast a rebuild, such
// as m_showAll, has to live in the list itself.
void WelcomeConnectionList::rebuild()
{
    // Rows may be rebuilt from inside one of their own clicks.
    if (m_body) {
        // The old body leaves the layout and hides at once, so it takes no room beside the new
        // one. It is deleted when control is back in the event loop, after the click has ended.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* group = new SettingsGroup(m_body);
    auto* header = new QWidget(group);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(tr("App connections"), header);
    WelcomeLook::setFont(heading, 13, 600);
    headerRow->addWidget(heading);
    headerRow->addStretch(1);
    auto* refresh = new QToolButton(header);
    refresh->setObjectName(QStringLiteral("welcomeConnectionsRefresh"));
    refresh->setAutoRaise(true);
    refresh->setFixedSize(24, 24);
    refresh->setIcon(WelcomeLook::symbol(QStringLiteral("arrow.clockwise")));
    if (refresh->icon().isNull())
        refresh->setText(QStringLiteral("⟳"));
    refresh->setToolTip(tr("Refresh"));
    refresh->setAccessibleName(tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { m_store.permissions().refresh(); });
    headerRow->addWidget(refresh);
    group->add(header);
    for (IntegrationPermission integration : visibleIntegrations()) {
        group->add(makeRow(integration, group));
        // A divider after each row also parts the last one from the switch below.
        group->addDivider();
    }
    auto* showAll = new SettingsToggleRow(tr("Show apps not installed"), {}, {}, group);
    showAll->setObjectName(QStringLiteral("welcomeShowAll"));
    // Set before connecting, so putting the value in can't reach the slot. The switch is new at
    // each rebuild and gets its position from m_showAll.
    showAll->showValue(m_showAll);
    // With `this` as its context, the delayed call is dropped if the list is destroyed first.
    connect(showAll, &SettingsToggleRow::toggled, this, [this](bool on) {
        // Built again once the switch has finished with its click.
        QTimer::singleShot(0, this, [this, on] { setShowAll(on); });
    });
    group->add(showAll);
    column->addWidget(group);
    // The note lasts until a rebuild finds no error.
    if (const std::optional<QString>& error = m_store.permissions().error())
        column->addWidget(new SettingsNote(*error, QStringLiteral("dialog-warning"), m_body));
    m_column->addWidget(m_body);
}

} // namespace morvick
