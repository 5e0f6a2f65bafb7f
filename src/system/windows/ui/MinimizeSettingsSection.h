#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace morvick {

class DockWindowMinimizer;

// The switch that sends other programs' minimised windows flying into their
// dock tile, with what it does and the last trouble it met; it follows the
// minimiser.
class MinimizeSettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit MinimizeSettingsSection(DockWindowMinimizer& minimizer, QWidget* parent = nullptr);

    QCheckBox* toggle() const { return m_toggle; }
    QLabel* errorLabel() const { return m_error; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    DockWindowMinimizer& m_minimizer;
    QCheckBox* m_toggle;
    QLabel* m_detail;
    QLabel* m_error;
};

} // namespace morvick
