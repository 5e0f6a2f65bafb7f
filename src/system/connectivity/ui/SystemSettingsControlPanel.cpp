/*
 * Builds the card panel for one settings pane, and the card on which the dock's quick settings are
 * chosen. The panel's controls, sound source and overview report changes to rebuild(), which
 * remakes the rows only when a key describing their structure differs, and then lets
 * updateValues() write the current state into them. Loading starts once the panel is shown and its
 * card is ready, and stops on hiding or destruction. Raising m_pollGeneration makes pending
 * refresh and timer callbacks give up. Rows are deleted later, not at once, because their own
 * clicks can cause a rebuild.
 */
#include "system/connectivity/ui/SystemSettingsControlPanel.h"
#include "foundation/DesktopWords.h"

#include "dock/model/DockStore.h"
#include "model/DockItemConfiguration.h"
#include "platform/Images.h"
#include "platform/LocationAuthorization.h"
#include "platform/Workspace.h"
#include "system/connectivity/SoundOutputSource.h"
#include "system/connectivity/SystemSettingsControls.h"
#include "system/connectivity/SystemSettingsOverview.h"
#include "system/connectivity/SystemSettingsPaneIcons.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/connectivity/ui/SystemSettingsTileFace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/ui/NetworkAccessWindow.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {

namespace {

// A click on the volume track sets the level there, as volume sliders do,
// rather than stepping a page from the knob.
class VolumeTrackStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Qt asks the style which mouse buttons move the knob straight to the click. The answer is
        // a button mask, so naming the left button alone leaves the others with their usual
        // behaviour.
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const Images& panelImages(const SystemSettingsServices& services)
{
    // The fallback lives until the process ends, so the returned reference stays valid however
    // long a caller keeps it.
    static const Images shared;
    return services.images ? *services.images : shared;
}

QFont panelFont(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    // A size of 12 becomes 9 points, which at 96 dots per inch is 9 × 96 ÷ 72 = 12 pixels.
    font.setPointSizeF(points * 0.75); // our points are logical pixels
    font.setWeight(weight);
    return font;
}

// Text a user reads as it is: never markup, never a mnemonic.
QLabel* plainLabel(const QString& text, QWidget* parent, double points = 12, QFont::Weight weight = QFont::Normal,
                   std::optional<QColor> colour = std::nullopt)
{
    auto* label = new QLabel(parent);
    // The format is set before the text: under QLabel's default of guessing, a network called
    // <b>x</b> would be taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(panelFont(points, weight));
    if (colour) {
        // Only the text colour is set, so the label's other palette roles still come from its
        // parent. Without a colour the label inherits that role as well.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    return label;
}

QPixmap symbolPixmap(const QString& symbol, double points, const QColor& colour, const QWidget* widget)
{
    return dockCardSymbolPixmap(symbol, points, colour, widget);
}

QLabel* symbolLabel(const QString& symbol, double points, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, points, colour, parent));
    return label;
}

QLabel* paneIconLabel(SystemSettingsAction action, double side, const SystemSettingsServices& services,
                      QWidget* parent)
{
    auto* label = new QLabel(parent);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    // The image is scaled in device pixels and only then told its ratio. A side of 36 on a display
    // with ratio 1.5 gives a 54 pixel image that is drawn 36 wide; without the ratio it would be
    // drawn at 54 and cut off by the fixed size.
    QImage icon = SystemSettingsPaneIcons::paneIcon(action, panelImages(services))
                      .scaled(QSize(int(side * dpr), int(side * dpr)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon.setDevicePixelRatio(dpr);
    label->setPixmap(QPixmap::fromImage(icon));
    label->setFixedSize(int(side), int(side));
    return label;
}

// A tooltip that shows outside text as it is.
QString plainToolTip(const QString& text) { return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()); }

QString rgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF());
}

QWidget* spinner(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // An empty range from 0 to 0 puts the bar in its busy state, moving without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(16, 6);
    bar->setAccessibleName(QCoreApplication::translate("SystemSettingsControlPanel", "Working"));
    return bar;
}

void clearLayout(QLayout* layout)
{
    // takeAt() hands over each item, so the item must be deleted here, but its widget is a
    // separate object. The widget is hidden at once and deleted on a later turn, since this can
    // run inside a click on that very widget. Nested layouts are descended into because their
    // widgets are children of the section and would otherwise stay on screen; deleting the item
    // then deletes the emptied inner layout itself.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

QString settingsRowText(SystemSettingsAction action)
{
    switch (action) {
    case SystemSettingsAction::wifi: return SystemSettingsControlPanel::tr("Wi-Fi Settings…");
    case SystemSettingsAction::bluetooth: return SystemSettingsControlPanel::tr("Bluetooth Settings…");
    case SystemSettingsAction::sound: return SystemSettingsControlPanel::tr("Sound Settings…");
    // The panes shown as plain overview rows, such as displays or battery, share one wording.
    default:
        return desktopWords() == DesktopWords::thisDesktop ? SystemSettingsControlPanel::tr("Open Settings")
                                                           : SystemSettingsControlPanel::tr("Open System Settings");
    }
}

// A settings page that could not open (no settings program on this desktop)
// says why in the dock's message.
OpenCompletion settingsOpenFailureTo(QPointer<DockStore> store)
{
    // The store is held weakly because the answer can come after the panel has been dismissed. A
    // success leaves an earlier message in place.
    return [store](Result<RunningApplicationInfo> opened) {
        if (!opened && store)
            store->setErrorMessage(opened.error().message);
    };
}

const QUrl& locationSettingsURL()
{
    static const QUrl url(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices"));
    return url;
}

} // namespace

SystemSettingsControlPanel::SystemSettingsControlPanel(SystemSettingsAction action, DockStore* store,
                                                       const SystemSettingsServices& services, QWidget* parent)
    : QWidget(parent), m_action(action), m_store(store), m_services(services)
{
    setObjectName(QStringLiteral("systemSettingsControlPanel"));
    setFixedWidth(panelWidth);
    // m_controls stays null when any of the Wi-Fi, Bluetooth, location, gate or scheduler services
    // is missing. The Wi-Fi and Bluetooth panes then keep showing the status row, and the methods
    // that start work check for it.
    if (const auto dependencies = services.controlsDependencies())
        m_controls = std::make_unique<SystemSettingsControls>(*dependencies);
    // After these lines m_sound always points to a source, an unavailable one if need be, which is
    // why later code uses it without a null test.
    m_sound = services.makeSoundOutput ? services.makeSoundOutput() : nullptr;
    if (!m_sound)
        m_sound = std::make_unique<UnavailableSoundOutput>();
    m_overview = std::make_unique<SystemSettingsOverview>(services.overview);

    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(paneIconLabel(action, 36, services, this));
    header->addWidget(plainLabel(title(action), this, 18, QFont::DemiBold));
    header->addStretch(1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoRaise(true);
    close->setFixedSize(24, 24);
    close->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark"), 10, environment.primary(), this)));
    close->setAccessibleName(tr("Close"));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &SystemSettingsControlPanel::dismiss);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks the button instead of calling dismiss(), so both ways of closing follow one
    // path.
    connect(escape, &QShortcut::activated, close, &QToolButton::click);
    header->addWidget(close);
    layout->addLayout(header);

    m_section = new QWidget(this);
    m_section->setObjectName(QStringLiteral("section"));
    auto* sectionLayout = new QVBoxLayout(m_section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(16);
    layout->addWidget(m_section);

    // The error label sits outside m_section, so replacing the rows does not remove it; rebuild()
    // sets its text and visibility each time.
    m_error = plainLabel({}, this, 11, QFont::Normal, environment.secondary());
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->hide();
    layout->addWidget(m_error);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(environment.wash(0.12))));
    layout->addWidget(divider);

    // The text is in child labels, not in the button itself. The height and the accessible name,
    // which a button normally takes from its own text, are therefore set by hand. Plain labels
    // ignore mouse presses, so a click on the words still reaches the button.
    auto* settings = new QPushButton(this);
    settings->setObjectName(QStringLiteral("settingsRow"));
    settings->setFlat(true);
    settings->setCursor(Qt::PointingHandCursor);
    auto* settingsLayout = new QHBoxLayout(settings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->addWidget(plainLabel(settingsRowText(action), settings, 12, QFont::Medium));
    settingsLayout->addStretch(1);
    settingsLayout->addWidget(symbolLabel(QStringLiteral("chevron.right"), 10, environment.secondary(), settings));
    settings->setMinimumHeight(22);
    settings->setAccessibleName(settingsRowText(action));
    connect(settings, &QPushButton::clicked, this, &SystemSettingsControlPanel::openSettings);
    layout->addWidget(settings);

    // The sources are connected only after the section and the error label exist, because
    // rebuild() writes to both.
    if (m_controls)
        connect(m_controls.get(), &Observable::changed, this, &SystemSettingsControlPanel::rebuild);
    connect(m_sound.get(), &Observable::changed, this, &SystemSettingsControlPanel::rebuild);
    connect(m_overview.get(), &Observable::changed, this, &SystemSettingsControlPanel::rebuild);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });
    rebuild();
}

// This refresh has no completion and does not raise m_pollGeneration, so the poll already under
// way keeps its own timing and no second chain of polls begins.
void SystemSettingsControlPanel::applicationBecameActive()
{
    // Back from the system's settings with Location allowed: names at once.
    // A card still opening (or closing) leaves the radio alone.
    if (m_shown && m_action == SystemSettingsAction::wifi && m_controls && presentationReady())
        m_controls->refresh(SystemSettingsAction::wifi, false);
}

// The work is stopped here as well as in hideEvent(): when QWidget's own destructor hides a panel
// that is still visible, this class's hideEvent() can no longer be reached.
SystemSettingsControlPanel::~SystemSettingsControlPanel()
{
    if (m_controls)
        m_controls->cancelActivity();
    m_sound->stop();
    m_overview->cancelMonitor();
}

bool SystemSettingsControlPanel::optionHeld() const
{
    // queryKeyboardModifiers() asks for the keys held at this moment, while keyboardModifiers()
    // would give those of the last event received. On macOS Qt reports the Option key as Alt.
    return m_services.optionHeld ? m_services.optionHeld()
                                 : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void SystemSettingsControlPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can get several show events, for instance when its window is restored, so m_shown
    // lets only the first one after a hide start the work. The tint comes before
    // followPresentation(), which may load at once, so that the rows already have the card's
    // colours by then.
    if (m_shown)
        return;
    m_shown = true;
    applyTint();
    followPresentation();
}

namespace {

// Gives null outside a card, and also for a card without an anchor; presentationReady() takes both
// as ready.
DockCardPresentationState* panelPresentation(const QWidget* panel)
{
    DockCardWindow* window = DockCardWindow::of(panel);
    return window && window->anchor() ? window->anchor()->presentation() : nullptr;
}

} // namespace

bool SystemSettingsControlPanel::presentationReady() const
{
    const DockCardPresentationState* presentation = panelPresentation(this);
    return !presentation || presentation->ready();
}

void SystemSettingsControlPanel::followPresentation()
{
    // The work follows the card's ready state both ways: a card that is still
    // opening loads nothing, one that stops being ready stops polling, and
    // one that is ready again loads afresh (at once outside a card).
    disconnect(m_readyWatch);
    // m_ready has three states, and the empty one equals neither true nor false. The call to
    // follow() at the end therefore always acts on a panel that has just been shown, even if
    // readiness is what it was before the panel was hidden.
    m_ready.reset();
    auto follow = [this] {
        if (!m_shown)
            return;
        const bool ready = presentationReady();
        if (m_ready == ready)
            return;
        m_ready = ready;
        // The number goes up in both directions. Losing readiness makes the waiting timer and any
        // running completion give up, and regaining it keeps leftovers of the earlier round from
        // continuing beside the new one.
        ++m_pollGeneration;
        if (ready)
            load();
    };
    // The connection is kept so that it can be cut on hiding; showing the panel again then
    // replaces the watch instead of adding another.
    if (DockCardPresentationState* presentation = panelPresentation(this))
        m_readyWatch = connect(presentation, &Observable::changed, this, follow);
    follow();
}

void SystemSettingsControlPanel::applyTint()
{
    // Switches, prominent buttons and links take the dock's accent.
    const QColor accent = DockCardEnvironment::of(this).accent;
    QPalette tinted = palette();
    // Inactive is tinted too, so the accent stays when another window has the focus. The disabled
    // group keeps its colours, so a switch that cannot be used does not look active.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        tinted.setColor(group, QPalette::Highlight, accent);
        tinted.setColor(group, QPalette::Link, accent);
    }
    setPalette(tinted);
    // Rows built before the panel reached its card are built again in its colours.
    m_renderedKey.reset();
    // With the key emptied, no string compares equal to it, so this call is certain to remake the
    // section.
    rebuild();
}

void SystemSettingsControlPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Undoes what showEvent() began, and only once per show. Clearing m_ready lets the next show
    // load afresh, and raising the number drops refreshes that finish after the panel has gone
    // from view.
    if (!m_shown)
        return;
    m_shown = false;
    disconnect(m_readyWatch);
    m_ready.reset();
    ++m_pollGeneration;
    if (m_controls)
        m_controls->cancelActivity();
    m_sound->stop();
    m_overview->cancelMonitor();
}

// Starts the one source the pane needs: sound and the overview report further changes through
// their signals, while Wi-Fi and Bluetooth have to be polled. Called from followPresentation()
// when the card becomes ready.
void SystemSettingsControlPanel::load()
{
    if (m_action == SystemSettingsAction::sound) {
        m_sound->start();
        return;
    }
    if (m_action != SystemSettingsAction::wifi && m_action != SystemSettingsAction::bluetooth) {
        m_overview->load(m_action);
        return;
    }
    if (!m_controls)
        return;
    // load() takes a number of its own, so that only its own refresh can begin the polling. If
    // followPresentation() raised the number from 4 to 5, it becomes 6 here, and the completion
    // polls only while it is still 6.
    const quint64 generation = ++m_pollGeneration;
    QPointer<SystemSettingsControlPanel> self(this);
    m_controls->refresh(m_action, false, [self, generation] {
        if (self && self->m_pollGeneration == generation)
            self->poll();
    });
}

// Plans one more refresh, whose completion calls poll() again. The interval thus runs from the end
// of one refresh to the start of the next, so a slow refresh delays the chain and does not overlap
// with its successor. The number is read here but not raised, which lets the chain go on until
// something else raises it.
void SystemSettingsControlPanel::poll()
{
    const quint64 generation = m_pollGeneration;
    const double interval = m_action == SystemSettingsAction::wifi ? wifiPollSeconds : bluetoothPollSeconds;
    QPointer<SystemSettingsControlPanel> self(this);
    // The scheduler and the gate are used without a null test because polling starts only where
    // m_controls exists, and those are made only when both were given.
    m_services.scheduler->after(this, interval, [self, generation] {
        if (!self || !self->m_shown || self->m_pollGeneration != generation)
            return;
        // An inactive desktop ends the polling until the panel shows again.
        if (self->m_services.gate->suspended())
            return;
        self->m_controls->refresh(self->m_action, false, [self, generation] {
            if (self && self->m_pollGeneration == generation)
                self->poll();
        });
    });
}

QString SystemSettingsControlPanel::structureKey() const
{
    // Only what adds, removes or reorders rows: the volume, the busy and
    // refreshing flags and the like are set on the rows in place, so a held
    // slider, an open menu and a scrolled list survive them.
    QStringList key;
    if (m_controls && (m_action == SystemSettingsAction::wifi || m_action == SystemSettingsAction::bluetooth)) {
        const SystemSettingsControls& c = *m_controls;
        const SystemConnectivitySnapshot& s = c.snapshot();
        // The first snapshot changes this entry, and that is what replaces the status row with the
        // real rows.
        key << QString::number(c.hasSnapshot());
        if (m_action == SystemSettingsAction::wifi) {
            // These values decide which of the prompt, button, link, list or note is built, so a
            // change in any of them has to remake the section. A missing network name is written
            // as a control character to keep it apart from a name that is present but empty.
            key << QString::number(c.locationStatus()) << QString::number(c.locationServicesEnabled())
                << QString::number(c.requestingNetworkAccess()) << QString::number(c.networkAccessNeedsRetry())
                << QString::number(c.isAuthorized()) << QString::number(s.wifiAvailable)
                << QString::number(s.wifiEnabled) << s.networkName.value_or("\x01")
                << QString::number(s.scanError.has_value()) << QString::number(s.wifiNamesUnavailable);
            for (const WiFiNetworkSummary& n : s.networks)
                key << n.id << n.name << QString::number(n.connected) << QString::number(n.secure)
                    << QString::number(n.saved);
            // Selecting or dropping a network adds or removes the password form. The password
            // itself is left out of the key, so typing does not replace the field under the
            // cursor.
            key << (m_selectedNetwork ? m_selectedNetwork->id : QStringLiteral("\x01"));
        } else {
            for (const BluetoothDeviceSummary& d : s.devices)
                key << d.id << d.name << QString::number(d.connected);
        }
    }
    for (const SystemSettingsDetail& detail : m_overview->details())
        key << detail.label << detail.value;
    if (m_action == SystemSettingsAction::sound) {
        // Which device is selected is not part of the key: updateValues() moves the tick in the
        // existing menu.
        for (const SoundOutputDevice& d : m_sound->outputDevices())
            key << QString::number(d.id) << d.name;
    }
    // The separator keeps neighbouring entries apart: without it "ab" and "c" would give the same
    // key as "a" and "bc", and a change between them would go unnoticed.
    return key.join(QChar(0));
}

// The common end of source signals and user actions. It is cheap to call when nothing was added or
// removed, since then only the error and the values are written.
void SystemSettingsControlPanel::rebuild()
{
    const std::optional<QString> error = m_controls ? m_controls->error() : std::nullopt;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    if (const QString key = structureKey(); key != m_renderedKey) {
        // The key is stored before the rows are made, so a rebuild() reached during that work
        // finds it current and does not start over.
        m_renderedKey = key;
        rebuildSection();
    }
    // Runs after a fresh build too, because several rows are created blank or in their default
    // state and get their text, visibility and enabled state only here.
    updateValues();
}

void SystemSettingsControlPanel::rebuildSection()
{
    // Focus and scroll position are read before anything is cleared, since hiding the old field
    // takes its focus away.
    const bool typing = m_passwordField && m_passwordField->hasFocus();
    // A list that changed keeps where it was scrolled to.
    std::optional<int> scrolled;
    if (m_values.list && m_values.list->isVisible())
        scrolled = m_values.list->verticalScrollBar()->value();
    auto* layout = static_cast<QVBoxLayout*>(m_section->layout());
    clearLayout(layout);
    // The old widgets live on until the event loop deletes them, so the pointers are dropped now;
    // otherwise updateValues() would write to hidden leftovers.
    m_passwordField = nullptr;
    m_values = {};
    switch (m_action) {
    case SystemSettingsAction::wifi: buildWiFi(layout); break;
    case SystemSettingsAction::bluetooth: buildBluetooth(layout); break;
    case SystemSettingsAction::sound: buildSound(layout); break;
    default: buildOverview(layout); break;
    }
    // An empty section is hidden so that the outer layout does not keep its spacing of 16 around
    // nothing. The old rows are still children of the section at this point, but clearLayout() hid
    // them explicitly, and the loop that follows shows only children without that mark, so they do
    // not come back.
    m_section->setVisible(layout->count() > 0);
    // Rows made while the panel shows are shown now, not on a later turn.
    for (QWidget* child : m_section->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    // The field may be gone, for example after a join that succeeded, and then the focus is not
    // restored.
    if (typing && m_passwordField)
        m_passwordField->setFocus();
    if (!scrolled)
        return;
    if (QScrollArea* list = m_values.list) {
        // The new list has no scroll range until it is laid out, and a scroll bar clamps its value
        // to the range. Activating the layout first gives it the chance to take its size.
        this->layout()->activate();
        list->verticalScrollBar()->setValue(*scrolled);
        // If the list was at 300 and the new range still ends at 0, the bar reads 0 after the
        // call, and the mismatch leads to one more try. A list that really became shorter also
        // mismatches; the second try then just clamps to its end again.
        if (list->verticalScrollBar()->value() != *scrolled) {
            // Its size is not settled yet: on the next turn.
            QPointer<QScrollArea> later(list);
            QTimer::singleShot(0, list, [later, value = *scrolled] {
                if (later)
                    later->verticalScrollBar()->setValue(value);
            });
        }
    }
}

// Writes the sources' state into the rows that exist. The pointers in m_values are null for rows
// the present section lacks, so each one is tested. What is set here must not depend on a new row
// being made, because rebuild() calls this without rebuilding whenever the key is unchanged.
void SystemSettingsControlPanel::updateValues()
{
    Values& v = m_values;
    if (m_controls && m_controls->hasSnapshot()) {
        const SystemSettingsControls& c = *m_controls;
        const SystemConnectivitySnapshot& s = c.snapshot();
        if (v.wifiSwitch) {
            // The switch shows the radio as it is, also after a click that
            // changed nothing (Option held, busy).
            const QSignalBlocker quiet(v.wifiSwitch);
            v.wifiSwitch->setChecked(s.wifiEnabled);
            v.wifiSwitch->setEnabled(s.wifiAvailable && !c.busy());
        }
        if (v.refresh)
            v.refresh->setEnabled(!c.refreshing() && !c.busy());
        if (v.refreshSpinner)
            v.refreshSpinner->setVisible(c.refreshing());
        if (v.emptyNetworks)
            v.emptyNetworks->setText(c.refreshing() ? tr("Looking for networks…") : tr("No nearby networks found."));
        for (const QPointer<QAbstractButton>& row : std::as_const(v.networkRows))
            if (row)
                row->setEnabled(!c.busy());
        // Join needs a password and idle controls, which also keeps a second join from being
        // started while one is running.
        if (v.join)
            v.join->setEnabled(!m_password.isEmpty() && !c.busy());
        if (v.bluetoothState)
            v.bluetoothState->setText(s.bluetoothEnabled ? tr("Bluetooth is on") : tr("Bluetooth is off"));
        if (v.busySpinner)
            v.busySpinner->setVisible(c.busy());
        for (const QPointer<QAbstractButton>& row : std::as_const(v.deviceRows))
            if (row)
                row->setEnabled(!c.busy() && s.bluetoothEnabled);
    }
    if (m_action != SystemSettingsAction::sound)
        return;
    const SoundOutputSource& sound = *m_sound;
    if (v.volume) {
        // A slider the user holds is the user's until let go.
        if (!v.volume->isSliderDown()) {
            // The slider's valueChanged goes to setVolume(), so without the blocker each reading
            // would be sent back to the source, and rounded: a volume of 0.4567 shows as 457 and
            // would return as 0.457.
            const QSignalBlocker quiet(v.volume);
            v.volume->setValue(int(std::lround(std::clamp(sound.volume(), 0.0, 1.0) * 1000)));
        }
        v.volume->setEnabled(sound.isAvailable());
    }
    if (v.volumeNote)
        v.volumeNote->setVisible(!sound.isAvailable());
    if (v.outputMenu) {
        // Device names are outside text: never a mnemonic.
        const QString label = sound.deviceName().isEmpty() ? tr("Select device", "Sound output") : sound.deviceName();
        // A tool button reads a single ampersand as the mark of a shortcut letter, so "A&B" is
        // passed as "A&&B" to be shown as "A&B".
        v.outputMenu->setText(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")) + QStringLiteral("  ⌃⌄"));
    }
    if (v.outputName)
        v.outputName->setText(sound.deviceName().isEmpty() ? tr("System Default", "Sound output") : sound.deviceName());
    // The tick follows the device the source reports, not the item last clicked. setChecked() does
    // not emit triggered, so this selects no device.
    for (const auto& [id, item] : std::as_const(v.outputItems))
        if (item)
            item->setChecked(sound.device() == id);
}

// Stands in for the Wi-Fi and Bluetooth rows until there is a snapshot, and remains if the panel
// has no controls at all.
void SystemSettingsControlPanel::buildStatusRow(QVBoxLayout* layout)
{
    auto* row = new QWidget(m_section);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(spinner(row));
    const QString text = tr("Checking status…");
    h->addWidget(plainLabel(text, row, 13, QFont::Normal, DockCardEnvironment::of(this).secondary()));
    h->addStretch(1);
    row->setFixedHeight(22);
    row->setAccessibleName(text);
    layout->addWidget(row);
}

void SystemSettingsControlPanel::buildOverview(QVBoxLayout* layout)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* rows = new QWidget(m_section);
    auto* v = new QVBoxLayout(rows);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    for (const SystemSettingsDetail& detail : m_overview->details()) {
        auto* h = new QHBoxLayout;
        h->setSpacing(16);
        // The label is aligned to the top so that it stays level with the first line of a value
        // that wraps.
        h->addWidget(plainLabel(detail.label, rows, 12, QFont::Normal, environment.secondary()), 0, Qt::AlignTop);
        h->addStretch(1);
        QLabel* value = plainLabel(detail.value, rows, 12, QFont::Medium);
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        h->addWidget(value);
        v->addLayout(h);
    }
    // Without details nothing is added, which leaves the layout empty and lets rebuildSection()
    // hide the section. The container was never shown and has no handlers, so it can be deleted
    // directly.
    if (!m_overview->details().isEmpty())
        layout->addWidget(rows);
    else
        delete rows;
}

// --- Wi-Fi ---

void SystemSettingsControlPanel::buildWiFi(QVBoxLayout* layout)
{
    if (!m_controls || !m_controls->hasSnapshot()) {
        buildStatusRow(layout);
        return;
    }
    const SystemSettingsControls& c = *m_controls;
    const SystemConnectivitySnapshot& s = c.snapshot();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    QWidget* parent = m_section;

    auto* power = new QCheckBox(tr("Wi-Fi"), parent);
    power->setObjectName(QStringLiteral("wifiSwitch"));
    power->setAccessibleName(tr("Wi-Fi"));
    power->setChecked(s.wifiEnabled);
    // clicked is sent for the user's clicks and not for setChecked(), so updateValues() cannot
    // switch the radio by itself. The box has already flipped when the handler runs; if the
    // request changes nothing, updateValues() turns it back to what the snapshot says.
    connect(power, &QCheckBox::clicked, this, [this](bool on) {
        m_controls->setWiFiPower(on);
        updateValues();
    });
    m_values.wifiSwitch = power;
    layout->addWidget(power);

    if (s.networkName && !s.networkName->isEmpty()) {
        auto* status = new QWidget(parent);
        auto* h = new QHBoxLayout(status);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        h->addWidget(symbolLabel(QStringLiteral("checkmark.circle.fill"), 13, environment.accent, status));
        QLabel* name = plainLabel(*s.networkName, status, 13, QFont::Medium);
        name->setObjectName(QStringLiteral("status"));
        h->addWidget(name);
        h->addStretch(1);
        layout->addWidget(status);
    } else {
        const QString unavailable = desktopWords() == DesktopWords::thisDesktop
                                        ? tr("Wi-Fi is unavailable on this computer.")
                                        : tr("Wi-Fi is unavailable on this Mac.");
        // Availability is tested first, so a computer without a Wi-Fi interface reads as
        // unavailable and not as switched off.
        const QString text = !s.wifiAvailable ? unavailable
                             : s.wifiEnabled  ? tr("Wi-Fi is on")
                                              : tr("Wi-Fi is off");
        QLabel* status = plainLabel(text, parent, 13, QFont::Normal, environment.secondary());
        status->setObjectName(QStringLiteral("status"));
        layout->addWidget(status);
    }
    // With the radio off the section ends here, without the permission prompt, the list or the
    // password form.
    if (!s.wifiEnabled)
        return;

    const bool authorized = c.isAuthorized();
    // Both conditions are needed. A list with networks is shown whatever the permission says, and
    // an empty one with the permission granted goes on to the notes about hidden names or no
    // networks.
    if (s.networks.isEmpty() && !authorized) {
        // Without the Location permission the system hides network names.
        QLabel* prompt = plainLabel(c.locationServicesEnabled()
                                        ? tr("Allow location access to see nearby Wi-Fi networks.")
                                        : tr("Turn on Location Services to see nearby Wi-Fi networks."),
                                    parent, 11, QFont::Normal, environment.secondary());
        prompt->setWordWrap(true);
        layout->addWidget(prompt);
        auto addLocationLink = [this, layout, parent] {
            auto* link = new QPushButton(tr("Location Settings…"), parent);
            link->setObjectName(QStringLiteral("locationSettings"));
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            connect(link, &QPushButton::clicked, this, &SystemSettingsControlPanel::openLocationSettings);
            layout->addWidget(link, 0, Qt::AlignLeft);
        };
        // Only an undecided permission can be asked for from here. Once it has been decided, or
        // while Location Services are off, the system's settings are the place to change it, so
        // the link alone is offered.
        if (c.locationStatus() == LocationAuthorization::notDetermined && c.locationServicesEnabled()) {
            // During a request the button gives way to a spinner, so a second request cannot be
            // started from here.
            if (c.requestingNetworkAccess()) {
                auto* waiting = new QWidget(parent);
                auto* h = new QHBoxLayout(waiting);
                h->setContentsMargins(0, 0, 0, 0);
                h->setSpacing(8);
                h->addWidget(spinner(waiting));
                h->addWidget(plainLabel(tr("Waiting for location access…"), waiting, 11));
                h->addStretch(1);
                waiting->setAccessibleName(tr("Waiting for location access…"));
                layout->addWidget(waiting);
            } else {
                auto* ask = new QPushButton(c.networkAccessNeedsRetry() ? tr("Try again") : tr("Show networks"), parent);
                ask->setObjectName(QStringLiteral("networkAccess"));
                connect(ask, &QPushButton::clicked, this, &SystemSettingsControlPanel::showNetworkAccess);
                layout->addWidget(ask, 0, Qt::AlignLeft);
            }
            // After an attempt that needs a retry, the link stands beside the button as another
            // way forward in case the system shows no prompt.
            if (c.networkAccessNeedsRetry()) {
                QLabel* hint = plainLabel(tr("If no prompt appears, open Location Settings and allow Morvick."), parent,
                                          11, QFont::Normal, environment.secondary());
                hint->setWordWrap(true);
                layout->addWidget(hint);
                addLocationLink();
            }
        } else {
            addLocationLink();
        }
        return;
    }

    // The networks.
    auto* header = new QHBoxLayout;
    header->addWidget(plainLabel(tr("Networks"), parent, 11, QFont::DemiBold, environment.secondary()));
    header->addStretch(1);
    auto* refresh = new QToolButton(parent);
    refresh->setObjectName(QStringLiteral("refreshNetworks"));
    refresh->setAutoRaise(true);
    refresh->setIcon(QIcon(symbolPixmap(QStringLiteral("arrow.clockwise"), 12, environment.secondary(), parent)));
    refresh->setAccessibleName(tr("Refresh networks"));
    refresh->setToolTip(tr("Refresh networks"));
    connect(refresh, &QToolButton::clicked, this, [this] { m_controls->refresh(SystemSettingsAction::wifi, true); });
    header->addWidget(refresh);
    m_values.refresh = refresh;
    // Built in every list header but shown only during a refresh: updateValues() decides, straight
    // after the build.
    m_values.refreshSpinner = spinner(parent);
    header->addWidget(m_values.refreshSpinner);
    layout->addLayout(header);

    if (!s.networks.isEmpty()) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        for (const WiFiNetworkSummary& network : s.networks) {
            auto* row = new QPushButton(list);
            row->setObjectName(QStringLiteral("network"));
            row->setProperty("networkID", network.id);
            row->setFlat(true);
            row->setFixedHeight(40);
            m_values.networkRows.append(row);
            QColor fill = environment.accent;
            fill.setAlphaF(0.10f);
            row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 9px; background: %1; }")
                                   .arg(rgba(network.connected ? fill : environment.wash(0.025))));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(8, 0, 8, 0);
            h->setSpacing(10);
            QLabel* glyph = symbolLabel(network.connected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("wifi"),
                                        12, network.connected ? environment.accent : environment.primary(), row);
            glyph->setFixedWidth(22);
            h->addWidget(glyph);
            h->addWidget(plainLabel(network.name, row, 12, QFont::Medium));
            h->addStretch(1);
            if (network.secure)
                h->addWidget(symbolLabel(QStringLiteral("lock.fill"), 10, environment.secondary(), row));
            const QString verb = network.connected ? tr("Disconnect") : tr("Connect");
            row->setToolTip(verb);
            row->setAccessibleName(network.name + QStringLiteral(" — ")
                                   + (network.connected ? tr("Disconnect", "Wi-Fi action") : tr("Connect", "Wi-Fi action")));
            // The row keeps its own copy of the network. A later snapshot can replace the list
            // while the row stays, as long as the structure key does not change, and a reference
            // into the old list would then dangle.
            connect(row, &QPushButton::clicked, this, [this, network] { clickNetwork(network); });
            rows->addWidget(row);
        }
        m_values.list = new ContentSizedScrollView(252, list, parent);
        layout->addWidget(m_values.list);
    } else if (s.wifiNamesUnavailable) {
        const QString why = desktopWords() == DesktopWords::thisDesktop
            ? tr("The Wi-Fi networks nearby do not show their names.")
            : tr("macOS is hiding network names. Check Morvick in Location Services.");
        QLabel* hidden = plainLabel(why, parent, 13,
                                    QFont::Normal, environment.secondary());
        hidden->setWordWrap(true);
        layout->addWidget(hidden);
        auto* link = new QPushButton(tr("Location Settings…"), parent);
        link->setFlat(true);
        connect(link, &QPushButton::clicked, this, &SystemSettingsControlPanel::openLocationSettings);
        layout->addWidget(link, 0, Qt::AlignLeft);
    } else if (!s.scanError) {
        // Created blank because the wording depends on whether a refresh is running, which is not
        // in the structure key; updateValues() writes it. After a scan error the row is left out,
        // so a failed scan does not read as an empty neighbourhood.
        m_values.emptyNetworks = plainLabel({}, parent, 13, QFont::Normal, environment.secondary());
        layout->addWidget(m_values.emptyNetworks);
    }

    if (!m_selectedNetwork)
        return;
    auto* form = new QFrame(parent);
    form->setObjectName(QStringLiteral("passwordForm"));
    form->setStyleSheet(QStringLiteral("QFrame#passwordForm { border-radius: 10px; background: %1; }")
                            .arg(rgba(environment.wash(0.04))));
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(8);
    v->addWidget(plainLabel(m_selectedNetwork->name, form, 12, QFont::DemiBold));
    auto* field = new QLineEdit(form);
    field->setObjectName(QStringLiteral("password"));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(tr("Network password"));
    // A rebuild caused by a changed network list makes a new field, and this puts the typed text
    // back. textEdited is sent for typing and not for setText(), so filling the field does not
    // call setPassword().
    field->setText(m_password);
    field->setMinimumHeight(32);
    field->setFont(panelFont(12));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 10px; padding: 0 10px; background: %1; }")
                             .arg(rgba(environment.wash(DockCardEnvironment::cardFill))));
    connect(field, &QLineEdit::textEdited, this, &SystemSettingsControlPanel::setPassword);
    m_passwordField = field;
    v->addWidget(field);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(tr("Cancel"), form);
    cancel->setObjectName(QStringLiteral("cancelJoin"));
    connect(cancel, &QPushButton::clicked, this, &SystemSettingsControlPanel::cancelPasswordForm);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* join = new QPushButton(tr("Join"), form);
    join->setObjectName(QStringLiteral("join"));
    // Join starts without an enabled state of its own; updateValues() sets it from m_password.
    m_values.join = join;
    join->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 3px 12px; }"
                                       "QPushButton:disabled { background: %2; color: %3; }")
                            .arg(rgba(environment.accent), rgba(environment.wash(0.1)), rgba(environment.tertiary())));
    connect(join, &QPushButton::clicked, this, &SystemSettingsControlPanel::joinSelected);
    buttons->addWidget(join);
    v->addLayout(buttons);
    layout->addWidget(form);
}

void SystemSettingsControlPanel::setPassword(const QString& password)
{
    // The structure key stays the same here, so rebuild() gets as far as enabling or disabling
    // Join and leaves the field and its cursor untouched.
    m_password = password;
    rebuild();
}

// Sorts a click into three cases: a connected network is disconnected, a secure one without a
// saved secret opens the password form, and an open or saved one is joined directly. The reference
// points into the copy held by the clicked row's handler. It stays valid across rebuild() only
// because clearLayout() deletes rows later; deleting them at once would leave it dangling before
// join().
void SystemSettingsControlPanel::clickNetwork(const WiFiNetworkSummary& network)
{
    if (!m_controls)
        return;
    // A form left open for another network is closed before disconnecting, and its password goes
    // with it.
    if (network.connected) {
        m_selectedNetwork.reset();
        m_password.clear();
        rebuild();
        m_controls->disconnectWiFi();
        return;
    }
    // For example, a secure network that is saved skips this branch and is tried with no password
    // given.
    if (network.secure && !network.saved) {
        m_selectedNetwork = network;
        m_password.clear();
        rebuild();
        return;
    }
    m_selectedNetwork.reset();
    m_password.clear();
    rebuild();
    QPointer<SystemSettingsControlPanel> self(this);
    // The callback keeps its own copy of the network and a weak pointer to the panel, because the
    // attempt can end after both the row and the panel are gone. A failed join of an open network
    // brings up no form, as there is no secret to ask for.
    m_controls->join(network, std::nullopt, [self, network](bool joined) {
        // A saved secret that no longer works: ask for one.
        if (self && !joined && network.secure) {
            self->m_selectedNetwork = network;
            self->rebuild();
        }
    });
}

void SystemSettingsControlPanel::joinSelected()
{
    if (!m_controls || !m_selectedNetwork)
        return;
    QPointer<SystemSettingsControlPanel> self(this);
    // Only success closes the form. After a failure the selection and the typed password stay, so
    // the user can correct the password and press Join again.
    m_controls->join(*m_selectedNetwork, m_password, [self](bool joined) {
        if (self && joined) {
            self->m_selectedNetwork.reset();
            self->m_password.clear();
            self->rebuild();
        }
    });
}

void SystemSettingsControlPanel::cancelPasswordForm()
{
    m_selectedNetwork.reset();
    m_password.clear();
    rebuild();
}

void SystemSettingsControlPanel::showNetworkAccess()
{
    if (!m_controls)
        return;
    // The hook is optional, so it is tested before the call. It runs first, before another window
    // or program can come to the front.
    if (m_store && m_store->willActivateExternalItem)
        m_store->willActivateExternalItem();
    // The network-access window asks for the permission on these controls.
    m_controls->setNetworkAccessWindowPresented(true);
    const SystemSettingsServices& s = m_services;
    // The window takes its services by reference, so all four must exist. Without any one of them
    // the permission is requested directly, with no window of its own.
    if (s.scheduler && s.workspace && s.appearance && s.images)
        NetworkAccessWindow::shared({*s.scheduler, *s.workspace, *s.appearance, *s.images}).show(*m_controls);
    else
        m_controls->requestNetworkAccess();
}

void SystemSettingsControlPanel::openLocationSettings()
{
    if (m_store && m_store->willActivateExternalItem)
        m_store->willActivateExternalItem();
    // The panel stays open here, so it can be passed along itself; openSettings() dismisses the
    // panel first and passes the store.
    if (m_services.workspace)
        m_services.workspace->openURLs({locationSettingsURL()}, {}, {}, this, settingsOpenFailureTo(m_store));
}

// --- Bluetooth ---

void SystemSettingsControlPanel::buildBluetooth(QVBoxLayout* layout)
{
    if (!m_controls || !m_controls->hasSnapshot()) {
        buildStatusRow(layout);
        return;
    }
    const SystemSettingsControls& c = *m_controls;
    const SystemConnectivitySnapshot& s = c.snapshot();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    QWidget* parent = m_section;

    auto* header = new QHBoxLayout;
    QLabel* state = plainLabel({}, parent, 13, QFont::Normal, environment.secondary());
    state->setObjectName(QStringLiteral("status"));
    header->addWidget(state);
    header->addStretch(1);
    // Whether Bluetooth is on is not in the structure key, so the label is made blank and
    // updateValues() fills it. Switching Bluetooth off therefore disables the device rows in place
    // and keeps the list where it was scrolled.
    m_values.bluetoothState = state;
    m_values.busySpinner = spinner(parent);
    header->addWidget(m_values.busySpinner);
    layout->addLayout(header);

    if (s.devices.isEmpty()) {
        layout->addWidget(plainLabel(tr("No paired devices."), parent, 13, QFont::Normal, environment.secondary()));
        return;
    }
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (const BluetoothDeviceSummary& device : s.devices) {
        auto* row = new QPushButton(list);
        row->setObjectName(QStringLiteral("device"));
        row->setProperty("deviceID", device.id);
        row->setFlat(true);
        m_values.deviceRows.append(row);
        row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 10px; background: %1; }")
                               .arg(rgba(environment.wash(DockCardEnvironment::cardFill))));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(10, 10, 10, 10);
        h->setSpacing(10);
        h->addWidget(paneIconLabel(SystemSettingsAction::bluetooth, 28, m_services, row));
        auto* text = new QVBoxLayout;
        text->setSpacing(3);
        text->addWidget(plainLabel(device.name, row, 12, QFont::Medium));
        // This text can be fixed at build time, since a device's connected state is part of the
        // structure key and a change makes a new row.
        text->addWidget(plainLabel(device.connected ? tr("Connected") : tr("Not connected"), row, 11, QFont::Normal,
                                   environment.secondary()));
        h->addLayout(text);
        h->addStretch(1);
        h->addWidget(symbolLabel(device.connected ? QStringLiteral("xmark.circle.fill") : QStringLiteral("plus.circle.fill"),
                                 14, device.connected ? environment.secondary() : environment.accent, row));
        row->setMinimumHeight(48);
        row->setAccessibleName((device.connected ? tr("Disconnect", "Bluetooth") : tr("Connect", "Bluetooth"))
                               + QLatin1Char(' ') + device.name);
        row->setAccessibleDescription(device.connected ? tr("Disconnect device") : tr("Connect device"));
        // Qt guesses from the content whether a tooltip is rich text, so the device name is
        // escaped to keep any markup in it visible as plain characters.
        row->setToolTip(plainToolTip(device.connected ? tr("Disconnect %1").arg(device.name)
                                                      : tr("Connect %1").arg(device.name)));
        // The copied device carries the connected state the row was built with, so the click asks
        // for the action the row displays, even if the snapshot has been replaced since.
        connect(row, &QPushButton::clicked, this, [this, device] {
            m_controls->toggleBluetoothConnection(device.id, device.connected);
        });
        rows->addWidget(row);
    }
    m_values.list = new ContentSizedScrollView(264, list, parent);
    layout->addWidget(m_values.list);
}

// --- Sound output ---

void SystemSettingsControlPanel::buildSound(QVBoxLayout* layout)
{
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    QWidget* parent = m_section;
    SoundOutputSource& sound = *m_sound;

    auto* output = new QHBoxLayout;
    output->addWidget(plainLabel(tr("Output"), parent, 13));
    output->addStretch(1);
    // An empty list gets a plain name label in place of a menu that would have nothing to choose
    // from. Devices coming or going change the structure key, so the panel moves between the two
    // forms by itself.
    const QList<SoundOutputDevice> devices = sound.outputDevices();
    if (!devices.isEmpty()) {
        auto* menuButton = new QToolButton(parent);
        menuButton->setObjectName(QStringLiteral("outputMenu"));
        menuButton->setAutoRaise(true);
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_values.outputMenu = menuButton;
        menuButton->setFont(panelFont(11));
        menuButton->setAccessibleName(tr("Output device"));
        auto* menu = new QMenu(menuButton);
        for (const SoundOutputDevice& device : devices) {
            QAction* item = menu->addAction(QString(device.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
            item->setCheckable(true);
            // Each action is stored with its device's id, so updateValues() can tick the right one
            // by id even when two devices have the same name.
            m_values.outputItems.append({device.id, item});
            connect(item, &QAction::triggered, this, [this, id = device.id] { m_sound->selectOutputDevice(id); });
        }
        menuButton->setMenu(menu);
        output->addWidget(menuButton);
    } else {
        QLabel* name = plainLabel({}, parent, 11, QFont::Normal, environment.secondary());
        name->setObjectName(QStringLiteral("outputName"));
        m_values.outputName = name;
        output->addWidget(name);
    }
    layout->addLayout(output);

    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("volume"));
    // The slider works in whole numbers, so the volume from 0 to 1 is spread over 1000 steps: 250
    // is sent as 0.25. A single step of 10 is one percent and a page step of 100 is ten.
    slider->setRange(0, 1000);
    slider->setSingleStep(10);
    slider->setPageStep(100);
    auto* trackStyle = new VolumeTrackStyle;
    // QWidget::setStyle() does not take ownership, so the style is made a child of the slider and
    // goes when the slider is rebuilt.
    trackStyle->setParent(slider);
    slider->setStyle(trackStyle);
    slider->setAccessibleName(tr("Volume"));
    // valueChanged covers dragging, clicks on the track, the keyboard and the wheel alike. It is
    // connected after the range is set, so building the slider sends no volume.
    connect(slider, &QSlider::valueChanged, this, [this](int value) { m_sound->setVolume(value / 1000.0); });
    m_values.volume = slider;
    layout->addWidget(slider);
    // The note is always built, and updateValues() shows it only while the source is unavailable,
    // the same condition that disables the slider.
    m_values.volumeNote = plainLabel(tr("Volume controlled by device"), parent, 11, QFont::Normal, environment.secondary());
    layout->addWidget(m_values.volumeNote);
}

// --- The settings row ---

void SystemSettingsControlPanel::dismiss() { DockCardWindow::dismiss(this); }

void SystemSettingsControlPanel::openSettings()
{
    // While Option is held or the desktop is inactive a click does nothing, and the panel stays
    // open.
    if (optionHeld() || (m_services.gate && m_services.gate->suspended()))
        return;
    // Everything needed afterwards is taken into locals, because dismissing the card may destroy
    // this panel. From dismiss() on, no member may be touched, which is also why the store and not
    // the panel is passed to openURLs().
    const QUrl url = settingsURL(m_action);
    Workspace* workspace = m_services.workspace;
    QPointer<DockStore> store = m_store;
    dismiss();
    if (store && store->willActivateExternalItem)
        store->willActivateExternalItem();
    if (workspace)
        workspace->openURLs({url}, {}, {}, store.data(), settingsOpenFailureTo(store));
}

// --- The tile's card ---

struct SystemSettingsActionsCard::Private {
    DockApplication application;
    // Held by reference, so the store has to outlive the card.
    DockStore& store;
    // One box for each entry of systemSettingsDockChoices(), in the same order; rebuild() relies
    // on that to match a box to its action by index.
    QList<QCheckBox*> switches;
};

SystemSettingsActionsCard::SystemSettingsActionsCard(const DockApplication& application, DockStore& store,
                                                     QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(Private{application, store, {}}))
{
    setObjectName(QStringLiteral("systemSettingsActionsCard"));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(plainLabel(tr("Quick settings"), this, 13, QFont::DemiBold));
    heading->addWidget(plainLabel(tr("Choose up to three icons for the Dock."), this, 11, QFont::Normal,
                                  environment.secondary()));
    layout->addLayout(heading);

    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("choices"));
    group->setStyleSheet(QStringLiteral("QFrame#choices { border-radius: 12px; background: %1; }")
                             .arg(rgba(environment.wash(DockCardEnvironment::cardFill))));
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (SystemSettingsAction action : systemSettingsDockChoices()) {
        // The line goes above each row except Wi-Fi's, which counts on Wi-Fi being the first
        // choice; were it moved down, the group would begin with a line.
        if (action != SystemSettingsAction::wifi) {
            auto* divider = new QFrame(group);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1; margin-left: 50px;").arg(rgba(environment.wash(0.06))));
            rows->addWidget(divider);
        }
        auto* row = new QWidget(group);
        row->setFixedHeight(44);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(12, 0, 12, 0);
        h->setSpacing(10);
        h->addWidget(paneIconLabel(action, 28, SystemSettingsServices::shared(), row));
        h->addWidget(plainLabel(title(action), row, 12, QFont::Medium));
        h->addStretch(1);
        auto* choice = new QCheckBox(row);
        choice->setObjectName(rawValue(action));
        choice->setAccessibleName(title(action));
        // clicked is not sent by setChecked(), so rebuild() can set the boxes without writing to
        // the store.
        connect(choice, &QCheckBox::clicked, this, [this, action](bool on) { setChosen(action, on); });
        h->addWidget(choice);
        d->switches.append(choice);
        rows->addWidget(row);
    }
    layout->addWidget(group);
    layout->addWidget(plainLabel(tr("More settings coming soon."), this, 11, QFont::Normal, environment.tertiary()));

    connect(&store, &Observable::changed, this, &SystemSettingsActionsCard::rebuild);
    // The boxes start unchecked, and this first call brings them in line with the store.
    rebuild();
}

SystemSettingsActionsCard::~SystemSettingsActionsCard() = default;

void SystemSettingsActionsCard::rebuild()
{
    const QList<SystemSettingsAction> chosen = d->store.itemConfiguration(d->application).settingsActions;
    const QList<SystemSettingsAction>& choices = systemSettingsDockChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        QCheckBox* choice = d->switches[i];
        // With three actions chosen, the other boxes are disabled and the three stay free to be
        // cleared. With one chosen, its own box is locked and the rest can be added. With two,
        // every box is enabled.
        const bool on = chosen.contains(choices[i]);
        choice->setChecked(on);
        // Never a fourth icon, never none.
        choice->setEnabled(on ? chosen.size() > 1 : chosen.size() < 3);
    }
}

void SystemSettingsActionsCard::setChosen(SystemSettingsAction action, bool on)
{
    // The list is read from the store anew, so a change made elsewhere since the last rebuild is
    // kept. A new action goes to the end, which makes the stored order the order of choosing.
    QList<SystemSettingsAction> chosen = d->store.itemConfiguration(d->application).settingsActions;
    if (on)
        chosen.append(action);
    else
        chosen.removeAll(action);
    d->store.setSettingsActions(d->application, chosen);
    // Called even though the store's change signal leads here too, so the boxes show what the
    // store holds even if it kept the old list and sent nothing.
    rebuild();
}

QWidget* makeSystemSettingsCardContent(const DockApplication& application, DockStore& store, QWidget* parent)
{
    return new SystemSettingsActionsCard(application, store, parent);
}

// Can return null, so the caller has to test the result before using it. Otherwise the new panel
// belongs to the parent, as usual in Qt.
QWidget* makeSystemSettingsPanel(SystemSettingsAction action, DockStore& store, QWidget* parent)
{
    const SystemSettingsServices& services = SystemSettingsServices::shared();
    // No panel opens while nobody can see the desktop.
    if (services.gate && services.gate->suspended())
        return nullptr;
    return new SystemSettingsControlPanel(action, &store, services, parent);
}

} // namespace morvick
