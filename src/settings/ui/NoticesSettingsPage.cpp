#include "settings/ui/NoticesSettingsPage.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "settings/ui/SettingsKit.h"
#include "system/windows/WindowReservationService.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

const char* const noticesContext = "morvick::NoticesSettingsPage";

QString percentLabel(int percent)
{
    return QLocale().toString(percent) + QLocale().percent();
}

} // namespace

NoticesSettingsPage::NoticesSettingsPage(DockStore& store, bool externalDisplaysReachable, QWidget* parent)
    : QWidget(parent), m_store(store), m_ddc(externalDisplaysReachable)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&m_store, &DockStore::changed, this, [this] { showPreferences(); });
    connect(&m_store.windowSpace(), &WindowReservationService::changed, this, [this] { showPreferences(); });
    // Granted in the desktop's settings and switched back: the row goes.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible())
            m_store.windowSpace().refresh();
    });
}

bool NoticesSettingsPage::needsAccessibility(const DockPreferences& preferences, bool accessibilityGranted)
{
    if (accessibilityGranted)
        return false;
    for (DockNoticeKind kind : {DockNoticeKind::volume, DockNoticeKind::brightness, DockNoticeKind::capsLock})
        if (preferences.showsNotice(kind))
            return true;
    return false;
}

void NoticesSettingsPage::edit(const std::function<void(DockPreferences&)>& change)
{
    DockPreferences preferences = m_store.preferences();
    change(preferences);
    if (preferences != m_store.preferences())
        m_store.setPreferences(std::move(preferences));
}

void NoticesSettingsPage::build()
{
    delete m_body;
    m_kinds.clear();
    auto* page = new SettingsPage(this);
    m_body = page;
    layout()->addWidget(page);

    auto* top = new SettingsGroup;
    m_show = new SettingsToggleRow(
        tr("Show notices above the Dock"),
        tr("Short notices appear above the Dock on the display where something changed, then disappear on their own."),
        QStringLiteral("preferences-desktop-notification"));
    connect(m_show, &SettingsToggleRow::toggled, this,
            [this](bool on) { edit([on](DockPreferences& preferences) { preferences.showStatusHUD = on; }); });
    top->add(m_show);
    auto* access = new SettingsRow(
        tr("Accessibility needed"),
        desktopText(noticesContext,
                    QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                      "The volume and brightness keys and Caps Lock reach Morvick through "
                                      "Accessibility. Until then, macOS shows its own notices."),
                    QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                      "The volume and brightness keys and Caps Lock reach Morvick only with this "
                                      "permission. Until then, the desktop shows its own notices.")));
    auto* allow = new QPushButton(tr("Allow in Accessibility"));
    makeProminent(allow);
    access->setAccessory(allow);
    connect(allow, &QPushButton::clicked, this, [this] { m_store.windowSpace().requestAccessibility(); });
    m_accessibility = top->add(access, 40);
    page->add(top);

    m_groups = new QWidget;
    auto* column = new QVBoxLayout(m_groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    page->add(m_groups);

    auto kindRow = [this](SettingsGroup* group, DockNoticeKind kind, const QString& title, const QString& detail,
                          const char* symbol) {
        auto* row = new SettingsToggleRow(title, detail, QString::fromLatin1(symbol));
        connect(row, &SettingsToggleRow::toggled, this, [this, kind](bool on) {
            edit([&](DockPreferences& preferences) { preferences.setShowsNotice(kind, on); });
        });
        group->add(row);
        m_kinds.insert(int(kind), row);
    };
    const QString unreachable = desktopText(
        noticesContext, QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage", "Requires a Mac with Apple silicon."),
        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                          "Needs access to the displays' I2C buses (the i2c-dev module and the i2c group)."));
    auto externalRow = [&](SettingsGroup* group, const QString& title, const QString& detail,
                           bool DockPreferences::*field, QWidget** holder) {
        auto* row = new SettingsToggleRow(title, m_ddc ? detail : unreachable);
        row->setEnabled(m_ddc);
        connect(row, &SettingsToggleRow::toggled, this,
                [this, field](bool on) { edit([&](DockPreferences& preferences) { preferences.*field = on; }); });
        *holder = group->add(row, 40);
        return row;
    };

    auto* sound = new SettingsGroup;
    sound->setHeader(tr("Sound"));
    kindRow(sound, DockNoticeKind::volume, tr("Volume"),
            desktopText(noticesContext,
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When the volume keys change the volume or mute the sound. Morvick's "
                                          "notice replaces the one from macOS."),
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When the volume keys change the volume or mute the sound.")),
            "audio-volume-high");
    m_externalVolume = externalRow(
        sound, tr("Control the volume of external displays"),
        tr("When a display connected over HDMI or DisplayPort plays the sound, Morvick sets its speakers' volume "
           "over DDC."),
        &DockPreferences::externalDisplayVolume, &m_externalVolumeHolder);
    sound->addDivider();
    kindRow(sound, DockNoticeKind::devices, tr("Devices"),
            tr("When headphones, keyboards and other devices connect, disconnect or become the sound output, with "
               "their battery."),
            "audio-headphones");
    column->addWidget(sound);

    auto* display = new SettingsGroup;
    display->setHeader(tr("Display & keyboard"));
    kindRow(display, DockNoticeKind::brightness, tr("Display brightness"),
            desktopText(noticesContext,
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When you change a display's brightness with the keys. Morvick's notice "
                                          "replaces the one from macOS; automatic brightness never shows it."),
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When you change a display's brightness with the keys; automatic "
                                          "brightness never shows it.")),
            "display-brightness");
    m_externalBrightness = externalRow(
        display, tr("Control the brightness of external displays"),
        desktopText(noticesContext,
                    QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                      "For displays macOS can't dim, the brightness keys set the display under the "
                                      "pointer over DDC."),
                    QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                      "For displays the desktop can't dim, the brightness keys set the display under "
                                      "the pointer over DDC.")),
        &DockPreferences::externalDisplayBrightness, &m_externalBrightnessHolder);
    display->addDivider();
    kindRow(display, DockNoticeKind::capsLock, tr("Caps Lock"), tr("When Caps Lock turns on or off."),
            "input-keyboard");
    display->addDivider();
    kindRow(display, DockNoticeKind::inputSource, tr("Input source"),
            tr("When you switch the keyboard's language or layout."), "preferences-desktop-locale");
    column->addWidget(display);

    auto* clock = new SettingsGroup;
    clock->setHeader(tr("Clock"));
    kindRow(clock, DockNoticeKind::timer, tr("Timer"), tr("When a Clock timer or a Pomodoro session ends."),
            "alarm-symbolic");
    column->addWidget(clock);

    auto* battery = new SettingsGroup;
    battery->setHeader(tr("Battery"));
    kindRow(battery, DockNoticeKind::lowBattery, tr("Low battery"),
            desktopText(noticesContext,
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When your Mac, or connected AirPods, mice and keyboards, run low on "
                                          "battery."),
                        QT_TRANSLATE_NOOP("morvick::NoticesSettingsPage",
                                          "When this computer, or connected headphones, mice and keyboards, run low "
                                          "on battery.")),
            "battery-caution");
    m_threshold = new SettingsPickerRow(tr("Warn at"), tr("And once more at 5%."));
    for (int percent : {10, 20, 30})
        m_threshold->addOption(percentLabel(percent), percent);
    connect(m_threshold, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        edit([&](DockPreferences& preferences) { preferences.lowBatteryThreshold = value.toInt(); });
    });
    m_thresholdHolder = battery->add(m_threshold, 40);
    column->addWidget(battery);

    showPreferences();
}

void NoticesSettingsPage::showPreferences()
{
    const DockPreferences& preferences = m_store.preferences();
    m_show->showValue(preferences.showStatusHUD);
    m_accessibility->setVisible(preferences.showStatusHUD
                                && needsAccessibility(preferences, m_store.windowSpace().accessibilityGranted()));
    m_groups->setEnabled(preferences.showStatusHUD);
    for (DockNoticeKind kind : allDockNoticeKinds)
        m_kinds.value(int(kind))->showValue(preferences.showsNotice(kind));
    // A hidden switch keeps its stored value.
    m_externalVolume->showValue(preferences.externalDisplayVolume);
    m_externalVolumeHolder->setVisible(preferences.showsNotice(DockNoticeKind::volume));
    m_externalBrightness->showValue(preferences.externalDisplayBrightness);
    m_externalBrightnessHolder->setVisible(preferences.showsNotice(DockNoticeKind::brightness));
    m_threshold->showValue(preferences.lowBatteryThreshold);
    m_thresholdHolder->setVisible(preferences.showsNotice(DockNoticeKind::lowBattery));
}

void NoticesSettingsPage::showEvent(QShowEvent* event)
{
    m_store.windowSpace().refresh();
    QWidget::showEvent(event);
}

void NoticesSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
