#pragma once

#include "foundation/Observable.h"

namespace morvick {

// Pastes a clipboard item back into the application that was in front. For
// now only its started state; following activation comes with the widget.
class ClipboardPasteService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    void start() { set(m_started, true); }
    void stop() { set(m_started, false); }
    bool isStarted() const { return m_started; }
    // The clipboard card opens: the application in front becomes the target
    // of a later paste. Only counted until pasting comes with the widget.
    void captureDestination() { ++m_captures; }
    int destinationCaptures() const { return m_captures; }

private:
    bool m_started = false;
    int m_captures = 0;
};

} // namespace morvick
