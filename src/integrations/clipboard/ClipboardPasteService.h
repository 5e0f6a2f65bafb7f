#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "platform/Accessibility.h"

#include <QMetaObject>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class KeyEvents;
class Workspace;
struct RunningApplicationInfo;

// Pastes a clipboard item back into the application the user was working in:
// it follows the last regular application in front other than this program,
// fixes it as the destination when the clipboard card opens, and on request
// brings it back, raises its window, focuses its element and presses the
// paste shortcut in it. Main thread.
class ClipboardPasteService : public Observable {
    Q_OBJECT
public:
    static constexpr double settleDelay = 0.07;
    static constexpr double activationPoll = 0.02;
    static constexpr int activationRounds = 30;
    // The key code of V on the US layout, when no key types "v".
    static constexpr quint16 fallbackKeyCode = 9;

    struct Dependencies {
        Workspace& workspace;
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        int ownPid = 0;
    };

    explicit ClipboardPasteService(Dependencies dependencies, QObject* parent = nullptr);
    ~ClipboardPasteService() override;

    void start();
    void stop();
    bool isStarted() const { return bool(m_observer); }

    // The card opens: the application last in front becomes the target.
    void captureDestination();
    // Starts the paste of what is on the clipboard now; false when it cannot
    // (errorMessage says why, unless the desktop is inactive).
    bool pasteIntoDestination();

    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    std::optional<int> destinationPid() const { return m_destination; }
    std::optional<int> previousApplicationPid() const { return m_previous; }
    bool isPasting() const { return m_pasteStep.isActive(); }
    int destinationCaptures() const { return m_captures; }

private:
    void remember(const std::optional<RunningApplicationInfo>& application);
    bool isAlive(int pid) const;
    bool isActive(int pid) const;
    // Where a paste goes: the destination and its focus as they were when
    // the paste was asked for (a card opened meanwhile does not move it).
    struct PasteTarget {
        int pid = 0;
        std::optional<AXElement> focusedWindow;
        std::optional<AXElement> focusedElement;
    };
    void waitForActivation(const PasteTarget& target, int round);
    void finishPaste(const PasteTarget& target);

    Dependencies m_deps;
    std::optional<QString> m_errorMessage;
    std::optional<int> m_previous;
    std::optional<int> m_destination;
    std::optional<AXElement> m_focusedElement;
    std::optional<AXElement> m_focusedWindow;
    QMetaObject::Connection m_observer;
    ScopedTask m_pasteStep;
    int m_captures = 0;
};

} // namespace morvick
