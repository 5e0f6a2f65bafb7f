/*
 * Lists the system permissions and app connections with their state and a button for what is
 * missing. While visible it polls the permissions centre; the centre's changed signal leads to
 * follow(), which compares a text fingerprint of the shown state and calls build() only if it
 * differs. Rows are not updated in place: each build replaces the whole body and the lookup tables
 * of rows and buttons, then emits rebuilt. Pointers obtained earlier are stale from then on.
 * Clicks only send requests to the centre, and their effect returns by the same path.
 */
#include "settings/ui/IntegrationPermissionsView.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/claude_code/ClaudeCodeService.h"
#include "settings/ui/SettingsKit.h"
#include "system/workspace/PermissionsCenter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// Has to match the context literals in the QT_TRANSLATE_NOOP calls below, which Qt's extraction
// tool reads from the source text; otherwise the translations are not found.
const char* const permissionsContext = "morvick::IntegrationPermissionsView";

// The text is forced to plain, so characters such as angle brackets in a purpose or status are
// shown and not taken for markup.
QLabel* smallLabel(const QString& text, double points, bool secondary)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    if (secondary)
        setSecondary(label);
    return label;
}

} // namespace

// Compact leaves out the group of system permissions, and excluded integrations stay hidden even
// when all are shown. The timer only gets its interval here; showEvent() starts it, so a view that
// is created but not shown does not poll.
IntegrationPermissionsView::IntegrationPermissionsView(DockStore& store, bool compact,
                                                       QSet<IntegrationPermission> excluded, QWidget* parent)
    : QWidget(parent), m_store(store), m_compact(compact), m_excluded(std::move(excluded))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_poll.setInterval(refreshIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { refreshNow(); });
    connect(&m_store.permissions(), &PermissionsCenter::changed, this, [this] { follow(); });
    build();
}

// Decides which integrations get a row, in the order of allCases(). Exclusion is tested first and
// wins over everything. After that an integration needs a located application, except Claude,
// which is listed without one, unless the user asked to see all. shape() and build() both use
// this, so they agree on the rows.
QList<IntegrationPermission> IntegrationPermissionsView::visibleIntegrations() const
{
    QList<IntegrationPermission> shown;
    const PermissionsCenter& center = m_store.permissions();
    for (IntegrationPermission integration : IntegrationPermission::allCases()) {
        if (m_excluded.contains(integration))
            continue;
        if (!m_showAll && !center.appURLs().contains(integration) && integration != IntegrationPermission::claude)
            continue;
        shown << integration;
    }
    return shown;
}

// Builds directly instead of through follow(), because the toggle must show its new value even
// when showing all adds no row. The early return stops a repeated value from causing another
// build.
void IntegrationPermissionsView::setShowAll(bool on)
{
    if (m_showAll == on)
        return;
    m_showAll = on;
    build();
}

// Starts both readings, of the system permissions and of the integrations. Nothing is drawn here:
// results reach the view through the centre's changed signal.
void IntegrationPermissionsView::refreshNow()
{
    // A refresh asked for while one runs does nothing.
    m_store.permissions().refreshSystemPermissions();
    m_store.permissions().refresh();
}

// Sums up what build() draws, so that two equal strings mean the same picture. With only
// accessibility granted, nothing busy and no error, it begins with 100|||, followed by one entry
// per visible integration: name, access number, and plus or minus for a located application.
// Anything new that build() or makeRow() takes from the centre must be added here, or its changes
// will not appear.
QString IntegrationPermissionsView::shape() const
{
    const PermissionsCenter& center = m_store.permissions();
    QString shape = QStringLiteral("%1%2%3|%4|%5|").arg(center.accessibility()).arg(center.screenRecording())
                        .arg(center.fullDiskAccess()).arg(center.busy() ? center.busy()->rawValue() : QString())
                        .arg(center.error().value_or(QString()));
    for (IntegrationPermission integration : visibleIntegrations()) {
        // A missing access value counts as notRequested, exactly as in makeRow(), so going from no
        // value to that one does not cause a needless rebuild.
        shape += integration.rawValue() + QLatin1Char('=')
                 + QString::number(int(center.access(integration).value_or(PermissionAccess::notRequested).value()))
                 + (center.appURLs().contains(integration) ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return shape;
}

// The poll can signal repeatedly with nothing new. Rebuilding each time would replace buttons
// under the pointer and lose keyboard focus, so an unchanged shape is ignored.
void IntegrationPermissionsView::follow()
{
    if (shape() != m_shape)
        build();
}

void IntegrationPermissionsView::build()
{
    // The build may have been started by a control inside the old body, such as the show-all
    // toggle, so that body cannot be deleted on the spot. Removing its parent takes it out of this
    // view at once, and the event loop deletes it later.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // These tables point into the body being discarded, so they are emptied before the new rows
    // are entered.
    m_rows.clear();
    m_actions.clear();
    m_systemButtons.clear();
    // Recorded before drawing, so that follow() compares later states with the one this body was
    // built from.
    m_shape = shape();
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    // Built again while on screen: shown at once, not a turn later.
    if (isVisible())
        m_body->show();
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    PermissionsCenter& center = m_store.permissions();

    if (!m_compact) {
        auto* access = new SettingsGroup;
        access->setHeader(desktopText(permissionsContext,
                                      QT_TRANSLATE_NOOP("morvick::IntegrationPermissionsView", "Mac access"),
                                      QT_TRANSLATE_NOOP("morvick::IntegrationPermissionsView", "Desktop access")));
        struct SystemRow {
            QString title;
            QString detail;
            const char* symbol;
            bool granted;
            std::function<void()> enable;
        };
        // The position in this table is the key in m_systemButtons: 0 for accessibility, 1 for
        // screen recording, 2 for full disk access. Reordering the entries changes those keys. The
        // lambdas capture a reference to the centre itself, not to a local copy, so they still
        // work after build() returns.
        const SystemRow systemRows[] = {
            {tr("Accessibility"), tr("Window controls, notification badges, ChatGPT and Calculator."),
             "preferences-desktop-accessibility", center.accessibility(),
             [&center] { center.requestAccessibility(); }},
            {tr("Screen Recording"), tr("Optional. Used for window previews and the Minimize Into Morvick animation."),
             "camera-video", center.screenRecording(),
             [&center] { center.openPrivacySettings(QStringLiteral("ScreenCapture")); }},
            {tr("Full Disk Access"),
             desktopText(permissionsContext,
                         QT_TRANSLATE_NOOP("morvick::IntegrationPermissionsView",
                                           "Optional. Shows the Trash filling and emptying instantly, as the native "
                                           "Dock does."),
                         QT_TRANSLATE_NOOP("morvick::IntegrationPermissionsView",
                                           "Optional. Shows the Trash filling and emptying instantly.")),
             "user-trash", center.fullDiskAccess(),
             [&center] { center.openPrivacySettings(QStringLiteral("AllFiles")); }},
        };
        int index = 0;
        for (const SystemRow& entry : systemRows) {
            if (index > 0)
                access->addDivider();
            auto* row = new SettingsRow(entry.title, entry.detail, QString::fromLatin1(entry.symbol));
            if (entry.granted) {
                row->setAccessory(makeGrantedLabel(tr("Allowed")));
            } else {
                auto* enable = new QPushButton(tr("Enable"));
                // The centre ignores requests while the desktop is locked or asleep.
                connect(enable, &QPushButton::clicked, this, entry.enable);
                row->setAccessory(enable);
                // Only permissions still missing have an entry. The index advances for granted
                // ones too, so with accessibility allowed the screen recording button is still
                // found under 1.
                m_systemButtons.insert(index, enable);
            }
            access->add(row);
            ++index;
        }
        column->addWidget(access);
    }

    auto* apps = new SettingsGroup;
    apps->setHeader(tr("App connections"));
    m_refresh = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")), QString());
    m_refresh->setFlat(true);
    m_refresh->setFixedSize(24, 24);
    m_refresh->setAccessibleName(tr("Refresh"));
    m_refresh->setToolTip(tr("Refresh"));
    // Without a themed icon the flat button would be blank, so a character stands in for it.
    if (m_refresh->icon().isNull())
        m_refresh->setText(QStringLiteral("⟳"));
    connect(m_refresh, &QPushButton::clicked, this, [this] { refreshNow(); });
    // The refresh button stands at the trailing end of the card's first line.
    auto* refreshLine = new QWidget;
    auto* refreshLayout = new QHBoxLayout(refreshLine);
    refreshLayout->setContentsMargins(0, 0, 0, 0);
    refreshLayout->addStretch(1);
    refreshLayout->addWidget(m_refresh);
    apps->add(refreshLine);
    for (IntegrationPermission integration : visibleIntegrations()) {
        // Stores what add() returns for the row, so a lookup by integration gives the widget as it
        // was placed in the group.
        m_rows.insert(integration, apps->add(makeRow(integration)));
        apps->addDivider();
    }
    m_showAllRow = new SettingsToggleRow(tr("Show apps not installed"));
    // The value is set before the handler is connected, so restoring it after a rebuild cannot
    // come back as a user's change.
    m_showAllRow->showValue(m_showAll);
    connect(m_showAllRow, &SettingsToggleRow::toggled, this, [this](bool on) { setShowAll(on); });
    apps->add(m_showAllRow);
    column->addWidget(apps);

    // The old note went with the old body, so the pointer is cleared first and stays null when the
    // centre reports no error.
    m_error = nullptr;
    if (center.error()) {
        // Shown as the centre words it.
        auto* note = new SettingsNote(*center.error(), QStringLiteral("dialog-error"));
        column->addWidget(note);
        m_error = note;
    }
    // Sent last, when the tables and the new body are complete, so a listener can fetch the
    // current buttons and rows at once.
    emit rebuilt();
}

// Builds one integration's row: icon, texts and, on the right, its state with the action that
// fits. The row is a snapshot of the centre at this moment and is replaced, not updated, when the
// state changes. Its object name is the integration's raw value, by which it can be found.
QWidget* IntegrationPermissionsView::makeRow(IntegrationPermission integration)
{
    PermissionsCenter& center = m_store.permissions();
    auto* row = new QWidget;
    row->setObjectName(integration.rawValue());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    auto* icon = new QLabel;
    icon->setFixedSize(32, 32);
    QImage image;
    // The application's own icon is used if it is located and has one. Both an unknown location
    // and an empty result leave the image null and lead to the themed fallback below.
    if (const auto url = center.appURLs().find(integration); url != center.appURLs().end()) {
        const QList<DockApplication> found = m_store.makeApplications({*url});
        if (!found.isEmpty())
            image = found.first().icon;
    }
    if (!image.isNull()) {
        icon->setPixmap(QPixmap::fromImage(image.scaled(32 * icon->devicePixelRatio(), 32 * icon->devicePixelRatio(),
                                                        Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else {
        const QIcon fallback = QIcon::fromTheme(integration == IntegrationPermission::claude
                                                    ? QStringLiteral("utilities-terminal")
                                                    : QStringLiteral("application-x-executable"));
        icon->setPixmap(fallback.pixmap(20, 20));
        icon->setAlignment(Qt::AlignCenter);
    }
    line->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto* title = new QLabel(integration.title());
    title->setTextFormat(Qt::PlainText);
    titleLine->addWidget(title);
    if (integration == IntegrationPermission::chatGPT || integration == IntegrationPermission::claude) {
        auto* beta = smallLabel(tr("Beta"), 9, false);
        // smallLabel() turns wrapping on; this badge shares a line with the title and should stay
        // in one piece.
        beta->setWordWrap(false);
        QPalette palette = beta->palette();
        palette.setColor(QPalette::WindowText, settingsBrandColor());
        beta->setPalette(palette);
        titleLine->addWidget(beta);
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    texts->addWidget(smallLabel(integration.purpose(), 11, true));
    texts->addWidget(smallLabel(integration.accessKind(), 10, true));
    line->addLayout(texts, 1);

    auto* state = new QVBoxLayout;
    state->setSpacing(6);
    const PermissionAccess access = center.access(integration).value_or(PermissionAccess::notRequested);
    // Adds the request button and, for the integration being worked on, a busy indicator above it.
    // It captures the locals by reference and is called only within this method, while the click
    // handler copies the integration because it outlives the call.
    auto addAction = [&](const QString& text) {
        if (center.busy() == integration) {
            auto* spinner = new QProgressBar;
            // A range of 0 to 0 makes the progress bar show endless movement, since the request
            // reports no progress.
            spinner->setRange(0, 0);
            spinner->setFixedWidth(60);
            spinner->setTextVisible(false);
            state->addWidget(spinner, 0, Qt::AlignRight);
        }
        auto* button = new QPushButton(text);
        // One request at a time.
        button->setEnabled(!center.busy());
        connect(button, &QPushButton::clicked, this,
                [this, integration] { m_store.permissions().request(integration); });
        state->addWidget(button, 0, Qt::AlignRight);
        m_actions.insert(integration, button);
    };
    // Allowed and not installed offer no request, so those rows have no entry in m_actions; the
    // remaining states each get a button worded for the next step.
    switch (access.value()) {
    case PermissionAccess::allowed:
        state->addWidget(makeGrantedLabel(tr("Allowed")), 0, Qt::AlignRight);
        if (integration == IntegrationPermission::claude) {
            auto* disconnect = new QPushButton(tr("Disconnect"));
            disconnect->setFlat(true);
            connect(disconnect, &QPushButton::clicked, this, [this] {
                // The hooks are removed first and the centre is refreshed afterwards, so that it
                // reads the state without them. The row itself changes only when that reading
                // arrives through follow().
                m_store.claudeCode().setHooksInstalled(false);
                m_store.permissions().refresh();
            });
            state->addWidget(disconnect, 0, Qt::AlignRight);
        }
        break;
    case PermissionAccess::notInstalled: state->addWidget(smallLabel(tr("Not installed"), 11, true), 0, Qt::AlignRight); break;
    case PermissionAccess::denied: addAction(tr("Review access")); break;
    case PermissionAccess::notRunning: addAction(tr("Open & enable")); break;
    // Never asked and not set up share one button, because both start from the beginning. Claude's
    // says Connect, matching the Disconnect offered once it is allowed.
    case PermissionAccess::notRequested:
    case PermissionAccess::needsSetup:
        addAction(integration == IntegrationPermission::claude ? tr("Connect") : tr("Enable"));
        break;
    }
    line->addLayout(state);
    return row;
}

// The timer first fires after a full interval, so one refresh is made by hand to avoid showing old
// states until then.
void IntegrationPermissionsView::showEvent(QShowEvent* event)
{
    refreshNow();
    m_poll.start();
    QWidget::showEvent(event);
}

// Stops the polling begun by showEvent(), so a hidden view causes no further checks.
void IntegrationPermissionsView::hideEvent(QHideEvent* event)
{
    m_poll.stop();
    // Coming back starts with the located applications only.
    if (m_showAll) {
        // The flag is cleared before build(), which reads it both for the list of rows and for the
        // toggle. If it was off already, the rebuild is spared.
        m_showAll = false;
        build();
    }
    QWidget::hideEvent(event);
}

// Bypasses follow(), because shape() holds states and not translated texts: it would be equal
// before and after a language change, and the old wording would stay.
void IntegrationPermissionsView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
