/*
 * Declares a view of the desktop's screens that holds only a reference, so the desktop must
 * outlive it.
 */
#pragma once

#include "platform/Screens.h"

namespace morvick {

class SimDesktop;

class SimScreens final : public Screens {
    Q_OBJECT
public:
    explicit SimScreens(SimDesktop& desktop, QObject* parent = nullptr);
    QList<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;

private:
    SimDesktop& m_desktop;
};

} // namespace morvick
