#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace morvick {

class ClaudeCodeService;

// The coding agent's row on the settings window's Integrations page: whether
// Morvick's hooks are in the agent's settings (and current), with the one
// action that fits: connect, update outdated entries, or remove them.
class ClaudeCodeSettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit ClaudeCodeSettingsSection(ClaudeCodeService& service, QWidget* parent = nullptr);

    enum class State { notConnected, connected, outdated };
    State state() const { return m_state; }
    QPushButton* connectButton() const { return m_connect; }
    QPushButton* removeButton() const { return m_remove; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* errorLabel() const { return m_error; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ClaudeCodeService& m_service;
    State m_state = State::notConnected;
    QLabel* m_title;
    QLabel* m_detail;
    QLabel* m_status;
    QLabel* m_error;
    QPushButton* m_connect;
    QPushButton* m_remove;
};

} // namespace morvick
