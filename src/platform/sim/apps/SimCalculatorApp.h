#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QMutex>
#include <QString>

namespace morvick {

class SimAccessibilityWorld;
class SimDesktop;

// The simulated Calculator application: while it runs it shows a window whose
// display, expression line and keypad buttons are read and pressed through
// accessibility, and it computes as a pocket calculator does.
class SimCalculatorApp {
public:
    static constexpr const char* bundleIdentifier = "com.apple.calculator";

    SimCalculatorApp(SimDesktop& desktop, SimAccessibilityWorld& accessibility);

    // Follows the application's launches and quits. Call once.
    void install();

    // Scientific mode shows the parenthesis keys; basic mode does not.
    void setScientific(bool scientific);
    // What the window shows now.
    QString display() const;
    QString input() const;
    // Keys pressed, in order, by their button identifiers.
    QStringList pressed() const;

private:
    void build(int pid);
    void pressButton(const QString& identifier);
    void publish();

    SimDesktop& m_desktop;
    SimAccessibilityWorld& m_accessibility;
    mutable QMutex m_lock; // presses arrive on the mirroring worker
    int m_pid = 0;
    bool m_scientific = false;
    QString m_input;       // what the user entered, as the expression line shows it
    QString m_display;     // the result line
    bool m_entryOnly = false; // the clear key clears the last entry only
    QStringList m_pressed;
    AXElement m_inputView;
    AXElement m_expressionText;
    AXElement m_displayText;
    AXElement m_clearButton;
};

} // namespace morvick
