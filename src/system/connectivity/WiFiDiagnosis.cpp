/*
 * Makes one pass over the Wi-Fi controls and turns their state into a single JSON line. run()
 * creates the controls and may start a permission request, waitForRequest() re-arms a timer until
 * that request has ended and then starts a refresh, and read() runs when the refresh completes.
 * The timer and the refresh hold the object only through a QPointer, so if it is destroyed midway
 * the callback is not called.
 */
#include "system/connectivity/WiFiDiagnosis.h"

#include "platform/LocationAuthorization.h"
#include "system/session/DesktopActivityGate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace morvick {

WiFiDiagnosis::WiFiDiagnosis(const SystemSettingsControls::Dependencies& dependencies, QString bundleIdentifier,
                             QObject* parent)
    : QObject(parent), m_deps(dependencies), m_bundleIdentifier(std::move(bundleIdentifier))
{
}

WiFiDiagnosis::~WiFiDiagnosis() = default;

bool WiFiDiagnosis::wanted(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--diagnose-wifi"));
}

void WiFiDiagnosis::run(const QStringList& arguments, std::function<void(const QByteArray&)> finished)
{
    m_finished = std::move(finished);
    m_controls = std::make_unique<SystemSettingsControls>(m_deps);
    m_requestedPermission = arguments.contains(QStringLiteral("--request-location"));
    if (m_requestedPermission)
        m_controls->requestNetworkAccess();
    waitForRequest();
}

void WiFiDiagnosis::waitForRequest()
{
    // The request ends by itself, after the activation and answer waits at most.
    if (m_controls->requestingNetworkAccess()) {
        QPointer<WiFiDiagnosis> self(this);
        // Polling every 0.1 s instead of blocking keeps the event loop running, which the request
        // needs to receive its answer.
        m_deps.scheduler.after(this, requestPollSeconds, [self] {
            if (self)
                self->waitForRequest();
        });
        return;
    }
    QPointer<WiFiDiagnosis> self(this);
    m_controls->refresh(SystemSettingsAction::wifi, false, [self] {
        if (self)
            self->read();
    });
}

void WiFiDiagnosis::read()
{
    const SystemSettingsControls& controls = *m_controls;
    const SystemConnectivitySnapshot& snapshot = controls.snapshot();
    // Network names stay out of the report: the current network appears only as a flag and the
    // nearby ones only as a count.
    const QJsonObject report{
        {QStringLiteral("appActive"), m_deps.location.isApplicationActive()},
        {QStringLiteral("authorization"), controls.locationStatus()},
        {QStringLiteral("bundle"), m_bundleIdentifier.isEmpty() ? QStringLiteral("unknown") : m_bundleIdentifier},
        {QStringLiteral("currentNetworkVisible"), snapshot.networkName.has_value()},
        {QStringLiteral("diagnostic"), QStringLiteral("wifi")},
        {QStringLiteral("interfaceAvailable"), snapshot.wifiAvailable},
        {QStringLiteral("locationServicesEnabled"), controls.locationServicesEnabled()},
        {QStringLiteral("namesRedacted"), snapshot.wifiNamesUnavailable},
        {QStringLiteral("networkCount"), int(snapshot.networks.size())},
        {QStringLiteral("permissionNeedsRetry"), controls.networkAccessNeedsRetry()},
        {QStringLiteral("radioEnabled"), snapshot.wifiEnabled},
        {QStringLiteral("requestedPermission"), m_requestedPermission},
        {QStringLiteral("scanFailed"), controls.error().has_value()},
        {QStringLiteral("suspended"), m_deps.gate.suspended()},
    };
    // A JSON object keeps its keys in ascending order.
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
    // The line is already built from copied values, so cancelling can no longer change what is
    // reported.
    m_controls->cancelActivity();
    if (m_finished)
        m_finished(line);
}

} // namespace morvick
