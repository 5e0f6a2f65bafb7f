#pragma once

#include "foundation/Observable.h"

#include <QList>
#include <optional>

namespace morvick {

class UserDefaults;

// The onboarding's steps in their order; raw values are the stored integers.
enum class WelcomeStep { welcome = 0, practice = 1, access = 2, apps = 3, ready = 4 };
inline constexpr int welcomeStepCount = 5;
// None outside 0 to 4.
std::optional<WelcomeStep> welcomeStepFromRawValue(qint64 raw);

// The onboarding's progress across launches: the current step under
// "onboarding.step.v1" (written at every assignment) and the completion flag
// under "onboarding.completed.v1" (read fresh on every question). Main thread.
class WelcomeState final : public Observable {
    Q_OBJECT
public:
    static constexpr const char* stepKey = "onboarding.step.v1";
    static constexpr const char* completedKey = "onboarding.completed.v1";

    // Reads the stored step clamped to 0 to 4; writes nothing.
    explicit WelcomeState(UserDefaults& defaults, QObject* parent = nullptr);

    int step() const { return m_step; }
    // Writes the key even when the value is the same; notifies only on a change.
    void setStep(int step);
    bool isCompleted() const;
    UserDefaults& defaults() const { return m_defaults; }

private:
    int m_step = 0;
    UserDefaults& m_defaults;
};

} // namespace morvick
