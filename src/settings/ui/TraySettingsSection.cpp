/*
 * Shows one switch that follows the store's showMenuBarIcon preference in both directions: a
 * toggle writes it to the store, and a store change puts the stored value back on the row. The row
 * is created without texts; retranslate() supplies them at construction and again on a language
 * change.
 */
#include "settings/ui/TraySettingsSection.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "settings/ui/SettingsKit.h"

#include <QEvent>
#include <QVBoxLayout>

namespace morvick {

TraySettingsSection::TraySettingsSection(DockStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_row = new SettingsToggleRow(QString(), QString(), QStringLiteral("preferences-system-notifications"));
    layout->addWidget(m_row);
    connect(m_row, &SettingsToggleRow::toggled, this, [this](bool on) {
        // Starts from the preferences of this moment, so settings changed elsewhere since
        // construction are kept.
        DockPreferences changed = m_store.preferences();
        changed.showMenuBarIcon = on;
        m_store.setPreferences(std::move(changed));
    });
    connect(&m_store, &DockStore::changed, this,
            [this] { m_row->showValue(m_store.preferences().showMenuBarIcon); });
    // Sets the starting value, since the connection above reports only later changes.
    m_row->showValue(m_store.preferences().showMenuBarIcon);
    retranslate();
}

void TraySettingsSection::retranslate()
{
    const char* const context = "morvick::TraySettingsSection";
    m_row->setTitle(desktopText(context,
                                QT_TRANSLATE_NOOP("morvick::TraySettingsSection", "Show Morvick in the menu bar"),
                                QT_TRANSLATE_NOOP("morvick::TraySettingsSection", "Show Morvick in the tray")));
    m_row->setDetail(tr("Quick access to the Dock's position, style and Settings."));
}

void TraySettingsSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace morvick
