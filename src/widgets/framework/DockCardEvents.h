#pragma once

#include "foundation/Observable.h"
#include "platform/GlobalEventMonitor.h"

#include <QObject>
#include <functional>

namespace morvick {

// What happens elsewhere that closes open cards: a click in another program,
// another application coming to the front, a modal alert about to show. The
// composition root feeds it from the platform; every card listens while open.
// Main thread.
class DockCardEvents final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks for memory to be handed back: once every open card has closed,
    // and once a dock let go of what its hover needed.
    std::function<void()> relieveMemory;

    // What the window system tells of other programs: a click in one, one
    // coming forward.
    void follow(GlobalEventMonitor& monitor)
    {
        connect(&monitor, &GlobalEventMonitor::mouseDown, this, &DockCardEvents::clickedInOtherProgram);
        connect(&monitor, &GlobalEventMonitor::otherProgramActivated, this,
                &DockCardEvents::otherApplicationActivated);
    }

signals:
    void clickedInOtherProgram();
    void otherApplicationActivated();
    void willPresentNativeAlert();
};

// Handed to the content of each opened card: whether the card has finished
// showing. A new one for every presentation.
class DockCardPresentationState final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
    bool ready() const { return m_ready; }
    void setReady(bool value) { set(m_ready, value); }

private:
    bool m_ready = false;
};

} // namespace morvick
