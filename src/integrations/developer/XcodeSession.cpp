#include "integrations/developer/XcodeSession.h"

#include "platform/Accessibility.h"
#include "platform/UserDefaults.h"

#include "system/workspace/AppleScriptLiteral.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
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

QString XcodeSession::projectChangedMessage()
{
    return QCoreApplication::translate("XcodeSession", "The Xcode project changed. Refresh targets.");
}

QString XcodeSession::schemeSelectionScript(const QString& schemeID, const QString& workspace)
{
    return QStringLiteral("tell application id \"com.apple.dt.Xcode\"\n") + workspaceLookupScript(workspace)
        + QStringLiteral("\nif (file of w as text) is not ") + appleScriptStringLiteral(workspace)
        + QStringLiteral(" then error ") + appleScriptStringLiteral(projectChangedMessage())
        + QStringLiteral("\nset active scheme of w to scheme id ") + appleScriptStringLiteral(schemeID)
        + QStringLiteral(" of w\nend tell");
}

namespace {

struct ToolbarWalk {
    Accessibility& ax;
    QElapsedTimer clock;
    int budget = XcodeSession::toolbarBudget;
    XcodeToolbarReading reading;

    bool spent()
    {
        if (budget <= 0 || clock.elapsed() >= qint64(XcodeSession::toolbarDeadline * 1000))
            return true;
        --budget;
        return false;
    }
    std::optional<double> number(const AXElement& element, const char* attribute)
    {
        const auto value = ax.copyAttributeValue(element, QString::fromLatin1(attribute));
        return value ? value->number() : std::nullopt;
    }
    void scan(const AXElement& element, int depth)
    {
        if (depth > 11 || spent())
            return;
        const QString role = ax.text(element, QStringLiteral("AXRole")).value_or(QString());
        if (role == QLatin1String("AXProgressIndicator")) {
            const auto value = number(element, "AXValue");
            const double minimum = number(element, "AXMinValue").value_or(0);
            const auto maximum = number(element, "AXMaxValue");
            if (value && maximum && *maximum > minimum) {
                const double span = *maximum - minimum, done = *value - minimum;
                double fraction = std::isfinite(span) && std::isfinite(done) ? done / span : 0;
                if (std::isnan(fraction))
                    fraction = 0;
                reading.progress = std::clamp(fraction, 0.0, 1.0);
            }
        }
        if (role == QLatin1String("AXStaticText") || role == QLatin1String("AXProgressIndicator")) {
            const QString text = (ax.text(element, QStringLiteral("AXValue")).value_or(QString()) + QLatin1Char(' ')
                                  + ax.text(element, QStringLiteral("AXDescription")).value_or(QString()))
                                     .toLower();
            const auto has = [&text](std::initializer_list<const char*> phrases) {
                return std::any_of(phrases.begin(), phrases.end(),
                                   [&text](const char* p) { return text.contains(QString::fromUtf8(p)); });
            };
            if (has({"build succeeded", "archive succeeded", "compilação concluída", "compilação bem-sucedida",
                     "arquivamento concluído"}))
                reading.succeeded = true;
            else if (has({"build failed", "archive failed", "cancelled", "canceled", "falhou", "cancelado"}))
                reading.succeeded = false;
            if (has({"archiving", "arquivando"}))
                reading.activity = XcodeToolbarReading::Activity::archiving;
            else if (has({"building", "compilando"}))
                reading.activity = XcodeToolbarReading::Activity::building;
        }
        for (const AXElement& child : ax.elements(element, QStringLiteral("AXChildren")))
            scan(child, depth + 1);
    }
    void find(const AXElement& element, int depth)
    {
        if (depth > 3 || spent())
            return;
        if (ax.text(element, QStringLiteral("AXRole")) == QStringLiteral("AXToolbar")) {
            scan(element, 0);
            return;
        }
        for (const AXElement& child : ax.elements(element, QStringLiteral("AXChildren")))
            find(child, depth + 1);
    }
};

} // namespace

XcodeToolbarReading XcodeSession::readToolbar(Accessibility& accessibility, int pid)
{
    ToolbarWalk walk{accessibility, {}, toolbarBudget, {}};
    if (!accessibility.isProcessTrusted(false) || pid <= 0)
        return walk.reading;
    const AXElement application = accessibility.applicationElement(pid);
    (void)accessibility.setMessagingTimeout(application, 0.025);
    walk.clock.start();
    for (const AXElement& window : accessibility.elements(application, QStringLiteral("AXWindows")))
        walk.find(window, 0);
    return walk.reading;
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
