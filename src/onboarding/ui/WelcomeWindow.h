#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace morvick {

class WelcomeState;

// The onboarding window: the current step of five with its title and a line
// about it, and the buttons to move between steps, finish or set up later.
class WelcomeWindow final : public QWidget {
    Q_OBJECT
public:
    WelcomeWindow(WelcomeState& state, std::function<void()> finish);

    std::function<void()> willClose;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslate();

    WelcomeState& m_state;
    QLabel* m_counter = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace morvick
