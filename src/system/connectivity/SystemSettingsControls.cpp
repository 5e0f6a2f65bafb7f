#include "system/connectivity/SystemSettingsControls.h"

#include "platform/NetworkPath.h"
#include "system/session/DesktopActivityGate.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace morvick {

bool SystemSettingsControls::wantsWiFiDiagnostic(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--diagnose-wifi"));
}

int SystemSettingsControls::runWiFiDiagnosis(const QStringList& arguments, const NetworkPath& path,
                                             const DesktopActivityGate& gate,
                                             const std::function<void(const QByteArray&)>& write)
{
    QString network;
    switch (path.current().status) {
    case NetworkPathStatus::Status::Satisfied: network = QStringLiteral("satisfied"); break;
    case NetworkPathStatus::Status::Unsatisfied: network = QStringLiteral("unsatisfied"); break;
    case NetworkPathStatus::Status::RequiresConnection: network = QStringLiteral("requiresConnection"); break;
    }
    QJsonObject object;
    object.insert(QStringLiteral("diagnostic"), QStringLiteral("wifi"));
    object.insert(QStringLiteral("locationRequested"), arguments.contains(QStringLiteral("--request-location")));
    object.insert(QStringLiteral("network"), network);
    object.insert(QStringLiteral("suspended"), gate.suspended());
    write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    return 0;
}

} // namespace morvick
