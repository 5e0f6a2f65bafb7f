#include "updates/MorvickUpdateService.h"

#include "foundation/Logging.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace morvick {

UpdatePanel::~UpdatePanel() = default;

MorvickUpdateService::MorvickUpdateService(UserDefaults& defaults, const DesktopActivityGate& gate,
                                           Configuration configuration, PanelFactory makePanel, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_gate(gate)
    , m_configuration(std::move(configuration))
    , m_makePanel(std::move(makePanel))
{
}

MorvickUpdateService::~MorvickUpdateService() = default;

Error MorvickUpdateService::configurationError()
{
    return Error{QString::fromLatin1(errorDomain), 1,
                 QCoreApplication::translate("MorvickUpdateService", "Updates are not configured for this build.")};
}

Status MorvickUpdateService::validateConfiguration(const Configuration& configuration)
{
    const QUrl feed(configuration.feedURL, QUrl::StrictMode);
    const bool feedValid = feed.isValid() && feed.scheme() == QLatin1String("https") && !feed.host().isEmpty()
                           && feed.userName().isEmpty() && feed.password().isEmpty();
    const auto key = QByteArray::fromBase64Encoding(configuration.publicKey.toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    const bool keyValid = !configuration.publicKey.contains(QRegularExpression(QStringLiteral("\\s")))
                          && key.decodingStatus == QByteArray::Base64DecodingStatus::Ok
                          && key.decoded.size() == 32;
    if (!feedValid || !keyValid)
        return std::unexpected(configurationError());
    return {};
}

void MorvickUpdateService::start()
{
    if (m_started || m_gate.suspended())
        return;
    m_started = true;
    if (Status valid = validateConfiguration(m_configuration); !valid) {
        m_startupError = valid.error();
        return;
    }
    // A valid configuration still needs an update component, which this
    // build does not carry.
    qCInfo(lcApp) << "no update component in this build";
    m_startupError = configurationError();
}

bool MorvickUpdateService::automaticChecksEnabled() const
{
    return m_defaults.boolValue(QString::fromLatin1(automaticChecksKey)).value_or(true);
}

void MorvickUpdateService::setAutomaticChecksEnabled(bool enabled)
{
    m_defaults.set(QString::fromLatin1(automaticChecksKey), PlistValue(enabled));
}

void MorvickUpdateService::checkInBackground()
{
    if (m_gate.suspended() || !automaticChecksEnabled())
        return;
    start();
    ++m_backgroundChecks;
    // Without an updater there is nothing to ask; a start-up error is only
    // ever shown to a user who asked.
}

void MorvickUpdateService::checkForUpdates()
{
    if (m_gate.suspended())
        return;
    start();
    m_foreground = true;
    if (m_startupError) {
        m_message = m_startupError->message;
        showPanel();
    }
}

void MorvickUpdateService::setDesktopInactive(bool inactive)
{
    if (inactive) {
        m_foreground = false;
        if (m_panel)
            m_panel->orderOut();
        return;
    }
    start();
    if (m_wantsPresentation)
        showPanel();
}

void MorvickUpdateService::showPanel()
{
    m_wantsPresentation = true;
    if (m_gate.suspended())
        return;
    if (!m_panel) {
        if (!m_makePanel)
            return;
        m_panel = m_makePanel();
        m_panel->done = [this] { hidePanel(); };
    }
    m_panel->present(m_message, m_foreground);
}

void MorvickUpdateService::hidePanel()
{
    m_wantsPresentation = false;
    m_foreground = false;
    if (m_panel)
        m_panel->orderOut();
}

} // namespace morvick
