#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace morvick {

// Lets one of our windows that never takes the keyboard on a click (a dock
// panel, a card) become the key window while a control in it edits text, and
// gives the keyboard back when that ends. In a watched window, a press that
// leaves a text-editing control focused asks for the keyboard; code that
// focuses such a control itself asks with makeKey. A window stops taking the
// keyboard again as soon as it loses it. Main thread.
//
// The window keeps its focused control only while it is key: whoever owns the
// window drops the control's focus when the window stops being key, so that a
// later click elsewhere in it never brings the keyboard back by itself.
class KeyboardFocusBroker : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFocusBroker(QObject* parent = nullptr);
    ~KeyboardFocusBroker() override;

    // Follows presses in `window` for as long as it exists.
    void watch(QWindow* window);
    // A control in `window` that edits text asks for the keyboard.
    void makeKey(QWindow* window);
    // When `window` has the keyboard it gives it up, and the keyboard goes back
    // to the window the user had before, if nothing else has taken it since.
    void resignKey(QWindow* window);

    static bool isKey(const QWindow* window);
    // Whether what has the focus inside `window` is a control that edits text.
    static bool focusEditsText(QWindow* window);

    int keyRequests() const { return m_keyRequests; }

protected:
    // Before `window` takes the keyboard from whoever has it now. Here the
    // owner can only be another window of this program.
    virtual void rememberKeyboardOwner(QWindow* window);
    // After `window` gave the keyboard up while holding it: hand it back.
    virtual void returnKeyboard(QWindow* window);
    // Asks for the keyboard for `window`, which now takes it.
    virtual void requestKeyboard(QWindow* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void setTakesFocus(QWindow* window, bool takes);

    int m_keyRequests = 0;
    QPointer<QWindow> m_previous;
};

} // namespace morvick
