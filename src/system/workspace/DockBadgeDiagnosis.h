#pragma once

#include "foundation/Scheduler.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class DockNotificationService;
class OwnApplication;
class Workspace;

// The "--diagnose-badges" run. With "--self-test" this program first turns
// regular, so that it has a tile in the system Dock, and badges that tile "7"
// for a few seconds. A fresh badge service then polls the system Dock twice,
// and the result is one report; the self-test's badge is cleared and the
// program is an accessory again before the report is handed over.
class DockBadgeDiagnosis : public QObject {
    Q_OBJECT
public:
    static constexpr double selfTestSeconds = 3.0;
    static constexpr double pollGapSeconds = 0.35;
    static constexpr const char* selfTestLabel = "7";

    struct Dependencies {
        Workspace& workspace;
        Accessibility& accessibility;
        OwnApplication& ownApplication;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
    };

    DockBadgeDiagnosis(Dependencies dependencies, bool selfTest, QObject* parent = nullptr);
    ~DockBadgeDiagnosis() override;

    // Starts the run; `done` gets the report once, on this thread: whether the
    // process is trusted for Accessibility, the number of labels read, whether
    // the desktop is inactive, the label of this program's own bundle and the
    // name of the diagnostic.
    void run(std::function<void(const QJsonObject&)> done);

    // The report as printed: compact JSON with its keys sorted, and a line feed.
    static QByteArray line(const QJsonObject& report);

private:
    void poll(bool last);
    void finish();

    Dependencies m_deps;
    bool m_selfTest;
    std::unique_ptr<DockNotificationService> m_service;
    std::function<void(const QJsonObject&)> m_done;
    ScopedTask m_wait;
};

} // namespace morvick
