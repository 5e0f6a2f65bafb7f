#pragma once

#include "foundation/Scheduler.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockCardAnchor.h"

namespace morvick::test {

// The ways a dock lets its cards move, or not.
struct DockCardMotionCase {
    const char* name;
    bool animations;
    bool reduceMotion;
    bool moves() const { return animations && !reduceMotion; }
};
inline constexpr DockCardMotionCase dockCardMotionCases[] = {
    {"motion", true, false},
    {"reduced motion", true, true},
    {"animations off", false, false},
};

// A card window whose dock moves as `motion` says; content made with the
// window as its parent stands in that card.
struct DockCardMotionWindow {
    DockCardMotionWindow(const DockCardMotionCase& motion, Scheduler& scheduler)
        : anchor([&] {
            interaction.setAnimationsEnabled(motion.animations);
            DockCardAnchor::Dependencies dependencies;
            dependencies.interaction = &interaction;
            dependencies.scheduler = &scheduler;
            dependencies.reduceMotion = [reduce = motion.reduceMotion] { return reduce; };
            return dependencies;
        }())
        , window(&anchor)
    {
    }
    DockInteractionState interaction;
    DockCardAnchor anchor;
    DockCardWindow window;
};

} // namespace morvick::test
