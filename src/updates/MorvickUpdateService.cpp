/*
 * Stands between the updater and the update panel. Each stage the updater reports becomes one
 * presentation in the model, and the handle or reply that came with it is kept until a button uses
 * it up. Before such a callback runs it is taken out of its member and the panel is hidden,
 * because the updater may report the next stage from inside the call. The desktop gate holds back
 * checks and choices, while m_wantsPresentation remembers that a panel is due once the desktop is
 * active again.
 */
#include "updates/MorvickUpdateService.h"

#include "foundation/Logging.h"
#include "platform/UserDefaults.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace morvick {

namespace {

using Phase = MorvickUpdateModel::Phase;


} // namespace

// Defined out of line so that the virtual table of this otherwise abstract class has one home.
UpdatePanel::~UpdatePanel() = default;

MorvickUpdateService::MorvickUpdateService(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    // Capturing this is sound because the model is a member and cannot outlive the service. The
    // address is tested here again, since the caller may pass one that never went through
    // setNotesURL().
    m_model.openURL = [this](const QUrl& url) {
        if (MorvickUpdateModel::isWebAddress(url) && m_deps.openURL)
            m_deps.openURL(url);
    };
}

// Members are destroyed in reverse order of declaration, so the panel goes before the model it was
// given a reference to, and the updater goes while the model it reports into still exists.
MorvickUpdateService::~MorvickUpdateService() = default;

Error MorvickUpdateService::configurationError()
{
    return Error{QString::fromLatin1(errorDomain), 1, QCoreApplication::translate("MorvickUpdateService", "Updates are not configured for this build.")};
}

Status MorvickUpdateService::validateConfiguration(const Configuration& configuration)
{
    const QUrl feed(configuration.feedURL, QUrl::StrictMode);
    const QHostAddress host(feed.host());
    const bool loopbackForTests = configuration.allowLoopbackHttp && feed.scheme() == QLatin1String("http")
                                  && !host.isNull() && host.isLoopback();
    const bool feedValid = feed.isValid() && (feed.scheme() == QLatin1String("https") || loopbackForTests)
                           && !feed.host().isEmpty() && feed.userName().isEmpty() && feed.password().isEmpty();
    // Without the abort flag the decoder would skip characters outside the alphabet, and a
    // mistyped key could still decode to something. A 32-byte key is 44 characters long with its
    // padding.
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
    // A call refused by the gate leaves m_started false, so a later call can still start the
    // updater.
    if (m_started || m_deps.gate.suspended())
        return;
    // Set before the configuration is examined, so a failed start is not repeated. Its error stays
    // in m_startupError and is shown whenever the user asks for a check.
    m_started = true;
    if (Status valid = validateConfiguration(m_deps.configuration); !valid) {
        m_startupError = valid.error();
        return;
    }
    const Configuration& configuration = m_deps.configuration;
    // The service passes itself twice, once as the updater's driver and once as its delegate. The
    // key can be decoded without error flags here because validation has already accepted it.
    m_updater = std::make_unique<MorvickUpdater>(MorvickUpdater::Dependencies{
        MorvickUpdater::Configuration{QUrl(configuration.feedURL),
                                      QByteArray::fromBase64(configuration.publicKey.toLatin1()),
                                      configuration.allowLoopbackHttp},
        QVersionNumber::fromString(m_deps.runningVersion), m_deps.installation, m_deps.scheduler, m_deps.defaults,
        *this, *this, m_deps.terminate, m_deps.relaunchArguments, m_deps.limits});
    if (Status started = m_updater->start(); !started)
        m_startupError = started.error();
}

bool MorvickUpdateService::automaticChecksEnabled() const
{
    // Before the updater exists the same key is read from the same defaults, so the answer does
    // not change when it is created. A setting that was never written counts as enabled.
    if (m_updater)
        return m_updater->automaticallyChecksForUpdates();
    return m_deps.defaults.boolValue(QString::fromLatin1(automaticChecksKey)).value_or(true);
}

void MorvickUpdateService::setAutomaticChecksEnabled(bool enabled)
{
    if (m_updater)
        m_updater->setAutomaticallyChecksForUpdates(enabled);
    else
        m_deps.defaults.set(QString::fromLatin1(automaticChecksKey), PlistValue(enabled));
}

void MorvickUpdateService::checkInBackground()
{
    // The setting is read before start(), so with automatic checks off a scheduled call does not
    // even create the updater.
    if (m_deps.gate.suspended() || !automaticChecksEnabled())
        return;
    start();
    if (!m_updater)
        return; // a start-up error is only ever shown to a user who asked
    if (!m_updater->sessionInProgress() && m_updater->canCheckForUpdates()) {
        // Counts the checks handed to the updater, including one it then declines.
        ++m_backgroundChecks;
        m_foreground = false;
        m_updater->checkForUpdatesInBackground();
    }
}

void MorvickUpdateService::checkForUpdates()
{
    if (m_deps.gate.suspended())
        return;
    start();
    // Set before the branches below, because showPanel() passes it on to decide whether the panel
    // becomes the active window.
    m_foreground = true;
    if (m_startupError) {
        presentError(*m_startupError, [] {});
        return;
    }
    if (!m_updater)
        return;
    // A second request during a session brings the current stage forward instead of starting over.
    if (m_updater->sessionInProgress()) {
        showPanel();
        return;
    }
    if (!m_updater->canCheckForUpdates())
        return;
    // Texts of an earlier offer are cleared, or they would still be there while the new check
    // runs.
    m_model.setVersions(QString(), QString());
    m_model.setNotes(QString(), MorvickReleaseNotes());
    m_model.setNotesURL(std::nullopt);
    m_updater->checkForUpdates();
}

void MorvickUpdateService::setDesktopInactive(bool inactive)
{
    // The panel is ordered out directly and not through hidePanel(), which would also clear
    // m_wantsPresentation and so lose the stage that has to come back. With m_foreground cleared,
    // it returns without taking the focus.
    if (inactive) {
        m_foreground = false;
        if (m_panel)
            m_panel->orderOut();
        return;
    }
    // Makes up for a start that was refused while the desktop was inactive.
    start();
    if (m_wantsPresentation)
        showPanel();
}

void MorvickUpdateService::showPanel()
{
    // The wish is noted before the gate is asked, so a stage reported while the desktop is
    // inactive appears when setDesktopInactive(false) is called.
    m_wantsPresentation = true;
    if (m_deps.gate.suspended())
        return;
    // Made on first need and then kept; later stages reuse it, because it follows the model and
    // not one particular stage.
    if (!m_panel) {
        if (!m_deps.makePanel)
            return;
        m_panel = m_deps.makePanel(m_model);
        // The panel never closes itself: its close request runs the phase's action.
        m_panel->closeRequested = [this] { m_model.runCloseAction(); };
    }
    m_panel->present(m_foreground);
}

void MorvickUpdateService::presentError(const Error& error, UpdateHandle acknowledgement)
{
    // The handle waits here until Done or a close request passes it to finishPending(). Whatever
    // could be cancelled before is over, so that handle is dropped.
    m_acknowledgement = std::move(acknowledgement);
    m_cancellation = nullptr;
    const auto done = [this] { finishPending(Pending::Acknowledgement); };
    m_model.present({Phase::Failure, error.message, std::nullopt, QCoreApplication::translate("MorvickUpdateService", "Done"), QString(), done, nullptr, done});
    showPanel();
}

// In the updater, an answer to a session that has already ended has no effect, because the
// session's id no longer matches.
void MorvickUpdateService::storeChoice(UpdateReply reply)
{
    // A question still open is answered before a new one takes its place, so
    // the updater is never left waiting for an answer that cannot come.
    if (UpdateReply previous = std::exchange(m_choice, nullptr))
        previous(UpdateChoice::Dismiss);
    m_choice = std::move(reply);
}

void MorvickUpdateService::sendChoice(UpdateChoice choice)
{
    // The question stays open while suspended, so the same buttons work once the desktop is active
    // again.
    if (m_deps.gate.suspended())
        return;
    // Everything is cleared before the reply runs. Answering Install to an offer makes the updater
    // call showDownloadStarted() from within reply(), and clearing afterwards would wipe the
    // Cancel action and hide the panel just shown.
    UpdateReply reply = std::exchange(m_choice, nullptr);
    m_model.clearActions();
    hidePanel();
    if (reply)
        reply(choice);
}

void MorvickUpdateService::finishPending(Pending which)
{
    // Both members have the same type, so the conditional yields the member itself and exchange
    // empties the right one. A second press finds nothing left to call and only hides the panel.
    UpdateHandle handle =
        std::exchange(which == Pending::Cancellation ? m_cancellation : m_acknowledgement, nullptr);
    hidePanel();
    if (handle)
        handle();
}

void MorvickUpdateService::hidePanel()
{
    m_wantsPresentation = false;
    if (m_panel)
        m_panel->orderOut();
    m_foreground = false;
}

void MorvickUpdateService::showWorking(Phase phase)
{
    // These stages offer no cancel. Hide and the close request only put the panel away; the work
    // goes on, and the next stage shows the panel again.
    m_cancellation = nullptr;
    const auto hide = [this] { hidePanel(); };
    m_model.present({phase, QString(), std::nullopt, QString(), QCoreApplication::translate("MorvickUpdateService", "Hide"), nullptr, hide, hide});
    showPanel();
}

void MorvickUpdateService::setNotesFrom(const QString& text)
{
    m_model.setNotes(releaseNotesPlainText(text), MorvickReleaseNotes(text));
}

// The updater's messages.

void MorvickUpdateService::showUserInitiatedCheck(UpdateHandle cancel)
{
    m_cancellation = std::move(cancel);
    const auto cancelCheck = [this] { finishPending(Pending::Cancellation); };
    m_model.present({Phase::Checking, QString(), std::nullopt, QString(), QCoreApplication::translate("MorvickUpdateService", "Cancel"), nullptr, cancelCheck,
                     cancelCheck});
    showPanel();
}

void MorvickUpdateService::showUpdateFound(const UpdateItem& item, UpdateState state, UpdateReply reply)
{
    m_cancellation = nullptr;
    storeChoice(std::move(reply));
    // An offer from a scheduled check appears without taking the focus from what the user is
    // doing.
    m_foreground = state.userInitiated;
    m_model.setVersions(m_deps.runningVersion, item.displayVersion);
    // The feed's own description is shown at once; showReleaseNotes() replaces it if the separate
    // notes arrive.
    setNotesFrom(item.description);
    m_model.setNotesURL(item.fullReleaseNotesURL ? item.fullReleaseNotesURL : item.releaseNotesURL);

    QString primaryTitle;
    MorvickUpdateModel::Action primary;
    if (item.informationOnly()) {
        primaryTitle = QCoreApplication::translate("MorvickUpdateService", "View update");
        const std::optional<QUrl> information = item.informationURL;
        primary = [this, information] {
            // Asked here as well as in sendChoice(), which would otherwise stop only after the
            // page had been opened.
            if (m_deps.gate.suspended())
                return;
            if (information && MorvickUpdateModel::isWebAddress(*information) && m_deps.openURL)
                m_deps.openURL(*information);
            // There is nothing to download for such an item, so opening its page ends the session.
            sendChoice(UpdateChoice::Dismiss);
        };
    } else {
        primaryTitle = state.stage == UpdateStage::Installing   ? QCoreApplication::translate("MorvickUpdateService", "Install and Restart")
                       : state.stage == UpdateStage::Downloaded ? QCoreApplication::translate("MorvickUpdateService", "Install Update")
                                                                : QCoreApplication::translate("MorvickUpdateService", "Download Update");
        primary = [this] { sendChoice(UpdateChoice::Install); };
    }
    const auto later = [this] { sendChoice(UpdateChoice::Dismiss); };
    m_model.present({Phase::Available, QString(), std::nullopt, primaryTitle, QCoreApplication::translate("MorvickUpdateService", "Later"), primary, later,
                     later});
    showPanel();
}

void MorvickUpdateService::showReleaseNotes(const QByteArray& data)
{
    // Stateless makes a sequence cut off at the end of the data count as an error. Decoding takes
    // place when the result is turned into a QString, so hasError() has to be asked afterwards.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return; // the item's own description stays
    setNotesFrom(text);
}

void MorvickUpdateService::showReleaseNotesFailed(const Error& error)
{
    qCInfo(lcApp) << "release notes not loaded:" << error.message;
}

void MorvickUpdateService::showUpdateNotFound(const Error& error, const QString& recoverySuggestion,
                                              UpdateHandle acknowledgement)
{
    m_acknowledgement = std::move(acknowledgement);
    m_cancellation = nullptr;
    const QString detail =
        recoverySuggestion.isEmpty() ? error.message : error.message + QLatin1Char('\n') + recoverySuggestion;
    const auto done = [this] { finishPending(Pending::Acknowledgement); };
    m_model.present({Phase::Result, detail, std::nullopt, QCoreApplication::translate("MorvickUpdateService", "Done"), QString(), done, nullptr, done});
    showPanel();
}

void MorvickUpdateService::showUpdaterError(const Error& error, UpdateHandle acknowledgement)
{
    presentError(error, std::move(acknowledgement));
}

void MorvickUpdateService::showDownloadStarted(UpdateHandle cancel)
{
    m_cancellation = std::move(cancel);
    // Bytes of an earlier download would otherwise count towards this one. Progress starts out
    // unknown until the expected length arrives.
    m_model.resetDownloadBytes();
    const auto cancelDownload = [this] { finishPending(Pending::Cancellation); };
    m_model.present({Phase::Downloading, QString(), std::nullopt, QString(), QCoreApplication::translate("MorvickUpdateService", "Cancel"), nullptr,
                     cancelDownload, cancelDownload});
    showPanel();
}

void MorvickUpdateService::showDownloadExpectedLength(quint64 bytes)
{
    m_model.setExpectedBytes(bytes);
    m_model.updateDownloadProgress();
}

void MorvickUpdateService::showDownloadReceived(quint64 bytes)
{
    // The updater reports the size of each chunk, not a running total, so the values are added up.
    m_model.addReceivedBytes(bytes);
    m_model.updateDownloadProgress();
}

void MorvickUpdateService::showExtractionStarted() { showWorking(Phase::Extracting); }

void MorvickUpdateService::showExtractionProgress(double fraction) { m_model.setExtractionProgress(fraction); }

void MorvickUpdateService::showReadyToInstall(UpdateReply reply)
{
    storeChoice(std::move(reply));
    const auto install = [this] { sendChoice(UpdateChoice::Install); };
    // Closing the panel counts as Later. The updater then discards the unpacked update, so a later
    // check has to download it again.
    const auto later = [this] { sendChoice(UpdateChoice::Dismiss); };
    m_model.present({Phase::Ready, QCoreApplication::translate("MorvickUpdateService", "Restart Morvick to finish installing the update."), std::nullopt,
                     QCoreApplication::translate("MorvickUpdateService", "Install and Restart"), QCoreApplication::translate("MorvickUpdateService", "Later"), install, later, later});
    showPanel();
}

void MorvickUpdateService::showInstalling(bool applicationTerminated, UpdateHandle retryTerminate)
{
    // Comes before setPrimary(), because presenting the stage overwrites the primary title and
    // action.
    showWorking(Phase::Installing);
    if (!applicationTerminated) {
        m_model.setPrimary(QCoreApplication::translate("MorvickUpdateService", "Retry Restart"), [this, retry = std::move(retryTerminate)] {
            if (!m_deps.gate.suspended() && retry)
                retry();
        });
    }
}

void MorvickUpdateService::showInstalledAndRelaunched(bool, UpdateHandle acknowledgement)
{
    // Hidden first, because the updater's acknowledgement asks the program to end.
    hidePanel();
    if (acknowledgement)
        acknowledgement();
}

void MorvickUpdateService::dismissInstallation()
{
    // The reply is taken out and the other handles are dropped before it is called, so nothing of
    // the old session is left for whatever the call sets off.
    UpdateReply reply = std::exchange(m_choice, nullptr);
    m_acknowledgement = nullptr;
    m_cancellation = nullptr;
    m_model.clearActions();
    hidePanel();
    if (reply)
        reply(UpdateChoice::Dismiss);
}

void MorvickUpdateService::showUpdateInFocus()
{
    m_foreground = true;
    showPanel();
}

Status MorvickUpdateService::mayPerformUpdateCheck(bool)
{
    // The updater asks this before it opens a session, so a refusal ends the check without a
    // message.
    if (m_deps.gate.suspended())
        return std::unexpected(Error::cancelled());
    return {};
}

} // namespace morvick
