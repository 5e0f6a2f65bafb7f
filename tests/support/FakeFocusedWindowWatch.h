#pragma once

#include "platform/FocusedWindowWatch.h"

namespace morvick::test {

// A desktop whose focused window the test sets, with the same change
// signals a real one gives.
class FakeFocusedWindowWatch final : public FocusedWindowWatch {
public:
    using FocusedWindowWatch::FocusedWindowWatch;
    bool isAvailable() const override { return true; }
    void focus(const std::optional<FocusedWindow>& window) { setFocusedWindow(window); }
};

} // namespace morvick::test
