/*
 * Builds the entry lists behind the menus of application tiles and pinned shortcuts. Each list is
 * put together in display order from the store's state at that moment, with check marks fixed
 * then. The actions run later, so they hold a weak pointer to the store and their own copy of the
 * application, shortcut or link, and do nothing once the store is gone. Most titles are only
 * marked for translation here and looked up when the menu is made.
 */
#include "dock/interaction/DockTileMenuEntries.h"
#include "foundation/DesktopWords.h"

#include "dock/model/DockStore.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/calendar/CalendarUpcoming.h"
#include "integrations/media/MediaPlaybackService.h"
#include "model/DockApplication.h"
#include "model/DockShortcut.h"
#include "system/windows/WindowManagementService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace morvick {

namespace {

const QString calendarIdentifier = QStringLiteral("com.apple.iCal");

} // namespace

// Gives nothing when calendar access is not authorized, when no event is due, or when the event
// picked has no meeting link.
std::optional<DockMenuEntry> makeMeetingMenuEntry(DockStore& store, const QDateTime& now)
{
    const CalendarEventsService& calendar = store.calendar();
    if (!calendar.authorized())
        return std::nullopt;
    // The 900 is the 15 minute window in seconds.
    const std::optional<CalendarUpcoming> upcoming = CalendarUpcoming::make(calendar.events(), now, 900);
    // Only the event the countdown picks; others in the window are not asked.
    if (!upcoming || !upcoming->event.meeting)
        return std::nullopt;
    const QString name = upcoming->event.title.isEmpty()
        ? QCoreApplication::translate("Event", "Untitled event")
        : upcoming->event.title;
    // Translated here and not at menu build, because the event's name is put into the text and the
    // finished title matches no catalogue entry.
    const QString title =
        QCoreApplication::translate("DockMenu", "Join “%1”", "Dock menu: join a meeting").arg(name);
    QPointer<DockStore> weak(&store);
    // Copied out because upcoming is a local that ends with this call, while the action runs
    // later.
    const MeetingLink link = *upcoming->event.meeting;
    return DockMenuEntry::item(title, [weak, link] {
        if (weak)
            weak->openMeeting(link);
    });
}

QList<DockMenuEntry> makeApplicationMenuEntries(const DockApplication& application, DockStore& store,
                                                std::function<void()> showControls, const QDateTime& now)
{
    QPointer<DockStore> weak(&store);
    // The caller's reference may not outlive the menu, so the actions capture this copy. It keeps
    // the application as it was when the menu was built.
    const DockApplication app = application;
    const std::optional<QString>& bundle = application.bundleIdentifier;
    QList<DockMenuEntry> entries;

    // An application without a bundle identifier compares unequal here. The divider comes only
    // with a meeting entry, so the menu never opens with a stray line.
    if (bundle == calendarIdentifier) {
        if (std::optional<DockMenuEntry> meeting = makeMeetingMenuEntry(store, now)) {
            entries.append(*meeting);
            entries.append(DockMenuEntry::divider());
        }
    }

    // Without a supported widget kind this whole block is left out, Show Controls included, even
    // when showControls is set.
    const QList<DockWidgetKind> kinds = supportedWidgetKinds(bundle, application.name);
    if (!kinds.isEmpty()) {
        if (showControls)
            entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Show Controls"), showControls));
        // No stored mode means the plain icon, which is then the checked entry. A stored kind that
        // is not among the supported ones leaves every entry unchecked.
        const auto mode = store.widgetModes().constFind(application.id);
        const std::optional<DockWidgetKind> current =
            mode == store.widgetModes().constEnd() ? std::nullopt : std::optional(*mode);
        QList<DockMenuEntry> widgets;
        widgets.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Icon (Default)"), [weak, app] {
            if (weak)
                weak->setWidget(app, std::nullopt);
        }, !current));
        for (DockWidgetKind kind : kinds) {
            widgets.append(DockMenuEntry::item(title(kind), [weak, app, kind] {
                if (weak)
                    weak->setWidget(app, kind);
            }, current == kind));
        }
        entries.append(DockMenuEntry::submenu(QT_TRANSLATE_NOOP("DockMenu", "Widget Type"), widgets));
        // An unset choice counts as true: the entry shows checked, and choosing it stores false.
        // The value read here serves only the check mark; the action reads the configuration
        // again.
        const bool keep = store.itemConfiguration(application).keepActiveWhenClosed.value_or(true);
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Keep widget active when app is closed"),
                                           [weak, app] {
                                               // The opposite of what shows when chosen.
                                               if (weak)
                                                   weak->setKeepActiveWhenClosed(
                                                       app, !weak->itemConfiguration(app)
                                                                 .keepActiveWhenClosed.value_or(true));
                                           },
                                           keep));
        entries.append(DockMenuEntry::divider());
    }

    // The media player's transport, for the players the media service follows.
    if (bundle && application.isRunning && store.media().acceptsPlayer(*bundle)
        && supportedWidgetKinds(bundle, application.name).contains(DockWidgetKind::music)) {
        // Makes one action per transport command. The returned lambda copies the weak store and
        // the player, so it stays valid after command goes out of scope; the condition above has
        // already checked that bundle holds a value.
        auto command = [weak, player = *bundle](MediaPlayerCommand which) {
            return [weak, player, which] {
                if (weak)
                    weak->media().performCommand(player, which);
            };
        };
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Play or Pause"),
                                           command(MediaPlayerCommand::playPause)));
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Next Track"),
                                           command(MediaPlayerCommand::next)));
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Previous Track"),
                                           command(MediaPlayerCommand::previous)));
        entries.append(DockMenuEntry::divider());
    }

    // The window service supplies these entries itself, and they run straight on to Open with no
    // divider added here.
    entries.append(store.windows().menuEntries(application));

    entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Open"), [weak, app] {
        if (weak)
            weak->launchApplication(app);
    }));
    // Only the check mark of Keep in Dock depends on state. Both move entries stay enabled
    // wherever the tile stands, and pass a step of -1 or +1 to moveApplication().
    entries.append(DockMenuEntry::submenu(
        QT_TRANSLATE_NOOP("DockMenu", "Options"),
        {
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Keep in Dock"), [weak, app] {
                if (weak)
                    weak->togglePinned(app);
            }, application.isPinned),
            DockMenuEntry::item(forDesktop(QT_TRANSLATE_NOOP("DockMenu", "Show in Finder"),
                                           QT_TRANSLATE_NOOP("DockMenu", "Show in File Manager")), [weak, app] {
                if (weak)
                    weak->revealApplication(app);
            }),
            DockMenuEntry::divider(),
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Move Backward"), [weak, app] {
                if (weak)
                    weak->moveApplication(app, -1);
            }),
            DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Move Forward"), [weak, app] {
                if (weak)
                    weak->moveApplication(app, +1);
            }),
        }));

    // Finder is recognised by the last part of its path, as in
    // /System/Library/CoreServices/Finder.app, and gets none of the entries below even while it
    // runs.
    const bool finder = QFileInfo(application.url.path()).fileName() == QLatin1String("Finder.app");
    if (application.isRunning && !finder) {
        // The divider sits inside the condition, so a menu without these entries ends at Options
        // and not on a line.
        entries.append(DockMenuEntry::divider());
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Hide"), [weak, app] {
            if (weak)
                weak->hideApplication(app);
        }));
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Hide Others"), [weak, app] {
            if (weak)
                weak->hideOtherApplications(app);
        }));
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Quit"), [weak, app] {
            if (weak)
                weak->quitApplication(app);
        }));
        entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Force Quit"), [weak, app] {
            if (weak)
                weak->forceQuitApplication(app);
        }));
    }
    return entries;
}

QList<DockMenuEntry> makeShortcutMenuEntries(const DockShortcut& shortcut, DockStore& store)
{
    QPointer<DockStore> weak(&store);
    // Copied for the same reason as the application above: the actions run after the caller's
    // reference may have ended.
    const DockShortcut item = shortcut;
    QList<DockMenuEntry> entries;
    entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Open"), [weak, item] {
        if (weak)
            weak->openShortcut(item);
    }));
    // A web link has no file to show.
    if (!DockShortcut::isWebLink(shortcut.url)) {
        // Both wordings are marked for translation, so lupdate collects each of them whichever one
        // forDesktop() picks.
        entries.append(DockMenuEntry::item(forDesktop(QT_TRANSLATE_NOOP("DockMenu", "Show in Finder"),
                                                      QT_TRANSLATE_NOOP("DockMenu", "Show in File Manager")), [weak, item] {
            if (weak)
                weak->revealShortcut(item);
        }));
    }
    entries.append(DockMenuEntry::divider());
    // Removal passes just the id, while opening and revealing hand over the whole copied shortcut.
    entries.append(DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Remove from Dock"), [weak, item] {
        if (weak)
            weak->removeShortcut(item.id);
    }));
    return entries;
}

} // namespace morvick
