#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;

namespace morvick {

class DockStore;
class SettingsRow;

// Clipboard history: pausing capture, whether Morvick may paste into the
// application in front, where the history is kept, and clearing what is not
// pinned after a confirmation.
class ClipboardSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ClipboardSettingsPage(DockStore& store, QWidget* parent = nullptr);

    QCheckBox* pauseSwitch() const { return m_pause; }
    QWidget* allowedLabel() const { return m_allowed; }
    QPushButton* allowButton() const { return m_allow; }
    SettingsRow* storageRow() const { return m_storage; }
    QPushButton* clearButton() const { return m_clear; }
    // Asks whether to clear; true when the user confirmed. Tests answer it.
    std::function<bool(QWidget* parent)> confirmClear;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void showHistory();
    void showTrust();
    void askToClear();

    DockStore& m_store;
    QWidget* m_body = nullptr;
    QCheckBox* m_pause = nullptr;
    QWidget* m_allowed = nullptr;
    QPushButton* m_allow = nullptr;
    SettingsRow* m_storage = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace morvick
