/*
 * Builds the widget settings from the store and keeps them in step with it. Signals from the store
 * and the calendar service both lead to refresh(); shape() condenses what the rows show into one
 * string, and build() makes the rows anew. The handlers for preferences and calendars read the
 * store afresh, change a copy and write it back, so the page itself holds no settings. Its row
 * pointers and tables belong to the latest build only.
 */
#include "settings/ui/WidgetsSettingsPage.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "integrations/files/ui/FinderFolderEditor.h"
#include "model/DockWidgetKind.h"
#include "settings/ui/SettingsKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// Must stay equal to the literal context in the QT_TRANSLATE_NOOP markers, since lupdate files the
// marked texts under that literal.
const char* const widgetsContext = "morvick::WidgetsSettingsPage";

// A small round swatch of a calendar's colour.
QLabel* calendarSwatch(const QColor& color)
{
    QPixmap dot(16, 16);
    // A new pixmap has undefined contents, and the corners around the circle have to stay clear.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    painter.end();
    // Set only after painting, so the circle is drawn in plain pixels: 16 pixels at a ratio of 2
    // fill the 8 by 8 label. With the ratio set earlier, the painter would see an 8 by 8 area and
    // cut the circle off.
    dot.setDevicePixelRatio(2);
    auto* label = new QLabel;
    label->setPixmap(dot);
    label->setFixedSize(8, 8);
    return label;
}

// Goes by the supported kinds, not by the one chosen, so an application's extra settings are on
// the page even while its icon is showing.
bool offers(const DockApplication& application, DockWidgetKind kind)
{
    return supportedWidgetKinds(application.bundleIdentifier, application.name).contains(kind);
}

// The widget chosen for the application, shown or not.
std::optional<DockWidgetKind> chosenWidget(const DockStore& store, const DockApplication& application)
{
    // An application without an entry gives nullopt, which the picker shows as "icon" and shape()
    // writes as an empty string.
    const auto mode = store.widgetModes().constFind(application.id);
    return mode == store.widgetModes().constEnd() ? std::nullopt : std::optional(*mode);
}

} // namespace

WidgetsSettingsPage::WidgetsSettingsPage(DockStore& store, QWidget* parent) : SettingsLivePage(parent), m_store(store)
{
    connect(&m_store, &DockStore::changed, this, [this] { refresh(); });
    connect(&m_store.calendar(), &CalendarEventsService::changed, this, [this] { refresh(); });
    // Called here and not left to the base constructor, because overrides such as build() can be
    // reached only once this class is being constructed.
    rebuild();
}

// Worked out anew at each call. Both shape() and build() use it, so they agree on which
// applications have a group.
QList<DockApplication> WidgetsSettingsPage::configurableApplications() const
{
    QList<DockApplication> configurable;
    for (const DockApplication& application : m_store.applications())
        if (!supportedWidgetKinds(application.bundleIdentifier, application.name).isEmpty())
            configurable << application;
    return configurable;
}

// Only 0 and 60 have wordings of their own; 15 gives "15 minutes before". The second argument of
// tr() is a hint for translators and is not shown.
QString WidgetsSettingsPage::countdownLabel(int minutes)
{
    if (minutes == 0)
        return tr("Off", "Calendar countdown");
    if (minutes == 60)
        return tr("1 hour before", "Calendar countdown");
    return tr("%1 minutes before", "Calendar countdown").arg(minutes);
}

// Separators keep the levels apart: a bar between parts, a slash between an application's fields
// and a comma within lists. A setting newly shown by build() has to be added here too, so that
// changing it changes the string.
QString WidgetsSettingsPage::shape() const
{
    // Everything the rows show: the page is small, and building it again
    // keeps every row true to the store.
    QStringList parts;
    const DockPreferences& preferences = m_store.preferences();
    parts << QString::number(preferences.openCardsOnHover) << rawValue(preferences.musicProgressStyle)
          << QString::number(preferences.calendarCountdownMinutes) << QString::number(preferences.hideAllDayEvents)
          << QStringList(preferences.hiddenCalendarIDs.values()).join(QLatin1Char(','));
    for (const DockApplication& application : configurableApplications()) {
        const DockItemConfiguration configuration = m_store.itemConfiguration(application);
        const std::optional<DockWidgetKind> kind = chosenWidget(m_store, application);
        QStringList actions;
        for (SystemSettingsAction action : configuration.settingsActions)
            actions << rawValue(action);
        QStringList folders;
        if (offers(application, DockWidgetKind::finder))
            for (const QUrl& folder : m_store.finderFolders(application))
                folders << folder.toString();
        // An application with id x1 named Notes, with no widget chosen, kept active and without
        // actions or folders, gives "x1=Notes//1//".
        parts << application.id + QLatin1Char('=') + application.name + QLatin1Char('/')
                     + (kind ? rawValue(*kind) : QString()) + QLatin1Char('/')
                     + QString::number(configuration.keepActiveWhenClosed.value_or(true)) + QLatin1Char('/')
                     + actions.join(QLatin1Char(',')) + QLatin1Char('/') + folders.join(QLatin1Char(','));
    }
    const CalendarEventsService& calendar = m_store.calendar();
    // These three states decide whether the calendar part shows a missing service, a connect
    // button with one of its labels, or the list of calendars.
    parts << QString::number(calendar.authorized()) << QString::number(calendar.requesting())
          << QString::number(int(calendar.authorization()));
    for (const CalendarSource& source : calendar.calendars())
        parts << source.id + QLatin1Char(':') + source.title;
    return parts.join(QLatin1Char('|'));
}

void WidgetsSettingsPage::build(SettingsPage& page)
{
    // Forget the rows of the previous build first, or the accessors could hand out pointers to
    // widgets that are gone. Several of these are filled only for certain applications or calendar
    // states; m_hover and m_progress are missing here because each build sets them anew.
    m_pickers.clear();
    m_keep.clear();
    m_quick.clear();
    m_calendars.clear();
    m_countdown = nullptr;
    m_allDay = nullptr;
    m_connect = nullptr;
    m_folders = nullptr;
    m_empty = nullptr;
    const DockPreferences& preferences = m_store.preferences();

    auto* live = new SettingsGroup;
    live->setHeader(tr("Live Widgets"));
    live->add(new SettingsRow(
        tr("Switch an app to its widget"),
        desktopText(widgetsContext,
                    QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage",
                                      "Option-click an app in the Dock to cycle through its widgets and icon."),
                    QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage",
                                      "Shift-click an app in the Dock to cycle through its widgets and icon.")),
        QStringLiteral("view-refresh")));
    live->addDivider();
    live->add(new SettingsRow(tr("Open a widget's card"),
                              tr("Click anywhere on a widget to open its card. Its controls remain usable."),
                              QStringLiteral("window-new")));
    live->addDivider();
    m_hover = new SettingsToggleRow(tr("Open cards on hover"),
                                    tr("Rest the pointer on a widget to open its card; it closes when the pointer "
                                       "leaves the widget and the card. Clicking still opens it, and a card you click "
                                       "into stays open."),
                                    QStringLiteral("input-mouse"));
    // The value is set before the signal is connected, so filling in the row cannot write back to
    // the store. The other rows keep the same order.
    m_hover->showValue(preferences.openCardsOnHover);
    connect(m_hover, &SettingsToggleRow::toggled, this, [this](bool on) {
        DockPreferences changed = m_store.preferences();
        changed.openCardsOnHover = on;
        m_store.setPreferences(std::move(changed));
    });
    live->add(m_hover);
    page.add(live);

    auto* music = new SettingsGroup;
    music->setHeader(tr("Music widgets"));
    m_progress = new SettingsPickerRow(
        tr("Playback progress"),
        desktopText(widgetsContext,
                    QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage",
                                      "Behind every music widget: Spotify, Apple Music, JW Library and other players. "
                                      "Apart from the Dock color."),
                    QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage",
                                      "Behind every music widget: Spotify, Rhythmbox and other players. Apart from "
                                      "the Dock color.")),
        QStringLiteral("audio-x-generic"));
    // Each option carries the style's raw value as text; the handler below turns the picked text
    // back into a style.
    m_progress->addOption(tr("Dominant Cover Color"), rawValue(MusicProgressStyle::artwork));
    m_progress->addOption(tr("Dock Accent Color"), rawValue(MusicProgressStyle::accent));
    m_progress->addOption(tr("White"), rawValue(MusicProgressStyle::white));
    m_progress->addOption(tr("No Color"), rawValue(MusicProgressStyle::none));
    m_progress->showValue(rawValue(preferences.musicProgressStyle));
    connect(m_progress, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        DockPreferences changed = m_store.preferences();
        changed.musicProgressStyle = musicProgressStyleFromRawValue(value.toString());
        // Picking the style already in force leaves the copy equal to the stored preferences, and
        // nothing is written.
        if (changed != m_store.preferences())
            m_store.setPreferences(std::move(changed));
    });
    music->add(m_progress);
    page.add(music);

    const QList<DockApplication> applications = configurableApplications();
    // With no configurable application the note stands in for the groups, and the loop below has
    // nothing to add.
    if (applications.isEmpty()) {
        auto* none = new SettingsGroup;
        none->add(new SettingsNote(tr("Add a supported app to your Dock to configure its widget."),
                                   QStringLiteral("list-add")));
        m_empty = none;
        page.add(none);
    }
    for (const DockApplication& application : applications)
        page.add(applicationGroup(application));
}

// Makes one application's group: header, widget picker, keep-active switch and then the sections
// its widgets need. The caller puts the group on the page. The picker and the switch are filed
// under the application's id, which is how the accessors find them.
SettingsGroup* WidgetsSettingsPage::applicationGroup(const DockApplication& application)
{
    auto* group = new SettingsGroup;
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(8);
    auto* icon = new QLabel;
    icon->setFixedSize(24, 24);
    // Shrinks the icon in two smooth steps and keeps its proportions: 96 by 48 becomes 48 by 24,
    // then 24 by 12. Without an icon the label stays empty, but its fixed size keeps the names
    // aligned.
    if (!application.icon.isNull())
        icon->setPixmap(QPixmap::fromImage(application.icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                            .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* name = new QLabel(application.name);
    // A label otherwise guesses the format, and a name that looks like markup would be rendered as
    // such.
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setPointSizeF(13);
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    line->addWidget(icon);
    line->addWidget(name, 1);
    group->add(header);

    auto* picker = new SettingsPickerRow(tr("Widget Type"));
    // The value "icon" stands for no widget and is shown when chosenWidget() gives nullopt, so it
    // must not equal the raw value of any kind.
    picker->addOption(tr("Icon (Default)"), QStringLiteral("icon"));
    for (DockWidgetKind kind : supportedWidgetKinds(application.bundleIdentifier, application.name))
        picker->addOption(title(kind), rawValue(kind));
    const std::optional<DockWidgetKind> current = chosenWidget(m_store, application);
    picker->showValue(current ? rawValue(*current) : QStringLiteral("icon"));
    // The application is captured by value, because the list build() walks through is gone by the
    // time a choice is made. Picking the current choice again writes nothing.
    connect(picker, &SettingsPickerRow::picked, this, [this, application](const QVariant& value) {
        const std::optional<DockWidgetKind> kind = dockWidgetKindFromRawValue(value.toString());
        if (kind != chosenWidget(m_store, application))
            m_store.setWidget(application, kind);
    });
    group->add(picker);
    m_pickers.insert(application.id, picker);
    group->addDivider();

    auto* keep = new SettingsToggleRow(tr("Keep widget active when app is closed"),
                                       tr("Otherwise the widget turns back into the app's icon when you quit it."));
    // An unset value counts as on, the same default that shape() uses.
    keep->showValue(m_store.itemConfiguration(application).keepActiveWhenClosed.value_or(true));
    connect(keep, &SettingsToggleRow::toggled, this,
            [this, application](bool on) { m_store.setKeepActiveWhenClosed(application, on); });
    group->add(keep);
    m_keep.insert(application.id, keep);

    // What the application's widgets need, found by the widgets it offers.
    if (offers(application, DockWidgetKind::systemSettings))
        addQuickSettings(group, application);
    // Checked on its own and not as an else branch, so an application that offers several of these
    // kinds gets each matching section.
    if (offers(application, DockWidgetKind::calendar))
        addCalendarSettings(group);
    if (offers(application, DockWidgetKind::finder))
        addFolderEditor(group, application);
    return group;
}

void WidgetsSettingsPage::addQuickSettings(SettingsGroup* group, const DockApplication& application)
{
    group->addDivider();
    group->add(new SettingsRow(tr("Quick settings"), tr("Choose one to three controls for the Dock.")));
    const QList<SystemSettingsAction> chosen = m_store.itemConfiguration(application).settingsActions;
    // With only wifi chosen, its switch is on and locked while the other two can be turned on.
    // With all three chosen none is locked, because the limit of three holds back only switches
    // that are off.
    for (SystemSettingsAction action :
         {SystemSettingsAction::wifi, SystemSettingsAction::bluetooth, SystemSettingsAction::sound}) {
        auto* row = new SettingsToggleRow(title(action));
        const bool on = chosen.contains(action);
        row->showValue(on);
        // Three at most, and the last one stays.
        row->toggle()->setEnabled(!(chosen.size() >= 3 && !on) && !(chosen.size() == 1 && on));
        connect(row, &SettingsToggleRow::toggled, this, [this, application, action](bool turnedOn) {
            // The list is read again at the time of the toggle. An action turned on goes to the
            // end, so the list follows the order of choosing and not the order of the rows.
            QList<SystemSettingsAction> actions = m_store.itemConfiguration(application).settingsActions;
            if (turnedOn)
                actions.append(action);
            else
                actions.removeAll(action);
            m_store.setSettingsActions(application, actions);
        });
        group->add(row, 16);
        m_quick.insert(rawValue(action), row);
    }
}

// Adds the countdown and all-day rows in every case, then ends in one of three ways: a note that
// no service runs, a connect button, or one switch for each calendar. The first two return early,
// so m_calendars stays empty there, and m_connect is set only by the second. No application is
// passed because these settings are shared.
void WidgetsSettingsPage::addCalendarSettings(SettingsGroup* group)
{
    group->addDivider();
    const DockPreferences& preferences = m_store.preferences();
    m_countdown = new SettingsPickerRow(tr("Countdown before events"),
                                        tr("The Calendar widget counts the minutes down and fills with the event's "
                                           "color as it nears, with Join for video calls."));
    // The number serves as both label and value: 30 reads "30 minutes before" and comes back to
    // the handler as 30.
    for (int minutes : {0, 15, 30, 60})
        m_countdown->addOption(countdownLabel(minutes), minutes);
    m_countdown->showValue(preferences.calendarCountdownMinutes);
    connect(m_countdown, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        if (value.toInt() == m_store.preferences().calendarCountdownMinutes)
            return;
        DockPreferences changed = m_store.preferences();
        changed.calendarCountdownMinutes = value.toInt();
        m_store.setPreferences(std::move(changed));
    });
    group->add(m_countdown);
    group->addDivider();
    m_allDay = new SettingsToggleRow(tr("Hide all-day events"),
                                     tr("Birthdays, holidays and other all-day events stay out of the widget and its "
                                        "card."));
    m_allDay->showValue(preferences.hideAllDayEvents);
    connect(m_allDay, &SettingsToggleRow::toggled, this, [this](bool on) {
        // The filter also carries the hidden calendars, so it starts from the current one and
        // changes only the all-day part.
        CalendarEventFilter filter = m_store.calendarFilter();
        filter.hideAllDay = on;
        m_store.setCalendarFilter(filter);
    });
    group->add(m_allDay);
    group->addDivider();

    CalendarEventsService& calendar = m_store.calendar();
    // Without a calendar service there is nobody to connect to.
    if (!calendar.authorized() && calendar.authorization() == CalendarAuthorization::unavailable) {
        group->add(new SettingsRow(tr("Show calendars"), tr("No calendar service runs on this desktop.")));
        return;
    }
    if (!calendar.authorized()) {
        auto* row = new SettingsRow(tr("Show calendars"), tr("Connect your calendars to see events here."));
        // A running request is tested before a denial, so asking again after a refusal reads
        // "Connecting…", with the button disabled until the request ends.
        QString label;
        if (calendar.requesting())
            label = tr("Connecting…");
        else if (calendar.authorization() == CalendarAuthorization::denied)
            label = desktopText(widgetsContext,
                                QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage", "Open System Settings"),
                                QT_TRANSLATE_NOOP("morvick::WidgetsSettingsPage", "Open Settings"));
        else
            label = tr("Connect Calendar");
        auto* button = new QPushButton(label);
        button->setEnabled(!calendar.requesting());
        // The click makes the same call whichever label is shown. The outcome reaches the page
        // through the service's changed signal.
        connect(button, &QPushButton::clicked, this, [this] { m_store.calendar().requestAccess(); });
        row->setAccessory(button);
        m_connect = button;
        group->add(row);
        return;
    }
    group->add(new SettingsRow(tr("Show calendars")));
    for (const CalendarSource& source : calendar.calendars()) {
        auto* row = new SettingsToggleRow(source.title);
        // The swatch stands before the name.
        auto* swatch = calendarSwatch(QColor::fromRgbF(float(source.tint.red), float(source.tint.green),
                                                       float(source.tint.blue)));
        swatch->setParent(row);
        // Depends on the row being laid out by a QHBoxLayout. The cast does not check this, so a
        // change of the row's layout has to be matched here.
        static_cast<QHBoxLayout*>(row->layout())->insertWidget(0, swatch, 0, Qt::AlignVCenter);
        // The store keeps the hidden calendars while the switch means shown, hence the negation. A
        // calendar the store has no entry for starts switched on.
        row->showValue(!preferences.hiddenCalendarIDs.contains(source.id));
        // Copied for the handler, which runs long after the loop's source is gone.
        const QString id = source.id;
        connect(row, &SettingsToggleRow::toggled, this, [this, id](bool shown) {
            CalendarEventFilter filter = m_store.calendarFilter();
            if (shown)
                filter.hiddenCalendarIDs.remove(id);
            else
                filter.hiddenCalendarIDs.insert(id);
            m_store.setCalendarFilter(filter);
        });
        group->add(row, 16);
        m_calendars.insert(id, row);
    }
}

void WidgetsSettingsPage::addFolderEditor(SettingsGroup* group, const DockApplication& application)
{
    group->addDivider();
    group->add(new SettingsRow(tr("Choose folders")));
    // No handler is connected here, because the editor receives the store and the application
    // itself. The page keeps only the pointer for folderEditor().
    m_folders = group->add(new FinderFolderEditor(m_store, application), 16);
}

// Runs at each showing, not just the first. Calendars that turn up arrive through the changed
// signal connected in the constructor, so nothing is read back here.
void WidgetsSettingsPage::showEvent(QShowEvent* event)
{
    // The calendar list is current when the page shows.
    m_store.calendar().refresh();
    SettingsLivePage::showEvent(event);
}

} // namespace morvick
