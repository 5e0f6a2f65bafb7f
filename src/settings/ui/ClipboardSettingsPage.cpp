/*
 * Builds the clipboard history page: pausing capture, access for pasting, where the history is
 * kept, and clearing it. build() lays out the controls and ends by filling them; afterwards
 * showHistory() follows the history service and showTrust() follows the permissions, each on its
 * own signal. Clicks go straight to the service or the permissions, and the page learns the
 * outcome from those signals instead of updating itself. Clearing passes through the replaceable
 * confirmClear first.
 */
#include "settings/ui/ClipboardSettingsPage.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "settings/ui/SettingsKit.h"
#include "system/workspace/PermissionsCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace morvick {

namespace {

// Must equal the context string inside the QT_TRANSLATE_NOOP calls below. Those repeat it as a
// literal because Qt's extraction tool reads the source text and cannot follow a variable; if the
// two differ, the lookup finds no translation.
const char* const clipboardContext = "morvick::ClipboardSettingsPage";

// Blocks in the dialog's own event loop and returns true only for the destructive button. Cancel
// is the default, so pressing Return on opening keeps the history, and dismissing the dialog in
// another way also counts as no.
bool askClearInDialog(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, ClipboardSettingsPage::tr("Clear unpinned history?"),
                    ClipboardSettingsPage::tr("Clear unpinned history?"), QMessageBox::Cancel, parent);
    box.setInformativeText(ClipboardSettingsPage::tr("Pinned items stay. This can't be undone."));
    QPushButton* clear = box.addButton(ClipboardSettingsPage::tr("Clear unpinned history"),
                                       QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == clear;
}

} // namespace

// Permissions are refreshed first so that build() already reads the newer state. The connections
// follow build() because their slots use m_pause, m_allowed and other pointers that are null
// before it.
ClipboardSettingsPage::ClipboardSettingsPage(DockStore& store, QWidget* parent)
    : QWidget(parent), confirmClear(askClearInDialog), m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_store.permissions().refreshSystemPermissions();
    build();
    connect(&m_store.clipboard(), &ClipboardHistoryService::changed, this, [this] { showHistory(); });
    connect(&m_store.permissions(), &PermissionsCenter::changed, this, [this] { showTrust(); });
    // Granted or revoked in the desktop's settings: read again on return.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        // Only asks for a new reading. The label and button change when the permissions signal a
        // difference, which leads to showTrust().
        m_store.permissions().refreshSystemPermissions();
    });
}

// Runs at construction and again for each language change. The old body is deleted with all its
// controls, so every member pointer to a control has to be assigned again here before
// showHistory() and showTrust() use it.
void ClipboardSettingsPage::build()
{
    delete m_body;
    auto* page = new SettingsPage(this);
    m_body = page;
    layout()->addWidget(page);

    auto* capture = new SettingsGroup;
    capture->setHeader(tr("Capture"));
    auto* pause = new SettingsRow(tr("Pause capture"),
                                  tr("Copied text, files and images are saved to Clipboard History unless capture "
                                     "is paused."),
                                  QStringLiteral("media-playback-pause"));
    m_pause = new QCheckBox;
    m_pause->setAccessibleName(tr("Pause capture"));
    pause->setAccessory(m_pause);
    // Connected before the stored state is shown, so showHistory() has to block this signal while
    // it sets the box.
    connect(m_pause, &QCheckBox::toggled, this, [this](bool on) { m_store.clipboard().setPaused(on); });
    capture->add(pause);
    page->add(capture);

    auto* pasting = new SettingsGroup;
    pasting->setHeader(tr("Pasting"));
    auto* paste = new SettingsRow(
        tr("Paste in other apps"),
        desktopText(clipboardContext,
                    QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage",
                                      "Pasting in the previous app requires Accessibility access."),
                    QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage",
                                      "Pasting in the previous app needs Morvick to send it the paste keys.")),
        QStringLiteral("edit-paste"));
    // Holds both the granted label and the request button in the row's accessory place;
    // showTrust() makes one of them visible at a time.
    auto* trust = new QWidget;
    auto* trustLayout = new QHBoxLayout(trust);
    trustLayout->setContentsMargins(0, 0, 0, 0);
    m_allowed = makeGrantedLabel(tr("Allowed"));
    m_allow = new QPushButton(tr("Allow Access…"));
    // Asks only; the answer is read when Morvick comes back to the front.
    connect(m_allow, &QPushButton::clicked, this, [this] { m_store.permissions().requestAccessibility(); });
    trustLayout->addWidget(m_allowed);
    trustLayout->addWidget(m_allow);
    paste->setAccessory(trust);
    pasting->add(paste);
    page->add(pasting);

    auto* privacy = new SettingsGroup;
    privacy->setHeader(tr("Privacy & storage"));
    // Created without text: title and detail depend on the state of the history, and showHistory()
    // sets both at the end of build() and after each change.
    m_storage = new SettingsRow(QString(), QString(), QStringLiteral("security-high"));
    privacy->add(m_storage);
    privacy->addDivider();
    // The limits are written into the sentence, not read from the history service, so a change of
    // limits there has to be repeated here and in the translations.
    privacy->add(new SettingsRow(tr("Storage limits"), tr("Up to 200 items, 24 MB total and 20 pinned items."),
                                 QStringLiteral("drive-harddisk")));
    page->add(privacy);

    auto* clearing = new SettingsGroup;
    auto* clear = new SettingsRow(tr("Clear unpinned history"),
                                  tr("Removes every item that isn't pinned. Pinned items stay."),
                                  QStringLiteral("edit-delete"));
    m_clear = new QPushButton(tr("Clear…"));
    QPalette red = m_clear->palette();
    red.setColor(QPalette::ButtonText, QColor(0xd7, 0x3a, 0x2f));
    m_clear->setPalette(red);
    clear->setAccessory(m_clear);
    connect(m_clear, &QPushButton::clicked, this, [this] { askToClear(); });
    clearing->add(clear);
    page->add(clearing);

    // Both are needed here, since a rebuild for a new language comes without any signal from the
    // history or the permissions.
    showHistory();
    showTrust();
}

// An empty confirmClear counts as a refusal, so nothing is cleared without an answer. The list and
// the button are not touched here; they follow the service's changed signal.
void ClipboardSettingsPage::askToClear()
{
    if (confirmClear && confirmClear(this))
        m_store.clipboard().clearUnpinned();
}

// Shows the pause state, whether there is anything to clear, and where the history lives. The
// storage cases are tested in order and the first match wins; each sets both title and detail, so
// no text from an earlier state is left behind.
void ClipboardSettingsPage::showHistory()
{
    const ClipboardHistoryService& history = m_store.clipboard();
    {
        // Without the blocker, a pause made elsewhere would tick the box, emit toggled and call
        // setPaused() again from inside the service's own change signal. The inner scope ends the
        // blocking right after the box is set.
        const QSignalBlocker quiet(m_pause);
        m_pause->setChecked(history.paused());
    }
    // Enabled as soon as one item is not pinned. An empty history, or one with three items all
    // pinned, leaves the button disabled, because clearing would remove nothing.
    m_clear->setEnabled(std::ranges::any_of(history.items(), [](const ClipboardItem& item) { return !item.pinned; }));
    // Where the key is really kept, as the history finds it: one that cannot
    // be written, or whose key no keyring would keep, lives in memory only.
    if (history.canPersist()) {
        m_storage->setTitle(desktopText(clipboardContext,
                                        QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage", "Stays on this Mac"),
                                        QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage",
                                                          "Stays on this computer")));
        m_storage->setDetail(desktopText(
            clipboardContext,
            QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage",
                              "History stays on this Mac, encrypted with a key stored in Keychain."),
            QT_TRANSLATE_NOOP("morvick::ClipboardSettingsPage",
                              "History stays on this computer, encrypted with a key kept in your keyring (the "
                              "Secret Service).")));
    } else if (history.waitingForKeyring()) {
        // The only memory state that can still turn into a stored one, hence the wording "for
        // now". The two cases after it tell the user that copies are gone on quitting.
        m_storage->setTitle(tr("Kept in memory for now"));
        m_storage->setDetail(tr("No keyring answers yet, so the history is kept in memory and written to disk as "
                                "soon as one does."));
    } else if (history.canReset()) {
        // The stored history is there but could not be opened: it is left
        // as it is, and new copies stay in memory.
        m_storage->setTitle(tr("Kept in memory only"));
        m_storage->setDetail(tr("The saved history could not be opened, so it is left untouched and new copies are "
                                "gone when Morvick quits."));
    } else {
        m_storage->setTitle(tr("Kept in memory only"));
        m_storage->setDetail(tr("No keyring could keep the key, so the history is never written to disk and is gone "
                                "when Morvick quits."));
    }
}

// The two widgets get opposite visibility from one value, so the row shows either the granted
// label or the button, not both.
void ClipboardSettingsPage::showTrust()
{
    const bool allowed = m_store.permissions().accessibility();
    m_allowed->setVisible(allowed);
    m_allow->setVisible(!allowed);
}

// Labels keep the text they were created with, so a language change rebuilds the body; the values
// are then read again from the service and the permissions, and nothing is lost.
void ClipboardSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
