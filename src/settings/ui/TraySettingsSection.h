#pragma once

#include <QWidget>

namespace morvick {

class DockStore;
class SettingsToggleRow;

// Whether Morvick shows its item in the menu bar (the tray here), for the
// General page.
class TraySettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit TraySettingsSection(DockStore& store, QWidget* parent = nullptr);

    SettingsToggleRow* toggleRow() const { return m_row; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DockStore& m_store;
    SettingsToggleRow* m_row = nullptr;
};

} // namespace morvick
