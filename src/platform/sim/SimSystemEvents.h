/*
 * Declares the system events source that a simulated desktop feeds through its signals.
 */
#pragma once

#include "platform/SystemEvents.h"

namespace morvick {

class SimDesktop;

class SimSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    explicit SimSystemEvents(SimDesktop& desktop, QObject* parent = nullptr);
};

} // namespace morvick
