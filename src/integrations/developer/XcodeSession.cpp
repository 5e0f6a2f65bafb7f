#include "integrations/developer/XcodeSession.h"

#include "platform/UserDefaults.h"

#include "system/workspace/AppleScriptLiteral.h"

#include <QCoreApplication>
#include <QStringList>

namespace morvick {

QString XcodeSession::openProjectFirstMessage()
{
    return QCoreApplication::translate("XcodeSession", "Open a project in Xcode first.");
}

QString XcodeSession::stillLoadingMessage()
{
    return QCoreApplication::translate("XcodeSession", "Wait for Xcode to finish loading the project.");
}

QString XcodeSession::workspaceLookupScript(const std::optional<QString>& wanted)
{
    const QString text = wanted.value_or(QString());
    QStringList lines {
        QStringLiteral("set w to missing value"),
        QStringLiteral("set wanted to ") + appleScriptStringLiteral(text),
    };
    if (!text.isEmpty()) {
        lines << QStringLiteral("set workspaceFiles to file of every workspace document")
              << QStringLiteral("repeat with i from 1 to count of workspaceFiles")
              << QStringLiteral("    try")
              << QStringLiteral("        if ((item i of workspaceFiles) as text) is wanted then")
              << QStringLiteral("            set w to workspace document i")
              << QStringLiteral("            exit repeat")
              << QStringLiteral("        end if")
              << QStringLiteral("    end try")
              << QStringLiteral("end repeat");
    }
    lines << QStringLiteral("if w is missing value then set w to active workspace document")
          << QStringLiteral("if w is missing value then error ") + appleScriptStringLiteral(openProjectFirstMessage())
          << QStringLiteral("if not loaded of w then error ") + appleScriptStringLiteral(stillLoadingMessage());
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> XcodeSession::actionScript(const QString& command, const std::optional<QString>& workspace)
{
    static const QStringList commands {QStringLiteral("build"), QStringLiteral("run"), QStringLiteral("stop"),
                                       QStringLiteral("test")};
    if (!commands.contains(command))
        return std::nullopt;
    return QStringLiteral("if application id \"com.apple.dt.Xcode\" is not running then error ")
        + appleScriptStringLiteral(openProjectFirstMessage())
        + QStringLiteral("\ntell application id \"com.apple.dt.Xcode\"\n") + workspaceLookupScript(workspace) + QLatin1Char('\n') + command + QStringLiteral(" w\nreturn name of w\nend tell");
}

XcodeSession::XcodeSession(UserDefaults& defaults, QObject* parent)
    : Observable(parent), m_chosenWorkspace(defaults.stringValue(QString::fromLatin1(chosenWorkspaceKey)))
{
}

std::optional<QString> XcodeSession::displayedWorkspace() const
{
    if (!m_snapshot.workspace.isEmpty())
        return m_snapshot.workspace;
    return m_chosenWorkspace;
}

} // namespace morvick
