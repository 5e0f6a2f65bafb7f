/*
 * Builds the settings page on which the user chooses what the dock holds: pinned applications,
 * folders and files, and app folders. Its rows are made from the store's lists in build(), and
 * clicks go back to the store as calls, so the page keeps no copy of the lists. The store's
 * changed signal leads to refresh(); shape() describes which rows are needed, and showValues()
 * updates switches, names and button states in the widgets that exist. The state the page itself
 * holds is the set of folders whose removal awaits an answer, along with pointers to the current
 * widgets. Those pointers belong to the latest build, so build() has to run before showValues().
 */
#include "settings/ui/ApplicationsSettingsPage.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "model/DockAppFolder.h"
#include "platform/Files.h"
#include "settings/ui/SettingsKit.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace morvick {

namespace {

// Has to match the literal context in the QT_TRANSLATE_NOOP marks below. The marks need a literal
// and can't use this constant, so a change of context is made in both places.
const char* const applicationsContext = "morvick::ApplicationsSettingsPage";
// The identifier tells whether the clock is already in the dock; the path is what gets added.
const char* const clockIdentifier = "com.apple.clock";
const char* const clockPath = "/System/Applications/Clock.app";

// Gives one comparable path for a URL. The folder editor passes both sides of its comparison
// through here, so two spellings that resolve to the same place match. A URL that isn't a local
// file falls back to its path part.
QString resolvedLocation(const QUrl& url) { return Files::resolved(url.isLocalFile() ? url.toLocalFile() : url.path()); }

// A square label with the image fitted inside. It keeps its size without an image too, so names in
// neighbouring rows stay aligned.
QLabel* iconLabel(const QImage& image, int side)
{
    auto* label = new QLabel;
    label->setFixedSize(side, side);
    // Scales in two smooth steps, to twice the side and then to the side, keeping proportions.
    // With side 28, a 100 by 50 image becomes 56 by 28 and then 28 by 14.
    if (!image.isNull())
        label->setPixmap(QPixmap::fromImage(image.scaled(side * 2, side * 2, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation))
                             .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// A small borderless button with a symbol, a tooltip and a name for
// accessibility.
QPushButton* symbolButton(const char* themeIcon, const QString& fallback, const QString& name)
{
    auto* button = new QPushButton;
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeIcon));
    // A theme without this icon name gives a null icon; the fallback character then keeps the
    // button from being blank.
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setFlat(true);
    button->setToolTip(name);
    button->setAccessibleName(name);
    // folderButton() finds buttons by object name, and a button showing an icon has no text to
    // match instead.
    button->setObjectName(name);
    return button;
}

// An item with its icon, its name and a button that removes it from the dock.
QWidget* itemRow(const QImage& icon, const QString& name, QPushButton** remove)
{
    // The new button is handed back through `remove`, which must not be null. The caller connects
    // it, because pinned applications and shortcuts are removed by different store calls.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 1, 0, 1);
    line->setSpacing(10);
    line->addWidget(iconLabel(icon, 28));
    auto* title = new QLabel(name);
    // Names come from outside the page, so markup characters in them are shown as typed and not
    // read as rich text.
    title->setTextFormat(Qt::PlainText);
    line->addWidget(title, 1);
    *remove = symbolButton("list-remove", QStringLiteral("⊖"), ApplicationsSettingsPage::tr("Remove from Dock"));
    line->addWidget(*remove);
    return row;
}

} // namespace

// Sets up the default file chooser, then follows the store, then builds. The first build comes
// last because build() reads the store through m_store.
ApplicationsSettingsPage::ApplicationsSettingsPage(DockStore& store, QWidget* parent)
    : SettingsLivePage(parent), m_store(store)
{
    chooseFiles = [this](ImportKind kind) {
        QList<QUrl> chosen;
        switch (kind) {
        case ImportKind::applications:
            for (const QString& file : QFileDialog::getOpenFileNames(
                     window(), tr("Add applications…"), QStringLiteral("/usr/share/applications"),
                     tr("Applications (*.desktop *.app)")))
                chosen << QUrl::fromLocalFile(file);
            break;
        case ImportKind::folders:
            if (const QString folder = QFileDialog::getExistingDirectory(window(), tr("Add folder…"), QDir::homePath());
                !folder.isEmpty())
                chosen << QUrl::fromLocalFile(folder);
            break;
        case ImportKind::files:
            for (const QString& file : QFileDialog::getOpenFileNames(window(), tr("Add file…"), QDir::homePath()))
                chosen << QUrl::fromLocalFile(file);
            break;
        }
        // Cancelling a dialog leaves this list empty, which the callers take as nothing to do.
        return chosen;
    };
    connect(&m_store, &DockStore::changed, this, [this] { refresh(); });
    rebuild();
}

// Calling an empty std::function throws, hence the test before the chooser is used. An empty
// choice never reaches the store.
void ApplicationsSettingsPage::beginImport(ImportKind kind)
{
    if (!chooseFiles)
        return;
    const QList<QUrl> chosen = chooseFiles(kind);
    if (!chosen.isEmpty())
        finishImport(chosen);
}

// Both store calls get the whole list. The import kind decides which dialog opens and isn't passed
// on, so nothing here sorts applications from other files.
void ApplicationsSettingsPage::finishImport(const QList<QUrl>& urls)
{
    m_store.addApplications(urls);
    m_store.addShortcuts(urls);
}

// Repeats the limit that showValues() applies to the button, so a call made from elsewhere is held
// to it as well. The new folder starts without applications, under the name normalizedName() gives
// for an empty string.
void ApplicationsSettingsPage::createFolder()
{
    if (m_store.appFolders().size() >= mostAppFolders)
        return;
    m_store.createAppFolder(DockAppFolder::normalizedName(QString()), {});
}

// Describes the rows build() would make, as one string. A pinned application "a" named "Files", no
// shortcuts and an empty folder "f" give the lines a=Files, |, | and f. Whatever adds, drops or
// reorders rows belongs in here. Folder names and the two preferences are left out on purpose:
// showValues() can update those in place, and a rename doesn't alter the string while the user is
// in the name field.
QString ApplicationsSettingsPage::shape() const
{
    QStringList parts;
    // Running applications that aren't pinned have no row on the page, so they don't count.
    for (const DockApplication& application : m_store.applications())
        if (application.isPinned)
            parts << application.id + QLatin1Char('=') + application.name;
    // The bars mark where one section ends, so an entry can't be mistaken for one of the next
    // section.
    parts << QStringLiteral("|");
    for (const DockShortcut& shortcut : m_store.shortcuts())
        parts << shortcut.id + QLatin1Char('=') + shortcut.name;
    parts << QStringLiteral("|");
    for (const DockAppFolder& folder : m_store.appFolders()) {
        parts << folder.id;
        for (const QUrl& url : folder.applications)
            parts << url.toString();
    }
    // A folder awaiting an answer has an extra confirmation row, so asking and answering both
    // change the shape.
    parts << QStringList(m_confirming.values());
    return parts.join(QLatin1Char('\n'));
}

// Makes the four groups from the store's present state. Values such as the switch positions are
// not set here but in showValues().
void ApplicationsSettingsPage::build(SettingsPage& page)
{
    // Forget the widgets of the previous build before making new ones. The last two pointers need
    // the reset most: their widgets are made only under a condition, and a build that skips them
    // would otherwise leave an old pointer behind.
    m_imports.clear();
    m_pinnedRemove.clear();
    m_shortcutRemove.clear();
    m_folderEditors.clear();
    m_noPinned = nullptr;
    m_addClock = nullptr;

    auto* apps = new SettingsGroup;
    apps->setHeader(tr("Applications"));
    // Makes a switch bound to one boolean preference, given as a pointer to member. The handler
    // captures the pointer by value, since it runs long after build() has returned.
    auto preferenceRow = [this](const QString& title, const QString& detail, const char* symbol,
                                bool DockPreferences::*field) {
        auto* row = new SettingsToggleRow(title, detail, QString::fromLatin1(symbol));
        connect(row, &SettingsToggleRow::toggled, this, [this, field](bool on) {
            // Starts from the current preferences at the time of the click, so writing the whole
            // set back leaves the other fields as they are.
            DockPreferences changed = m_store.preferences();
            changed.*field = on;
            m_store.setPreferences(std::move(changed));
        });
        return row;
    };
    m_running = preferenceRow(
        tr("Show running applications"),
        desktopText(applicationsContext,
                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                      "Apps you open appear in the Dock until you quit them, like the macOS Dock."),
                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                      "Apps you open appear in the Dock until you quit them.")),
        "system-run", &DockPreferences::showRunningApps);
    apps->add(m_running);
    apps->addDivider();
    m_recent = preferenceRow(
        tr("Show recent apps"),
        desktopText(applicationsContext,
                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                      "The three apps you quit most recently stay at the end of the Dock, like the "
                                      "macOS Dock."),
                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                      "The three apps you quit most recently stay at the end of the Dock.")),
        "document-open-recent", &DockPreferences::showRecentApps);
    apps->add(m_recent);
    apps->addDivider();
    auto* add = new SettingsRow(tr("Add apps"),
                                tr("Or drag an app to the Dock to pin it. Right-click an app to organize it."),
                                QStringLiteral("list-add"));
    auto* addButtons = new QWidget;
    auto* addLine = new QHBoxLayout(addButtons);
    addLine->setContentsMargins(0, 0, 0, 0);
    addLine->setSpacing(8);
    // The simulated desktop's clock application; this desktop has no one
    // clock to name.
    if (desktopWords() == DesktopWords::simulated) {
        // Made even if the clock is already in the dock; showValues() hides or shows it as the
        // applications change.
        m_addClock = new QPushButton(tr("Add Clock"));
        connect(m_addClock, &QPushButton::clicked, this,
                [this] { m_store.addApplications({QUrl::fromLocalFile(QString::fromLatin1(clockPath))}); });
        addLine->addWidget(m_addClock);
    }
    auto* importApps = new QPushButton(tr("Add applications…"));
    connect(importApps, &QPushButton::clicked, this, [this] { beginImport(ImportKind::applications); });
    addLine->addWidget(importApps);
    m_imports.insert(int(ImportKind::applications), importApps);
    add->setAccessory(addButtons);
    apps->add(add);
    page.add(apps);

    auto* pinned = new SettingsGroup;
    pinned->setHeader(tr("Pinned applications"), tr("Drag icons in the Dock to change their order."));
    // Serves two ends: it puts dividers between rows and not before the first, and if still true
    // after the loop it means nothing is pinned. Skipped applications don't touch it, so pinned,
    // unpinned, pinned gives two rows and one divider.
    bool first = true;
    for (const DockApplication& application : m_store.applications()) {
        if (!application.isPinned)
            continue;
        if (!first)
            pinned->addDivider();
        first = false;
        QPushButton* remove = nullptr;
        pinned->add(itemRow(application.icon, application.name, &remove));
        // Captures a copy of the application, because the loop's reference is gone by the time of
        // the click.
        connect(remove, &QPushButton::clicked, this, [this, application] { m_store.togglePinned(application); });
        m_pinnedRemove << remove;
    }
    if (first) {
        m_noPinned = new SettingsNote(tr("No pinned apps yet. Drag an app to the Dock to keep it there."),
                                      QStringLiteral("dialog-information"));
        pinned->add(m_noPinned);
    }
    page.add(pinned);

    auto* files = new SettingsGroup;
    files->setHeader(tr("Folders and files"), tr("They sit after the separator, on the Trash side."));
    for (const DockShortcut& shortcut : m_store.shortcuts()) {
        QPushButton* remove = nullptr;
        files->add(itemRow(shortcut.icon, shortcut.name, &remove));
        const QString id = shortcut.id;
        connect(remove, &QPushButton::clicked, this, [this, id] { m_store.removeShortcut(id); });
        m_shortcutRemove << remove;
        // A divider follows each shortcut, the last one too, since the row of add buttons comes
        // after it.
        files->addDivider();
    }
    auto* fileButtons = new QWidget;
    auto* fileLine = new QHBoxLayout(fileButtons);
    fileLine->setContentsMargins(0, 0, 0, 0);
    fileLine->setSpacing(8);
    auto* addFolder = new QPushButton(tr("Add folder…"));
    connect(addFolder, &QPushButton::clicked, this, [this] { beginImport(ImportKind::folders); });
    auto* addFile = new QPushButton(tr("Add file…"));
    connect(addFile, &QPushButton::clicked, this, [this] { beginImport(ImportKind::files); });
    fileLine->addWidget(addFolder);
    fileLine->addWidget(addFile);
    fileLine->addStretch(1);
    m_imports.insert(int(ImportKind::folders), addFolder);
    m_imports.insert(int(ImportKind::files), addFile);
    files->add(fileButtons);
    page.add(files);

    auto* folders = new SettingsGroup;
    folders->setHeader(tr("App folders"), tr("A folder of apps sits beside your folders in the Dock. Click it to fan "
                                             "its apps out; drop an app on it to add the app."));
    for (const DockAppFolder& folder : m_store.appFolders()) {
        QWidget* editor = folderEditor(folder);
        folders->add(editor);
        m_folderEditors.insert(folder.id, editor);
        folders->addDivider();
    }
    m_newFolder = new QPushButton(tr("New App Folder"));
    connect(m_newFolder, &QPushButton::clicked, this, [this] { createFolder(); });
    auto* newLine = new QWidget;
    auto* newLayout = new QHBoxLayout(newLine);
    newLayout->setContentsMargins(0, 0, 0, 0);
    newLayout->addWidget(m_newFolder);
    newLayout->addStretch(1);
    folders->add(newLine);
    page.add(folders);
}

// Builds the block for one folder: name field and trash button, the confirmation if one is
// pending, a row per application, and the add button. Handlers capture the folder's id and not the
// reference, which they would outlive.
QWidget* ApplicationsSettingsPage::folderEditor(const DockAppFolder& folder)
{
    const QString folderID = folder.id;
    auto* editor = new QWidget;
    editor->setObjectName(folderID);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel;
    icon->setFixedSize(30, 30);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder")).pixmap(30, 30));
    header->addWidget(icon);
    auto* name = new QLineEdit(folder.name);
    // folderNameField() looks the field up by this name.
    name->setObjectName(QStringLiteral("folderName"));
    name->setPlaceholderText(tr("Folder name"));
    name->setMaximumWidth(240);
    // editingFinished comes on Return and when the field loses focus, so a name is saved without a
    // separate button.
    connect(name, &QLineEdit::editingFinished, this, [this, folderID, name] { commitName(folderID, name); });
    header->addWidget(name, 1);
    header->addStretch(1);
    auto* trash = symbolButton("user-trash", QStringLiteral("🗑"), tr("Remove Folder"));
    // Off while the question is open, as asking again would add nothing.
    trash->setEnabled(!m_confirming.contains(folderID));
    connect(trash, &QPushButton::clicked, this, [this, folderID] { requestRemoval(folderID); });
    header->addWidget(trash);
    column->addLayout(header);

    if (m_confirming.contains(folderID)) {
        auto* confirm = new SettingsRow(tr("Remove this folder?"),
                                        desktopText(applicationsContext,
                                                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                                                      "Its apps stay on your Mac and leave the Dock "
                                                                      "with the folder."),
                                                    QT_TRANSLATE_NOOP("morvick::ApplicationsSettingsPage",
                                                                      "Its apps stay installed and leave the Dock "
                                                                      "with the folder.")));
        confirm->setObjectName(QStringLiteral("removalConfirmation"));
        // The icon's width of 30 plus the header's spacing of 10 makes 40, which lines this row up
        // with the name field. The application rows and the add button use the same indent.
        confirm->setContentsMargins(40, 0, 0, 0);
        auto* buttons = new QWidget;
        auto* line = new QHBoxLayout(buttons);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* keep = new QPushButton(tr("Keep"));
        keep->setObjectName(tr("Keep"));
        auto* remove = new QPushButton(tr("Remove Folder"));
        // Needs a name of its own: its text is the same as the trash button's object name.
        remove->setObjectName(QStringLiteral("confirmRemoval"));
        makeDestructive(remove);
        auto keepFolder = [this, folderID] {
            m_confirming.remove(folderID);
            refresh();
        };
        connect(keep, &QPushButton::clicked, this, keepFolder);
        // Works only while the focus is on the confirmation row or inside it, so Escape keeps its
        // usual meaning elsewhere in the window.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), confirm, nullptr, nullptr,
                                     Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, keepFolder);
        connect(remove, &QPushButton::clicked, this, [this, folderID] {
            // The id leaves the set before the folder leaves the store, so a refresh set off by
            // the removal no longer finds it in shape().
            m_confirming.remove(folderID);
            m_store.removeAppFolder(folderID);
        });
        line->addWidget(keep);
        line->addWidget(remove);
        confirm->setAccessory(buttons);
        column->addWidget(confirm);
        // Asks for the focus on the choice that leaves the folder alone, which also lies within
        // reach of the Escape shortcut.
        keep->setFocus();
    }

    const QList<DockApplication> members = m_store.makeApplications(folder.applications);
    if (members.isEmpty()) {
        auto* empty = new QLabel(tr("No apps in this folder yet."));
        setSecondary(empty);
        column->addWidget(empty);
    }
    // The last position in the folder's stored list, not in `members`, because moves are counted
    // in the stored list. With three entries it is 2: position 0 can't move up and position 2
    // can't move down.
    const int last = int(folder.applications.size()) - 1;
    for (const DockApplication& member : members) {
        const QString path = resolvedLocation(member.url);
        // Finds the member's position in the stored list by resolved location, as the URL in the
        // list may be spelled differently.
        const auto found = std::ranges::find_if(folder.applications,
                                                [&](const QUrl& url) { return resolvedLocation(url) == path; });
        const int index = found == folder.applications.end() ? 0 : int(found - folder.applications.begin());
        auto* line = new QHBoxLayout;
        line->setContentsMargins(40, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(iconLabel(member.icon, 22));
        auto* title = new QLabel(member.name);
        title->setTextFormat(Qt::PlainText);
        line->addWidget(title, 1);
        auto* up = symbolButton("go-up", QStringLiteral("▲"), tr("Move Up"));
        up->setEnabled(index > 0);
        connect(up, &QPushButton::clicked, this,
                [this, folderID, index] { m_store.moveApplicationInFolder(folderID, index, -1); });
        auto* down = symbolButton("go-down", QStringLiteral("▼"), tr("Move Down"));
        down->setEnabled(index < last);
        connect(down, &QPushButton::clicked, this,
                [this, folderID, index] { m_store.moveApplicationInFolder(folderID, index, 1); });
        auto* out = symbolButton("list-remove", QStringLiteral("⊖"), tr("Remove from Folder"));
        // Removes by location, whereas the move buttons pass a position and a step of -1 or 1.
        connect(out, &QPushButton::clicked, this,
                [this, folderID, path] { m_store.removeApplicationFromFolder(folderID, path); });
        line->addWidget(up);
        line->addWidget(down);
        line->addWidget(out);
        column->addLayout(line);
    }

    auto* addApps = new QPushButton(tr("Add Apps…"));
    addApps->setObjectName(tr("Add Apps…"));
    // A full folder takes no more, so the button goes off once the size reaches the maximum.
    addApps->setEnabled(folder.applications.size() < DockAppFolder::maximumApplications);
    // Uses the chooser directly and not beginImport(), which would put the choice in the dock
    // itself and not in this folder.
    connect(addApps, &QPushButton::clicked, this, [this, folderID] {
        if (!chooseFiles)
            return;
        const QList<QUrl> chosen = chooseFiles(ImportKind::applications);
        if (!chosen.isEmpty())
            m_store.addApplicationsToFolder(folderID, chosen);
    });
    auto* addLine = new QHBoxLayout;
    addLine->setContentsMargins(40, 0, 0, 0);
    addLine->addWidget(addApps);
    addLine->addStretch(1);
    column->addLayout(addLine);
    return editor;
}

// Saves the typed name, then shows its normalized form. The field has to be corrected here: after
// Return it still has the focus, and showValues() leaves a focused field alone. Text that is
// already normalized isn't set again, which would move the cursor.
void ApplicationsSettingsPage::commitName(const QString& folderID, QLineEdit* field)
{
    const QString typed = field->text();
    m_store.renameAppFolder(folderID, typed);
    const QString normalized = DockAppFolder::normalizedName(typed);
    if (field->text() != normalized)
        field->setText(normalized);
}

// Either removes the folder or opens the question in its editor. An id the store no longer knows
// is ignored. With applications inside, nothing is removed yet: the id joins m_confirming, and the
// refresh brings the confirmation row.
void ApplicationsSettingsPage::requestRemoval(const QString& folderID)
{
    const auto folder = std::ranges::find_if(m_store.appFolders(),
                                             [&](const DockAppFolder& entry) { return entry.id == folderID; });
    if (folder == m_store.appFolders().end())
        return;
    // An empty folder loses nothing: it goes at once.
    if (folder->applications.isEmpty()) {
        m_store.removeAppFolder(folderID);
        return;
    }
    m_confirming.insert(folderID);
    refresh();
}

// Brings the existing widgets in line with the store without making new ones. The switches and the
// new folder button are used without a null test, so build() must have run.
void ApplicationsSettingsPage::showValues()
{
    const DockPreferences& preferences = m_store.preferences();
    m_running->showValue(preferences.showRunningApps);
    m_recent->showValue(preferences.showRecentApps);
    if (m_addClock) {
        // Looks through all applications, pinned or not: a clock that is merely listed hides the
        // button too.
        const bool present = std::ranges::any_of(m_store.applications(), [](const DockApplication& application) {
            return application.bundleIdentifier == QLatin1String(clockIdentifier);
        });
        m_addClock->setVisible(!present);
    }
    // The same limit as in createFolder(); both have to change together.
    m_newFolder->setEnabled(m_store.appFolders().size() < mostAppFolders);
    // A name changed elsewhere shows unless the user is typing one.
    for (const DockAppFolder& folder : m_store.appFolders()) {
        if (QLineEdit* field = folderNameField(folder.id); field && !field->hasFocus() && field->text() != folder.name)
            field->setText(folder.name);
    }
}

// Null for an id without an editor in the current build.
QLineEdit* ApplicationsSettingsPage::folderNameField(const QString& folderID) const
{
    QWidget* editor = m_folderEditors.value(folderID);
    return editor ? editor->findChild<QLineEdit*>(QStringLiteral("folderName")) : nullptr;
}

// Matches the object name or the visible text, so both symbol buttons and plain ones can be found.
// Names such as the one for moving up occur once per application; the first match is returned.
QPushButton* ApplicationsSettingsPage::folderButton(const QString& folderID, const QString& name) const
{
    QWidget* editor = m_folderEditors.value(folderID);
    if (!editor)
        return nullptr;
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        if (button->objectName() == name || button->text() == name)
            return button;
    return nullptr;
}

// Null unless the folder's editor was built with its removal question open.
QWidget* ApplicationsSettingsPage::removalConfirmation(const QString& folderID) const
{
    QWidget* editor = m_folderEditors.value(folderID);
    return editor ? editor->findChild<QWidget*>(QStringLiteral("removalConfirmation")) : nullptr;
}

} // namespace morvick
