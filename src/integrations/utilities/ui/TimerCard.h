#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvick {

class DockStore;

// The focus timer's card: the phase and a large clock, start, pause, resume
// and reset, one-click custom timers, today's focus count as four dots, and
// the timer's settings. It reads the store's timer and preferences and
// writes only through the store.
class TimerCard final : public QWidget {
    Q_OBJECT
public:
    static const QList<int>& defaultPresets();
    static QString clockText(double seconds);
    static QString presetTitle(int minutes);
    // Whether dot `index` (0…3) is lit for `completed` focus phases today.
    static bool focusDotLit(int index, qint64 completed, bool inLongBreak);

    TimerCard(DockStore& store, QList<int> presets = defaultPresets(), QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* clockLabel() const { return m_clock; }
    QPushButton* mainButton() const { return m_main; }
    QPushButton* resetButton() const { return m_reset; }
    QList<QPushButton*> presetButtons() const { return m_presets; }
    QSpinBox* focusMinutes() const { return m_focus; }
    QComboBox* shortcutPicker() const { return m_shortcut; }
    QList<QWidget*> dots() const { return m_dots; }

private:
    void update();
    void updateClock();
    void editPreferences(const std::function<void(struct DockPreferences&)>& edit);

    DockStore& m_store;
    QLabel* m_title = nullptr;
    QLabel* m_clock = nullptr;
    QPushButton* m_main = nullptr;
    QPushButton* m_reset = nullptr;
    QList<QPushButton*> m_presets;
    QList<QWidget*> m_dots;
    QLabel* m_dotsLabel = nullptr;
    QSpinBox* m_focus = nullptr;
    QSpinBox* m_shortBreak = nullptr;
    QSpinBox* m_longBreak = nullptr;
    QCheckBox* m_sound = nullptr;
    QComboBox* m_shortcut = nullptr;
    QTimer m_tick;
};

} // namespace morvick
