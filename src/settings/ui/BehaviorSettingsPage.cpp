/*
 * Builds the page that sets how the dock behaves and keeps it in step with the store. Input and
 * display take separate paths: a control calls edit(), which hands a changed copy of the
 * preferences to the store, while showPreferences() reads the store again whenever it, the
 * permissions or the window reservation service signals a change. build() creates the rows and has
 * to come first, because the redraw uses their pointers unchecked. A language change discards the
 * body and builds it anew. The exclusion list is handled apart, rebuilt only when its contents
 * differ from what is on screen.
 */
#include "settings/ui/BehaviorSettingsPage.h"

#include "dock/model/DockStore.h"
#include "platform/Workspace.h"
#include "settings/ui/SettingsKit.h"
#include "system/windows/WindowReservationService.h"
#include "system/workspace/PermissionsCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// Gives the sentence under the overlap picker for the chosen mode. It is a free function, so it
// borrows the page's tr() to keep its strings in the page's translation context.
QString overlapDetail(WindowOverlap overlap)
{
    switch (overlap) {
    case WindowOverlap::reserve:
        return BehaviorSettingsPage::tr(
            "Like a desktop panel: maximized and tiled windows stop at Morvick. Full-screen windows are unaffected.");
    case WindowOverlap::hide:
        return BehaviorSettingsPage::tr("The Dock hides while the window in front touches it, and in full screen. "
                                        "It returns when the pointer reaches the edge.");
    case WindowOverlap::ignore:
        return BehaviorSettingsPage::tr("Windows can go under the Dock.");
    }
    // Reached only by a value outside the three modes. The switch has no default, so compilers
    // that check enum switches can point out a mode added later without a sentence.
    return {};
}

// A row that names a missing permission and the button that asks for it.
SettingsRow* permissionRow(const QString& title, const QString& detail, const QString& action, QObject* context,
                           std::function<void()> run)
{
    auto* row = new SettingsRow(title, detail);
    auto* button = new QPushButton(action);
    makeProminent(button);
    row->setAccessory(button);
    // The context is the receiver, so the connection ends when either the button or the context is
    // destroyed. A rebuild of the page deletes the button and takes the connection along.
    QObject::connect(button, &QPushButton::clicked, context, std::move(run));
    return row;
}

} // namespace

// build() runs before the connections are made because each of these signals ends in
// showPreferences(), which dereferences rows that are null until then. All three sources share
// that one redraw, so it does not matter which of them changed or in what order they report.
BehaviorSettingsPage::BehaviorSettingsPage(DockStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&m_store, &DockStore::changed, this, [this] { showPreferences(); });
    connect(&m_store.permissions(), &PermissionsCenter::changed, this, [this] { showPreferences(); });
    connect(&m_store.windowSpace(), &WindowReservationService::changed, this, [this] { showPreferences(); });
    // Granted in the desktop's settings and switched back: the rows follow.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_store.permissions().refreshSystemPermissions();
    });
}

// Every write from this page passes through here. The change is applied to a fresh copy of the
// store's current preferences, so fields the caller leaves alone keep the value they have at that
// moment. Nothing on the page is updated here; the rows follow when the store signals a change.
void BehaviorSettingsPage::edit(const std::function<void(DockPreferences&)>& change)
{
    DockPreferences preferences = m_store.preferences();
    change(preferences);
    m_store.setPreferences(std::move(preferences));
}

// Deleting the old body destroys every row in it, so each member pointer set below must be
// assigned again on every run. The delete is immediate, which rules out calling this from a signal
// of a control inside the body; the callers are the constructor and changeEvent().
void BehaviorSettingsPage::build()
{
    delete m_body;
    // The new exclusion list starts empty, so the record of what is shown must be empty too.
    // Otherwise, with two stored exclusions, showExclusions() would find both lists equal after a
    // language change, return early and leave the list blank.
    m_shownExclusions.clear();
    auto* page = new SettingsPage(this);
    m_body = page;
    layout()->addWidget(page);

    // Makes a row tied to one bool of the preferences. The member pointer is captured by value
    // because the slot runs long after build() has returned. The inner lambda may capture by
    // reference, since edit() calls it before returning. Showing the stored value is left to
    // showPreferences(), so a new toggle needs a line there as well.
    auto toggle = [this](SettingsGroup* group, const QString& title, const QString& detail, const QString& symbol,
                         bool DockPreferences::*field) {
        auto* row = new SettingsToggleRow(title, detail, symbol);
        connect(row, &SettingsToggleRow::toggled, this,
                [this, field](bool on) { edit([&](DockPreferences& preferences) { preferences.*field = on; }); });
        group->add(row);
        return row;
    };

    auto* dock = new SettingsGroup;
    dock->setHeader(tr("Dock"));
    m_autoHide = toggle(dock, tr("Automatically hide and show the Dock"),
                        tr("The Dock slides away and returns when the pointer reaches the screen edge."),
                        QStringLiteral("go-down"), &DockPreferences::autoHide);
    dock->addDivider();
    m_indicators = toggle(dock, tr("Show indicators for open applications"), tr("A dot under each app that is running."),
                          QStringLiteral("media-record"), &DockPreferences::showIndicators);
    dock->addDivider();
    m_previews = toggle(dock, tr("Show window previews"),
                        tr("Resting the pointer on an open app shows its windows on this desktop; click one to bring "
                           "it forward. Morvick captures them only while the preview is open."),
                        QStringLiteral("window-new"), &DockPreferences::windowPreviews);
    // What add() returns is kept because showPreferences() shows or hides it. The row is created
    // whatever the permission is, so a later grant or loss needs no rebuild.
    m_screenRecording = dock->add(
        permissionRow(tr("Screen recording needed"), tr("Allow Morvick to record the screen in Settings → Privacy."),
                      tr("Allow window previews"), this,
                      [this] {
                          // Asking while the desktop is locked or asleep would go unseen.
                          m_store.permissions().openPrivacySettings(QStringLiteral("ScreenCapture"));
                      }),
        40);
    page->add(dock);

    auto* desktopDock = new SettingsGroup;
    desktopDock->setHeader(tr("Desktop dock"));
    // Not made with the toggle helper because the row and the field have opposite senses:
    // switching the row on stores hideSystemDock = false. showPreferences() inverts it again when
    // it displays the value.
    m_systemDock = new SettingsToggleRow(tr("Show the desktop's own dock alongside Morvick"), {},
                                         QStringLiteral("user-desktop"));
    connect(m_systemDock, &SettingsToggleRow::toggled, this,
            [this](bool shown) { edit([&](DockPreferences& preferences) { preferences.hideSystemDock = !shown; }); });
    desktopDock->add(m_systemDock);
    desktopDock->addDivider();
    m_restore = toggle(desktopDock, tr("Restore the desktop's dock when quitting"),
                       tr("Turn off to keep the desktop's dock hiding after quitting. It can still appear at the "
                          "screen edge."),
                       QStringLiteral("edit-undo"), &DockPreferences::restoreSystemDockOnExit);
    desktopDock->addDivider();
    auto* desktopSettings = new SettingsRow(
        tr("Desktop settings"),
        tr("Window minimizing effects are managed by the desktop. These settings apply to Morvick only."),
        QStringLiteral("preferences-system"));
    auto* open = new QPushButton(tr("Open…"));
    desktopSettings->setAccessory(open);
    connect(open, &QPushButton::clicked, this, [this] { openDesktopSettings(); });
    desktopDock->add(desktopSettings);
    page->add(desktopDock);

    auto* windows = new SettingsGroup;
    windows->setHeader(tr("Window Management"));
    m_overlap = new SettingsPickerRow(tr("When a window reaches the Dock"), {}, QStringLiteral("window"));
    // Each option carries its enumerator as an int. The same number comes back through picked and
    // is cast to WindowOverlap, and showPreferences() passes it to select the current option, so
    // all three places must use the same conversion.
    m_overlap->addOption(tr("Reserve space"), int(WindowOverlap::reserve));
    m_overlap->addOption(tr("Hide the Dock"), int(WindowOverlap::hide));
    m_overlap->addOption(tr("Do nothing"), int(WindowOverlap::ignore));
    connect(m_overlap, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        edit([&](DockPreferences& preferences) { preferences.windowOverlap = WindowOverlap(value.toInt()); });
    });
    windows->add(m_overlap);
    m_paused = windows->add(
        new SettingsNote(tr("Paused while the Dock automatically hides."), QStringLiteral("media-playback-pause")), 40);
    m_accessibility = windows->add(
        permissionRow(tr("Accessibility needed"), tr("Allow Morvick to move windows in Settings → Accessibility."),
                      tr("Allow window management"), this,
                      [this] { m_store.windowSpace().requestAccessibility(); }),
        40);
    // Kept so that it can be hidden together with the exclusion editor; otherwise a line would
    // remain with nothing under it.
    m_exclusionsDivider = windows->addDivider();

    auto* exclusions = new QWidget;
    auto* exclusionsLayout = new QVBoxLayout(exclusions);
    exclusionsLayout->setContentsMargins(0, 0, 0, 0);
    exclusionsLayout->setSpacing(8);
    auto* exclusionsRow = new SettingsRow(tr("Apps Morvick never resizes"),
                                          tr("For apps that undo the adjustment. Their windows can still go under "
                                             "the Dock."));
    auto* add = new QPushButton(tr("Add App…"));
    exclusionsRow->setAccessory(add);
    connect(add, &QPushButton::clicked, this, [this] { chooseApplications(); });
    exclusionsLayout->addWidget(exclusionsRow);
    // Filled by showExclusions(). It must hold row widgets only: the code that empties it calls
    // item->widget() without a null check, so a spacer or nested layout added here would crash it.
    m_exclusionList = new QVBoxLayout;
    m_exclusionList->setSpacing(8);
    exclusionsLayout->addLayout(m_exclusionList);
    m_exclusions = windows->add(exclusions, 40);
    page->add(windows);

    auto* animations = new SettingsGroup;
    animations->setHeader(tr("Animations"));
    m_animations = toggle(animations, tr("Enable animations"),
                          tr("Disabling animations keeps magnification instant. Reduced motion is always respected."),
                          QStringLiteral("starred"), &DockPreferences::animationsEnabled);
    animations->addDivider();
    m_opening = toggle(animations, tr("Animate opening applications"), tr("An app's icon bounces while it opens."),
                       QStringLiteral("go-up"), &DockPreferences::animateOpeningApps);
    page->add(animations);
    // Comes last because it touches every row created above, and it also fills the exclusion list
    // for the first time.
    showPreferences();
}

// Copies the whole state from the store to the rows, without working out what changed, so it can
// run after any signal and any number of times. Visibility and enabled state are derived here as
// well, which keeps build() free of conditions.
void BehaviorSettingsPage::showPreferences()
{
    const DockPreferences& preferences = m_store.preferences();
    m_autoHide->showValue(preferences.autoHide);
    m_indicators->showValue(preferences.showIndicators);
    m_previews->showValue(preferences.windowPreviews);
    // The request is offered only while previews are switched on, since the permission is of no
    // use to this page otherwise.
    m_screenRecording->setVisible(preferences.windowPreviews && !m_store.permissions().screenRecording());
    m_systemDock->showValue(!preferences.hideSystemDock);
    m_restore->showValue(preferences.restoreSystemDockOnExit);
    // Restoring has a meaning only if the desktop's dock is being hidden. The row is disabled
    // rather than cleared, so the stored choice is still shown and returns with the other setting.
    m_restore->setEnabled(preferences.hideSystemDock);
    m_overlap->showValue(int(preferences.windowOverlap));
    m_overlap->setDetail(overlapDetail(preferences.windowOverlap));
    // Reserving and hiding both react to windows; ignoring does not. With reserve and automatic
    // hiding on, the paused note shows. With reserve, automatic hiding off and no accessibility
    // access, the permission row shows. With ignore, neither does. The two conditions test
    // autoHide in opposite ways, so they cannot both be visible.
    const bool fitting = preferences.windowOverlap != WindowOverlap::ignore;
    m_paused->setVisible(fitting && preferences.autoHide);
    m_accessibility->setVisible(fitting && !preferences.autoHide && !m_store.windowSpace().accessibilityGranted());
    // Narrower than the test above: exclusions concern resizing windows, so they are shown for
    // reserve but not for hide.
    const bool reserving = preferences.windowOverlap == WindowOverlap::reserve;
    m_exclusionsDivider->setVisible(reserving);
    m_exclusions->setVisible(reserving);
    m_animations->showValue(preferences.animationsEnabled);
    m_opening->showValue(preferences.animateOpeningApps);
    m_opening->setEnabled(preferences.animationsEnabled);
    showExclusions();
}

// Rebuilds the rows of excluded applications from the store. It is called on every redraw of the
// page, most of which have nothing to do with this list.
void BehaviorSettingsPage::showExclusions()
{
    const QStringList& identifiers = m_store.preferences().windowFitExclusions;
    // The comparison includes order, so a reordered list is rebuilt too. Returning early keeps the
    // existing rows, and any focus in them, when some other preference changes.
    if (identifiers == m_shownExclusions)
        return;
    m_shownExclusions = identifiers;
    // Later: the remove button of a row may be the one reporting this change.
    while (QLayoutItem* item = m_exclusionList->takeAt(0)) {
        // Taken out of the layout but not yet deleted, the row would stay painted at its old place
        // until the event loop runs, on top of the new rows.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt() passes ownership of the layout item to the caller. Deleting the item does not
        // delete its widget, which is why the two are disposed of separately.
        delete item;
    }
    const Workspace& workspace = m_store.applicationEvents();
    for (const QString& identifier : identifiers) {
        auto* line = new QWidget;
        line->setObjectName(identifier);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* icon = new QLabel(line);
        icon->setFixedSize(18, 18);
        auto* name = new QLabel(line);
        name->setTextFormat(Qt::PlainText);
        // The shown name is the entry's file name without its suffix: org.example.Editor.desktop
        // becomes org.example.Editor, and Editor.app becomes Editor.
        if (const std::optional<QString> path = workspace.urlForApplication(identifier)) {
            QString shown = QFileInfo(*path).fileName();
            shown.remove(QStringLiteral(".desktop"));
            shown.remove(QStringLiteral(".app"));
            name->setText(shown);
            // The identifier doubles as the icon name; a theme without such an icon supplies the
            // generic executable one.
            icon->setPixmap(QIcon::fromTheme(identifier, QIcon::fromTheme(QStringLiteral("application-x-executable")))
                                .pixmap(18, 18));
        } else {
            // No longer installed: kept, and shown by its identifier.
            name->setText(identifier);
            // Starts from the label's own palette and only lowers the opacity, so the dimmed text
            // keeps the hue of the current colour scheme.
            QPalette secondary = name->palette();
            QColor text = secondary.color(QPalette::WindowText);
            text.setAlphaF(0.6f);
            secondary.setColor(QPalette::WindowText, text);
            name->setPalette(secondary);
            icon->setPixmap(QIcon::fromTheme(QStringLiteral("application-x-executable")).pixmap(18, 18));
        }
        auto* remove = new QToolButton(line);
        remove->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
        // A tool button draws its text when its icon is null, so this minus sign appears in themes
        // that lack list-remove.
        remove->setText(QStringLiteral("−"));
        remove->setToolTip(tr("Remove"));
        remove->setAccessibleName(tr("Remove"));
        remove->setAutoRaise(true);
        // The identifier is captured by value, because the loop variable refers into the store's
        // list, which the removal itself replaces.
        connect(remove, &QToolButton::clicked, this, [this, identifier] { removeExclusion(identifier); });
        layout->addWidget(icon);
        layout->addWidget(name);
        layout->addStretch(1);
        layout->addWidget(remove);
        m_exclusionList->addWidget(line);
    }
}

// Reads the rows back from the layout, whose order is that of the stored list. Rows already
// removed but still waiting for deletion are not included, since they have left the layout.
QList<QWidget*> BehaviorSettingsPage::exclusionRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < m_exclusionList->count(); ++i)
        rows << m_exclusionList->itemAt(i)->widget();
    return rows;
}

// Each candidate is checked against the growing list, so repeats within the argument are dropped
// as well. With a stored and b, an empty string, a and b passed in, the result is a, b.
void BehaviorSettingsPage::addExclusions(const QStringList& identifiers)
{
    QStringList exclusions = m_store.preferences().windowFitExclusions;
    const qsizetype before = exclusions.size();
    for (const QString& identifier : identifiers)
        if (!identifier.isEmpty() && !exclusions.contains(identifier))
            exclusions << identifier;
    // The list can only grow here, so comparing sizes is enough to tell whether anything was
    // added. If nothing was, the store is not written.
    if (exclusions.size() != before)
        edit([&](DockPreferences& preferences) { preferences.windowFitExclusions = exclusions; });
}

// Removes every occurrence of the identifier, and writes to the store only if there was one.
void BehaviorSettingsPage::removeExclusion(const QString& identifier)
{
    QStringList exclusions = m_store.preferences().windowFitExclusions;
    if (exclusions.removeAll(identifier) > 0)
        edit([&](DockPreferences& preferences) { preferences.windowFitExclusions = exclusions; });
}

void BehaviorSettingsPage::chooseApplications()
{
    // Applications are their desktop entries here; an entry's id is its file name.
    const QStringList files = QFileDialog::getOpenFileNames(window(), tr("Add App…"),
                                                            QStringLiteral("/usr/share/applications"),
                                                            tr("Applications (*.desktop)"));
    QStringList identifiers;
    // completeBaseName() cuts only the last suffix, so org.example.Editor.desktop gives
    // org.example.Editor. baseName() would stop at the first dot and give org. A cancelled dialog
    // returns no files, and addExclusions() then writes nothing.
    for (const QString& file : files)
        identifiers << QFileInfo(file).completeBaseName();
    addExclusions(identifiers);
}

void BehaviorSettingsPage::openDesktopSettings()
{
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.Desktop-Settings.extension"));
    if (!url.isValid())
        return;
    m_store.applicationEvents().openURLs({url}, QString(), OpenConfiguration{}, this,
                                         [](Result<RunningApplicationInfo>) {});
}

// Access may have changed while the page was hidden, so both sources are asked again each time it
// appears. Any difference arrives through their changed signals and showPreferences().
void BehaviorSettingsPage::showEvent(QShowEvent* event)
{
    m_store.windowSpace().refresh();
    m_store.permissions().refreshSystemPermissions();
    QWidget::showEvent(event);
}

// The texts are translated once, when the rows are created, so a new language needs a full build.
// The check on m_body skips the event if there is nothing to reword yet.
void BehaviorSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
