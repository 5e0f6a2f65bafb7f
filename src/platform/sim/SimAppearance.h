/*
 * Adapts the simulated desktop to the Appearance interface; it holds a reference, so the desktop
 * must outlive it.
 */
#pragma once

#include "platform/Appearance.h"

namespace morvick {

class SimDesktop;

class SimAppearance final : public Appearance {
    Q_OBJECT
public:
    explicit SimAppearance(SimDesktop& desktop, QObject* parent = nullptr);
    AppearanceSettings current() const override;

private:
    SimDesktop& m_desktop;
};

} // namespace morvick
