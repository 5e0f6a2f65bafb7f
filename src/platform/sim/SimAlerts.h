#pragma once

#include "platform/Alerts.h"

#include <QList>

namespace morvick {

// Records every alert and answers the scripted choices in order (then 0).
class SimAlerts final : public Alerts {
public:
    int runModal(const AlertRequest& request) override;

    void queueAnswer(int buttonIndex) { m_answers.append(buttonIndex); }
    const QList<AlertRequest>& shown() const { return m_shown; }
    // Runs inside runModal, while the alert is "on screen" (a test may change
    // the world there, as a user would meanwhile).
    void setWhileShowing(std::function<void(const AlertRequest&)> hook) { m_whileShowing = std::move(hook); }

private:
    QList<AlertRequest> m_shown;
    QList<int> m_answers;
    std::function<void(const AlertRequest&)> m_whileShowing;
};

} // namespace morvick
