#pragma once

#include "system/connectivity/SystemSettingsControls.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace morvick {

// "--diagnose-wifi": reads the Wi-Fi and Location state once, as the Wi-Fi
// panel would, and hands back one compact JSON line; with
// "--request-location" it asks for the permission first and waits for the
// request to end. Every failure shows in the report, never as an error.
class WiFiDiagnosis final : public QObject {
    Q_OBJECT
public:
    static constexpr double requestPollSeconds = 0.1;

    WiFiDiagnosis(const SystemSettingsControls::Dependencies& dependencies, QString bundleIdentifier,
                  QObject* parent = nullptr);
    ~WiFiDiagnosis() override;

    static bool wanted(const QStringList& arguments);
    // `finished` gets the line to print (ending in a newline) once the
    // diagnosis is done; the controls are cancelled by then.
    void run(const QStringList& arguments, std::function<void(const QByteArray&)> finished);

private:
    void waitForRequest();
    void read();

    SystemSettingsControls::Dependencies m_deps;
    QString m_bundleIdentifier;
    std::unique_ptr<SystemSettingsControls> m_controls;
    bool m_requestedPermission = false;
    std::function<void(const QByteArray&)> m_finished;
};

} // namespace morvick
