#pragma once

#include "integrations/utilities/ShortcutsAppService.h"
#include "model/DockApplication.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockCardSearchField;
class DockStore;
class ShortcutRowStack;

// The Shortcuts card: the user's shortcuts to run, stop and pin (up to two
// for the tile), a search once the list is long, a reload, and ways into the
// Shortcuts application. Everything it shows is the service's; it keeps only
// the search text.
class ShortcutsCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchThreshold = 7;

    ShortcutsCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);

    // The rows to show for `query`: pins the listing lacks, then the listing,
    // filtered by name (ignoring case and accents), pinned rows first.
    static QList<AppShortcut> visibleShortcuts(const ShortcutsAppService& service, const QString& query);
    // "shortcuts://open-shortcut?name=…" for editing a shortcut in Shortcuts.
    static QUrl editAddress(const QString& name);

    QToolButton* refreshButton() const { return m_refresh; }
    DockCardSearchField* searchField() const { return m_search; }
    QWidget* content() const { return m_content; }
    void setQuery(const QString& query);
    // Whether pin and run-state changes move: in a card, as the card allows
    // (the dock's switch and the desktop's reduced motion), else the switch.
    bool motionAllowed() const;

    static constexpr int stateFadeMs = 220;
    // A row coming or going fades over this long.
    static constexpr int rowFadeMs = 220;

private:
    void rebuild();
    void showRows(const QList<AppShortcut>& visible);
    QWidget* makeRow(const AppShortcut& shortcut, QWidget* parent);
    void refreshPin(QToolButton* pin, const AppShortcut& shortcut);
    // What a row shows besides its pin: while it stays the same, the row is kept.
    QString rowLook(const AppShortcut& shortcut) const;
    void openAddress(const QUrl& address);

    DockApplication m_application;
    DockStore& m_store;
    ShortcutsAppService& m_service;
    QString m_query;
    QToolButton* m_refresh = nullptr;
    DockCardSearchField* m_search = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    ShortcutRowStack* m_rows = nullptr; // inside m_content while it lists shortcuts
    // What the last build showed, to tell what changed since.
    bool m_built = false;
    QHash<QString, QString> m_shownLooks; // id → rowLook of its row
    QHash<QString, int> m_shownStates; // id → run state kind, -1 for none
    QHash<QString, std::pair<QString, QColor>> m_shownStatus; // id → status line text and colour
};

} // namespace morvick
