/*
 * Keeps what each dock application shows and how it is set up, and switches the services behind
 * the widgets on and off to match. Setters build a complete configuration with
 * itemConfiguration(), change one part and store it through writeBack(). Changes that affect what
 * is shown, such as a widget, the keep-active choice or an opened card, then call
 * updateAppServices(), which goes over all applications once, collects what is wanted and passes
 * it to the services. The live widget modes and note drafts are held apart from the stored
 * configurations, so setters for those two update both places.
 */
#include "dock/model/DockStore.h"
#include "integrations/utilities/QuickNoteWriter.h"
#include "platform/Files.h"

#include "integrations/browser/BrowserTab.h"
#include "integrations/browser/BrowserTabService.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/RemindersService.h"
#include "integrations/chatgpt/ChatGPTSession.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/TerminalActivityService.h"
#include "integrations/developer/XcodeSession.h"
#include "integrations/files/FinderFolders.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "integrations/meetings/MeetingService.h"
#include "model/DockPersistence.h"

namespace morvick {

namespace {

// The one bundle identifier whose widget is, by default, not kept once its application has closed.
const QString spotifyBundleIdentifier = QStringLiteral("com.spotify.client");

} // namespace

// Merges three sources: the widget comes from m_widgetModes and the note from m_noteDrafts, while
// the remaining fields come from the stored configuration. A stored widget or note is deliberately
// not copied, so a setter that forgets to update the live tables sees its change vanish on the
// next call.
DockItemConfiguration DockStore::itemConfiguration(const DockApplication& application) const
{
    const auto stored = m_itemConfigurations.constFind(application.id);
    const bool hasStored = stored != m_itemConfigurations.constEnd();
    DockItemConfiguration effective;
    if (auto mode = m_widgetModes.constFind(application.id); mode != m_widgetModes.constEnd())
        effective.widget = *mode;
    effective.note = m_noteDrafts.value(application.id);
    if (hasStored) {
        effective.preferredWidget = stored->preferredWidget;
        effective.settingsActions = DockItemConfiguration::normalizedSettingsActions(stored->settingsActions);
        effective.finderFolders = stored->finderFolders;
    }
    // The result carries a value here in either case. As setters write back the whole result, the
    // default turns into a stored choice on the first change of any setting: after a note is set
    // for an application without an entry, its keepActiveWhenClosed is stored as true, or false
    // for Spotify.
    if (hasStored && stored->keepActiveWhenClosed)
        effective.keepActiveWhenClosed = stored->keepActiveWhenClosed;
    else
        effective.keepActiveWhenClosed = application.bundleIdentifier != spotifyBundleIdentifier;
    return effective;
}

// A closed application that isn't kept active reports no widget, yet its mode stays in
// m_widgetModes, so the same widget is back once the application runs again.
std::optional<DockWidgetKind> DockStore::widgetKind(const DockApplication& application) const
{
    if (!application.isRunning && !itemConfiguration(application).keepActiveWhenClosed.value_or(true))
        return std::nullopt;
    if (auto mode = m_widgetModes.constFind(application.id); mode != m_widgetModes.constEnd())
        return *mode;
    return std::nullopt;
}

// Replaces the entry in a copy and publishes it through the setter. Saving hands over the whole
// table, not just this entry, so a save for one application also takes along configurations that
// others changed without saving.
void DockStore::writeBack(const DockApplication& application, const DockItemConfiguration& configuration, bool save)
{
    DockItemConfigurations configurations = m_itemConfigurations;
    configurations.insert(application.id, configuration);
    setItemConfigurations(std::move(configurations));
    if (save)
        m_deps.persistence.saveItemConfigurations(m_itemConfigurations);
}

void DockStore::setWidget(const DockApplication& application, std::optional<DockWidgetKind> kind)
{
    if (kind && isRetired(*kind))
        return;
    DockItemConfiguration configuration = itemConfiguration(application);
    if (configuration.widget == kind)
        return;
    // Switching the widget off keeps the earlier preference, so the last chosen kind is still
    // known: setting music and then none leaves widget empty and preferredWidget at music.
    const std::optional<DockWidgetKind> preferred = kind ? kind : configuration.preferredWidget;
    QHash<QString, DockWidgetKind> modes = m_widgetModes;
    if (kind)
        modes.insert(application.id, *kind);
    else
        modes.remove(application.id);
    // The modes must change before updateAppServices() below, which reads them and not the stored
    // configuration.
    setWidgetModes(std::move(modes));
    configuration.widget = kind;
    configuration.preferredWidget = preferred;
    writeBack(application, configuration, true);
    updateAppServices();
}

void DockStore::cycleWidget(const DockApplication& application)
{
    const QList<DockWidgetKind> kinds = supportedWidgetKinds(application.bundleIdentifier, application.name);
    if (kinds.isEmpty())
        return;
    // Walks through the supported kinds and then to no widget: with two kinds A and B the order is
    // none, A, B, none. A mode that is no longer in the list starts again at the first kind.
    std::optional<DockWidgetKind> next = kinds.first();
    if (auto mode = m_widgetModes.constFind(application.id); mode != m_widgetModes.constEnd()) {
        const qsizetype i = kinds.indexOf(*mode);
        if (i >= 0)
            next = i + 1 < kinds.size() ? std::optional<DockWidgetKind>(kinds[i + 1]) : std::nullopt;
    }
    setWidget(application, next);
}

void DockStore::setKeepActiveWhenClosed(const DockApplication& application, bool keep)
{
    DockItemConfiguration configuration = itemConfiguration(application);
    configuration.keepActiveWhenClosed = keep;
    writeBack(application, configuration, true);
    updateAppServices();
}

// With `save` false the text reaches the drafts and the configurations in memory, but not the
// persistence. The application is then marked in m_unsavedNotes, which lets a later call with the
// same text and `save` true still write it.
void DockStore::setNote(const DockApplication& application, const QString& text, bool save)
{
    DockItemConfiguration configuration = itemConfiguration(application);
    if (configuration.note == text) {
        // A draft kept without saving is committed by a save of the same text;
        // otherwise it would be lost at the next start.
        if (save && m_unsavedNotes.remove(application.id))
            m_deps.persistence.saveItemConfigurations(m_itemConfigurations);
        return;
    }
    QHash<QString, QString> drafts = m_noteDrafts;
    drafts.insert(application.id, text);
    setNoteDrafts(std::move(drafts));
    configuration.note = text;
    if (save)
        m_unsavedNotes.remove(application.id);
    else
        m_unsavedNotes.insert(application.id);
    writeBack(application, configuration, save);
}

std::unique_ptr<QuickNoteWriter> DockStore::makeQuickNoteWriter() const
{
    return std::make_unique<QuickNoteWriter>(QuickNoteWriter::Dependencies{
        m_deps.scriptHost, m_deps.automationConsent, m_deps.gate, m_deps.quickNotesFile});
}

QString DockStore::homeFolder() const { return m_deps.files.homeDirectory(); }

// An application without a list of its own gets the default computed at the time of the call, so
// it follows any change of that default.
QList<QUrl> DockStore::finderFolders(const DockApplication& application) const
{
    const auto stored = m_itemConfigurations.constFind(application.id);
    if (stored != m_itemConfigurations.constEnd() && stored->finderFolders)
        return *stored->finderFolders;
    return defaultFinderFolders(m_deps.files);
}

void DockStore::setFinderFolders(const DockApplication& application, const QList<QUrl>& folders)
{
    const QList<QUrl> normalized = normalizedFinderFolders(folders);
    // A list with nothing left after normalizing is refused and the previous folders stay; an
    // empty list is not a way back to the default.
    if (normalized.isEmpty())
        return;
    std::optional<QList<QUrl>> value = normalized;
    if (normalized == defaultFinderFolders(m_deps.files))
        value.reset(); // the default list is not stored
    DockItemConfiguration configuration = itemConfiguration(application);
    // Compared after the default was turned into no value, so choosing the default folders where
    // none are stored writes nothing.
    if (configuration.finderFolders == value)
        return;
    configuration.finderFolders = value;
    writeBack(application, configuration, true);
}

void DockStore::setSettingsActions(const DockApplication& application, const QList<SystemSettingsAction>& actions)
{
    DockItemConfiguration configuration = itemConfiguration(application);
    configuration.settingsActions = DockItemConfiguration::normalizedSettingsActions(actions);
    writeBack(application, configuration, true);
}

void DockStore::cardDidOpen(const DockApplication& application)
{
    // The subscript creates a missing entry with 0, so the first card of an application counts as
    // 1. Several cards can be open at once, and each opening needs its own closing.
    m_cardCounts[application.id] += 1;
    updateAppServices();
}

void DockStore::cardDidClose(const DockApplication& application)
{
    const int count = m_cardCounts.value(application.id, 0);
    // The entry is removed rather than left at 0, because updateAppServices() takes the mere
    // presence of a key as an open card. A close without a matching open ends here too and can't
    // drive the count below zero.
    if (count <= 1)
        m_cardCounts.remove(application.id);
    else
        m_cardCounts[application.id] = count - 1;
    updateAppServices();
}

// Works out the wishes afresh from m_applications, m_widgetModes and m_cardCounts instead of
// adjusting earlier ones, so it can be called after any change to these. An application counts
// through its shown widget or through an open card.
void DockStore::updateAppServices()
{
    // Nothing is switched while suspended or inactive: the services and m_wantedServices keep
    // their last state until a later call gets past this point.
    if (m_isSuspended || desktopInactive())
        return;

    static const QStringList terminals = {QStringLiteral("com.apple.Terminal"), QStringLiteral("com.googlecode.iterm2"),
                                          QString::fromLatin1(ghosttyBundleIdentifier)};
    static const QStringList chatApplications = {QStringLiteral("com.openai.chat"), QStringLiteral("com.openai.chatgpt"),
                                                 QStringLiteral("com.openai.ChatGPT"), QStringLiteral("com.openai.codex")};
    static const QString xcodeID = QStringLiteral("com.apple.dt.Xcode");
    static const QString calculatorID = QStringLiteral("com.apple.calculator");
    static const QString calendarID = QStringLiteral("com.apple.iCal");

    bool xcodeWanted = false, calculatorWanted = false, chatWanted = false, jwWanted = false, calendarWanted = false,
         remindersWanted = false;
    QSet<QString> terminalSet, browserSet, playerSet, editorSet, meetingSet;
    const QStringList& browsers = BrowserTab::supportedBrowserIdentifiers();
    const auto& editors = EditorProjectsService::knownEditors();
    const QStringList& meetingApps = MeetingService::supportedApplications();

    for (const DockApplication& application : std::as_const(m_applications)) {
        const bool cardOpen = m_cardCounts.contains(application.id);
        const auto mode = m_widgetModes.constFind(application.id);
        if (mode == m_widgetModes.constEnd() && !cardOpen)
            continue; // neither shows a widget nor has a card: counts for nothing
        // Follows the same rule as widgetKind(): a closed application that isn't kept active shows
        // nothing. An open card still counts for it, since cardOpen doesn't depend on the
        // application running.
        std::optional<DockWidgetKind> shown;
        if (mode != m_widgetModes.constEnd()
            && (application.isRunning || itemConfiguration(application).keepActiveWhenClosed.value_or(true)))
            shown = *mode;
        const auto shows = [&shown](DockWidgetKind kind) { return shown == kind; };
        // Applications without a bundle identifier get an empty id, which the terminal and browser
        // tests rule out explicitly. Widgets tested by kind alone, such as the calendar and
        // reminder ones, work without an identifier.
        const QString id = application.bundleIdentifier.value_or(QString());

        if (id == xcodeID && (shows(DockWidgetKind::xcode) || cardOpen))
            xcodeWanted = true;
        // Any application the catalogue gives the terminal widget is followed
        // (the desktop's own terminals among them).
        if (!id.isEmpty()
            && (shows(DockWidgetKind::terminal)
                || (cardOpen
                    && (terminals.contains(id)
                        || supportedWidgetKinds(application.bundleIdentifier, application.name)
                               .contains(DockWidgetKind::terminal)))))
            terminalSet.insert(id);
        if (id == calculatorID && (shows(DockWidgetKind::calculator) || cardOpen))
            calculatorWanted = true;
        if (chatApplications.contains(id) && (shows(DockWidgetKind::chatGPT) || cardOpen))
            chatWanted = true;
        if (shows(DockWidgetKind::jwLibrary)
            || (cardOpen && supportedWidgetKinds(application.bundleIdentifier, application.name)
                                .contains(DockWidgetKind::jwLibrary)))
            jwWanted = true;
        if (!id.isEmpty() && browsers.contains(id) && (shows(DockWidgetKind::browser) || cardOpen))
            browserSet.insert(id);
        if (m_media->acceptsPlayer(id)
            && (shows(DockWidgetKind::music) || shows(DockWidgetKind::musicCompact)
                || (cardOpen && supportedWidgetKinds(application.bundleIdentifier, application.name)
                                    .contains(DockWidgetKind::music))))
            playerSet.insert(id);
        // A browser playing a page's media is a player of the desktop session too.
        if (m_deps.mediaPlayers && m_media->acceptsPlayer(id) && (shows(DockWidgetKind::browser) || cardOpen)
            && supportedWidgetKinds(application.bundleIdentifier, application.name).contains(DockWidgetKind::browser))
            playerSet.insert(id);
        // These widgets need the calendar whatever application they sit on, while an open card
        // needs it only for the calendar application itself. A meeting widget can therefore ask
        // for two services: the calendar here and meeting monitoring below.
        if (shows(DockWidgetKind::calendar) || shows(DockWidgetKind::meeting) || shows(DockWidgetKind::calendarWeek)
            || (id == calendarID && cardOpen))
            calendarWanted = true;
        if (shows(DockWidgetKind::reminder))
            remindersWanted = true;
        if (editors.contains(id) && (shows(DockWidgetKind::projects) || cardOpen))
            editorSet.insert(id);
        if (meetingApps.contains(id) && (shows(DockWidgetKind::meeting) || cardOpen))
            meetingSet.insert(id);
    }

    // A service made on first use is made only once something shows it:
    // one that was never wanted has nothing to switch off.
    if (xcodeWanted || m_xcode)
        xcode().setMonitoring(xcodeWanted);
    // Services called through their pointer without a wish in front get their set on every pass,
    // also when it is empty, which is how the last wish is withdrawn.
    m_terminal->track(terminalSet);
    if (calculatorWanted || m_calculator)
        calculator().setEnabled(calculatorWanted);
    if (chatWanted || m_chatGPT)
        chatGPT().setMonitoring(chatWanted);
    if (jwWanted || m_jwLibrary)
        jwLibrary().setEnabled(jwWanted);
    m_browsers->setWantedBrowsers(browserSet);
    m_media->setWantedPlayers(playerSet, mediaGracePeriod);
    if (calendarWanted)
        m_calendar->start();
    else
        m_calendar->stop();
    // A reminders tile in the dock is one user of the reminders service for as long as it shows.
    if (remindersWanted != m_remindersTileInUse) {
        // beginUsing() and endUsing() come in pairs, so they are sent only on a change. With two
        // reminder tiles the first sends beginUsing(), removing one sends nothing, and removing
        // the other sends endUsing().
        m_remindersTileInUse = remindersWanted;
        if (remindersWanted)
            m_reminders->beginUsing();
        else
            m_reminders->endUsing();
    }
    if (!editorSet.isEmpty() || m_editorProjects)
        editorProjects().retainEditors(editorSet);
    if (!meetingSet.isEmpty() || m_meetings)
        meetings().setMonitoredApplications(meetingSet);

    // Records the wishes for the services made on first use. This comes before
    // scheduleServiceRelease(), so the record is up to date with this pass when that call is made.
    m_wantedServices = {};
    m_wantedServices[size_t(HeldService::chatGPT)] = chatWanted;
    m_wantedServices[size_t(HeldService::jwLibrary)] = jwWanted;
    m_wantedServices[size_t(HeldService::xcode)] = xcodeWanted;
    m_wantedServices[size_t(HeldService::calculator)] = calculatorWanted;
    m_wantedServices[size_t(HeldService::editorProjects)] = !editorSet.isEmpty();
    m_wantedServices[size_t(HeldService::meetings)] = !meetingSet.isEmpty();
    scheduleServiceRelease();
}

} // namespace morvick
