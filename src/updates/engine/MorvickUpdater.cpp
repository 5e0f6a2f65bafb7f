/*
 * Runs one update session from the feed request to the restart. Control moves through the states
 * in order: the feed is fetched, the user answers the offer, the archive is downloaded, a worker
 * verifies and unpacks it, and after a second answer the installed copy is replaced. Network
 * replies, user answers and worker results arrive later, so each carries the id of its session and
 * is dropped when that session or its state has passed. State and session belong to the main
 * thread; worker jobs get copies, plus a reference to the installation.
 */
#include "updates/engine/MorvickUpdater.h"

#include "foundation/Logging.h"
#include "platform/UserDefaults.h"
#include "updates/engine/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTemporaryFile>

namespace morvick {

namespace {

Error updaterError(int code, const QString& message)
{
    return Error{QString::fromLatin1(MorvickUpdater::errorDomain), code, message};
}


// The version an unpacked update says it is, from its installation marker.
std::optional<QVersionNumber> unpackedVersion(const QString& folder)
{
    QFile marker(folder + QLatin1Char('/') + QLatin1String(ProgramInstallation::markerName));
    // A marker above 64 KiB is turned away before any of it is read into memory.
    if (!marker.open(QIODevice::ReadOnly) || marker.size() > 65536)
        return std::nullopt;
    // Text that is not JSON gives an empty object, so the parser below receives an empty string.
    const QJsonDocument document = QJsonDocument::fromJson(marker.readAll());
    return parseUpdateVersion(document.object().value(QLatin1String("version")).toString());
}

} // namespace

// What belongs to one check and the update that may follow from it. Ending a session sets id to 0
// but keeps the object, since code further up the call stack may still be using it; the next check
// replaces it. The replies are QPointers because they delete themselves once finished. An empty
// staging means there is no unpacked folder to remove.
struct MorvickUpdater::Session {
    quint64 id = 0;
    bool userInitiated = false;
    std::optional<UpdateItem> item;
    QPointer<QNetworkReply> transfer;
    QPointer<QNetworkReply> notes;
    std::unique_ptr<QTemporaryFile> archive;
    qint64 received = 0;
    QString staging;
    ScopedTask stall;
    ScopedTask quitGrace;
};

MorvickUpdater::MorvickUpdater(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_network(new QNetworkAccessManager(this))
    , m_worker(QStringLiteral("Morvick.updates"))
{
}

MorvickUpdater::~MorvickUpdater()
{
    // An unpacked update nobody will install goes with us.
    if (m_session && !m_session->staging.isEmpty() && m_state != State::Installed)
        m_deps.installation.discard(m_session->staging);
}

Status MorvickUpdater::start()
{
    if (m_started)
        return {};
    // Here the key is already decoded, so its size is counted in bytes.
    if (!isAllowedAddress(m_deps.configuration.feedURL) || m_deps.configuration.publicKey.size() != 32)
        return std::unexpected(updaterError(1, QCoreApplication::translate("MorvickUpdater", "Updates are not configured for this build.")));
    // Looked up once. Whether this copy may be updated, which folder is replaced and what is
    // started again all come from this one answer.
    m_copy = m_deps.installation.runningCopy();
    m_started = true;
    return {};
}

bool MorvickUpdater::isAllowedAddress(const QUrl& url) const
{
    // One rule for the configured feed, the addresses inside the feed and redirects. An address
    // that carries a user name or password is refused whatever its scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (!m_deps.configuration.allowLoopbackHttp || url.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(url.host());
    // The name localhost is compared as text because QHostAddress understands numeric addresses
    // only.
    return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}

bool MorvickUpdater::sessionInProgress() const
{
    // A failed session counts as over, so the user can try again at once. Ready and Installed
    // count as in progress, so no new check can replace a session that is waiting for an answer or
    // a restart.
    return m_state != State::Idle && m_state != State::Failed;
}

bool MorvickUpdater::canCheckForUpdates() const { return m_started && !sessionInProgress(); }

bool MorvickUpdater::automaticallyChecksForUpdates() const
{
    return m_deps.defaults.boolValue(QString::fromLatin1(automaticChecksKey)).value_or(true);
}

void MorvickUpdater::setAutomaticallyChecksForUpdates(bool enabled)
{
    m_deps.defaults.set(QString::fromLatin1(automaticChecksKey), PlistValue(enabled));
}

void MorvickUpdater::checkForUpdates() { check(true); }

void MorvickUpdater::checkForUpdatesInBackground() { check(false); }

void MorvickUpdater::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool MorvickUpdater::current(quint64 id, State state) const
{
    // The guard for late callbacks. If session 3 is cancelled its id becomes 0, so a reply that
    // still carries 3 no longer matches. Comparing the state as well makes a second answer to the
    // same question do nothing.
    return m_session && m_session->id == id && m_state == state;
}

void MorvickUpdater::check(bool userInitiated)
{
    if (!canCheckForUpdates())
        return;
    // Asked before anything changes, so a refused check leaves state and session as they were.
    if (Status allowed = m_deps.delegate.mayPerformUpdateCheck(userInitiated); !allowed)
        return;
    if (m_copy.kind != ProgramInstallation::Kind::UserFolder) {
        // Scheduled checks stay quiet about a copy they could never replace.
        if (!userInitiated)
            return;
        const QString why =
            m_copy.kind == ProgramInstallation::Kind::System
                ? QCoreApplication::translate("MorvickUpdater", "This copy of Morvick was installed by the system's package manager. "
                              "Update it with the package manager.")
                : QCoreApplication::translate("MorvickUpdater", "This copy of Morvick was not installed from a release archive, so it cannot update "
                              "itself.");
        // Failed and not Idle, so that the state shows the outcome; canCheckForUpdates() still
        // allows another try.
        m_session = std::make_unique<Session>();
        m_session->id = ++m_sessions;
        setState(State::Failed);
        m_deps.driver.showUpdaterError(updaterError(8, why), [] {});
        return;
    }

    m_session = std::make_unique<Session>();
    const quint64 id = m_session->id = ++m_sessions;
    m_session->userInitiated = userInitiated;
    // Set before the driver is told, because the cancel handle works only in the Checking state.
    setState(State::Checking);
    if (userInitiated) {
        // The driver may keep this handle for longer than the updater lives, so the guarded
        // pointer is tested before any member is touched.
        m_deps.driver.showUserInitiatedCheck([this, self = QPointer(this), id] {
            if (self && current(id, State::Checking))
                endSession(State::Idle);
        });
    }
    m_session->transfer = get(m_deps.configuration.feedURL, m_deps.limits.feedBytes,
                              [this, id](Result<QByteArray> feed) { finishCheck(id, std::move(feed)); });
    watchForStall(m_session->transfer);
}

void MorvickUpdater::finishCheck(quint64 id, Result<QByteArray> data)
{
    if (!current(id, State::Checking))
        return;
    const bool userInitiated = m_session->userInitiated;
    // The parser gets the address rule and this machine's processor architecture. A transfer error
    // is carried over in the same type, so both kinds of failure take the one path below.
    Result<UpdateFeed> feed = data ? UpdateFeed::parse(*data, [this](const QUrl& url) { return isAllowedAddress(url); },
                                                       QSysInfo::currentCpuArchitecture())
                                   : Result<UpdateFeed>(std::unexpected(data.error()));
    if (!feed) {
        if (userInitiated)
            fail(id, feed.error());
        else
            endSession(State::Idle);
        return;
    }
    const std::optional<UpdateItem> item = feed->newestAfter(m_deps.runningVersion);
    if (!item) {
        // The session is closed before the driver hears of it, so a new check is possible from
        // within the message.
        endSession(State::Idle);
        if (userInitiated) {
            m_deps.driver.showUpdateNotFound(
                updaterError(2, QCoreApplication::translate("MorvickUpdater", "You’re up to date!")),
                QCoreApplication::translate("MorvickUpdater", "Morvick %1 is the newest version available.").arg(m_deps.runningVersion.toString()),
                [] {});
        }
        return;
    }
    // The session gets its own copy. The driver is given the local one, which stays valid even if
    // it answers at once and the session moves on.
    m_session->item = item;
    setState(State::Found);
    m_deps.driver.showUpdateFound(*item, UpdateState{UpdateStage::NotDownloaded, userInitiated},
                                  [this, self = QPointer(this), id](UpdateChoice choice) {
                                      if (self)
                                          answerFound(id, choice);
                                  });
    // The driver may have answered inside the call above, and then the notes are no longer wanted.
    if (item->releaseNotesURL && current(id, State::Found))
        fetchReleaseNotes(id, *item->releaseNotesURL);
}

void MorvickUpdater::fetchReleaseNotes(quint64 id, const QUrl& url)
{
    m_session->notes = get(url, m_deps.limits.notesBytes, [this, id](Result<QByteArray> notes) {
        // Only the id is compared, not the state, so notes that arrive while the archive is
        // already downloading are still shown.
        if (!m_session || m_session->id != id)
            return;
        if (notes)
            m_deps.driver.showReleaseNotes(*notes);
        else
            m_deps.driver.showReleaseNotesFailed(notes.error());
    });
}

void MorvickUpdater::answerFound(quint64 id, UpdateChoice choice)
{
    // A second answer finds the state already changed and is ignored.
    if (!current(id, State::Found))
        return;
    if (choice == UpdateChoice::Install && !m_session->item->informationOnly())
        download(id);
    else
        endSession(State::Idle);
}

void MorvickUpdater::download(quint64 id)
{
    const UpdateItem& item = *m_session->item;
    // The announced length is held against the limit before a file is created or a byte requested.
    if (item.archiveLength > m_deps.limits.archiveBytes) {
        fail(id, updaterError(5, QCoreApplication::translate("MorvickUpdater", "The update is larger than allowed.")));
        return;
    }
    // The temporary file is deleted together with its object, so resetting archive is all the
    // cleanup it needs.
    m_session->archive = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/morvick-update-XXXXXX"));
    if (!m_session->archive->open()) {
        fail(id, updaterError(9, QCoreApplication::translate("MorvickUpdater", "The update could not be saved.")));
        return;
    }
    // The state changes first, since the cancel handle passed to the driver tests for it.
    setState(State::Downloading);
    m_deps.driver.showDownloadStarted([this, self = QPointer(this), id] {
        if (self && current(id, State::Downloading))
            endSession(State::Idle);
    });
    // The driver may have cancelled during the call; the session then has no archive to write to.
    if (!current(id, State::Downloading))
        return;
    m_deps.driver.showDownloadExpectedLength(quint64(item.archiveLength));

    QNetworkReply* reply = startTransfer(item.archiveURL);
    m_session->transfer = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, id] {
        if (!current(id, State::Downloading) || m_session->transfer != reply)
            return;
        // Each chunk starts the waiting time anew, so a slow download may go on as long as data
        // keeps coming.
        watchForStall(reply);
        const QByteArray chunk = reply->readAll();
        m_session->received += chunk.size();
        // Tested before writing, so surplus data never reaches the disk. With 1000 bytes announced
        // and 900 received, a chunk of 200 makes 1100 and ends the download.
        if (m_session->received > m_session->item->archiveLength) {
            fail(id, updaterError(5, QCoreApplication::translate("MorvickUpdater", "The update is larger than the feed announced.")));
            // The return is needed because fail() has already released the archive that is written
            // to below.
            return;
        }
        if (m_session->archive->write(chunk) != chunk.size()) {
            fail(id, updaterError(9, QCoreApplication::translate("MorvickUpdater", "The update could not be saved.")));
            return;
        }
        m_deps.driver.showDownloadReceived(quint64(chunk.size()));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        // Comes before the test, so the reply of an ended session is freed too.
        reply->deleteLater();
        if (current(id, State::Downloading) && m_session->transfer == reply)
            finishDownload(id);
    });
    watchForStall(reply);
}

void MorvickUpdater::finishDownload(quint64 id)
{
    QNetworkReply* reply = m_session->transfer;
    m_session->stall.cancel();
    // Looked at before the length, because a broken connection also leaves the file short and its
    // own message says more.
    if (reply->error() != QNetworkReply::NoError) {
        fail(id, updaterError(4, QCoreApplication::translate("MorvickUpdater", "The update could not be downloaded: %1").arg(reply->errorString())));
        return;
    }
    // Too much data was stopped on arrival, so a difference here means too little. The flush
    // matters because the worker opens the file by name and would miss bytes still in the write
    // buffer.
    if (m_session->received != m_session->item->archiveLength || !m_session->archive->flush()) {
        fail(id, updaterError(9, QCoreApplication::translate("MorvickUpdater", "The update was not downloaded completely.")));
        return;
    }
    verifyAndUnpack(id);
}

void MorvickUpdater::verifyAndUnpack(quint64 id)
{
    setState(State::Verifying);
    m_deps.driver.showExtractionStarted();
    if (!current(id, State::Verifying))
        return;
    // Everything the worker needs is copied here, because the session may end on the main thread
    // while the job is running.
    const QString archive = m_session->archive->fileName();
    const UpdateItem item = *m_session->item;
    const QByteArray key = m_deps.configuration.publicKey;
    const QString root = m_copy.root;
    const QVersionNumber running = m_deps.runningVersion;
    const Limits limits = m_deps.limits;
    ProgramInstallation& installation = m_deps.installation;
    QPointer<MorvickUpdater> self(this);
    // Called on the worker during unpacking. The queued call moves each report to the main thread,
    // where one that comes too late is dropped.
    const auto progress = [self, id](double fraction) {
        QMetaObject::invokeMethod(
            self, [self, id, fraction] {
                if (self && self->current(id, State::Verifying))
                    self->m_deps.driver.showExtractionProgress(fraction);
            },
            Qt::QueuedConnection);
    };
    m_worker.run<Result<QString>>(
        this,
        [=, &installation]() -> Result<QString> {
            // The signature covers the archive as downloaded; nothing of it is
            // read before it verifies.
            if (!verifyEd25519File(archive, key, item.signature, limits.archiveBytes))
                return std::unexpected(updaterError(
                    6, QCoreApplication::translate("MorvickUpdater", "The update is not signed with Morvick's key, so it was not installed.")));
            // Made only after the signature has verified, so an archive that fails that test
            // leaves no folder behind.
            Result<QString> staging = installation.makeStagingFolder(root);
            if (!staging)
                return staging;
            // From here on a folder exists, and each refusal has to remove it. This is already the
            // worker, so it is removed directly.
            const auto refuse = [&](Error error) -> Result<QString> {
                installation.discard(*staging);
                return std::unexpected(std::move(error));
            };
            if (Status unpacked = extractUpdateArchive(archive, *staging, limits.unpacked, progress); !unpacked)
                return refuse(unpacked.error());
            const std::optional<QVersionNumber> version = unpackedVersion(*staging);
            // The offered version comes from the feed, the other from inside the signed archive.
            // If the feed offers 1.4.0 and the marker says 1.1.0, the update is refused.
            if (!version || *version != item.version)
                return refuse(updaterError(
                    7, QCoreApplication::translate("MorvickUpdater", "The update holds another version than the one offered, so it was not installed.")));
            // The feed item was chosen as newer than the running version; this holds the unpacked
            // version to the same rule, so neither an equal nor an older one is installed.
            if (*version <= running)
                return refuse(updaterError(7, QCoreApplication::translate("MorvickUpdater", "The update is not newer than this Morvick.")));
            // A right marker does not show that the program came with it, and after the
            // replacement there would be nothing to restart.
            if (!QFileInfo(*staging + QStringLiteral("/bin/morvick")).isExecutable())
                return refuse(updaterError(10, QCoreApplication::translate("MorvickUpdater", "The update archive is damaged.")));
            return staging;
        },
        [this, id](Result<QString> staging) {
            // The session ended while the worker was busy. It never learned of this folder, so
            // endSession() could not remove it and that has to happen here.
            if (!current(id, State::Verifying)) {
                if (staging)
                    discardLater(*staging);
                return;
            }
            // The archive has been unpacked or refused by now, so its temporary file can go.
            m_session->archive.reset();
            if (!staging) {
                fail(id, staging.error());
                return;
            }
            // Recorded before the question is asked, since the answer may come at once and
            // install() reads it.
            m_session->staging = *staging;
            setState(State::Ready);
            m_deps.driver.showReadyToInstall([this, self = QPointer(this), id](UpdateChoice choice) {
                if (self)
                    answerReady(id, choice);
            });
        });
}

void MorvickUpdater::answerReady(quint64 id, UpdateChoice choice)
{
    if (!current(id, State::Ready))
        return;
    if (choice == UpdateChoice::Install) {
        install(id);
        return;
    }
    // Taken out of the session first, so that endSession() finds it empty and does not discard the
    // same folder again.
    discardLater(std::exchange(m_session->staging, QString()));
    endSession(State::Idle);
}

void MorvickUpdater::install(quint64 id)
{
    setState(State::Installing);
    // No restart has been tried yet, so true keeps the retry button away and the handle is empty.
    m_deps.driver.showInstalling(true, [] {});
    const QString root = m_copy.root;
    const QString staging = m_session->staging;
    ProgramInstallation& installation = m_deps.installation;
    // Runs on the same worker as unpacking, with its own copies of both paths, so the main thread
    // is not held up by the file work.
    m_worker.run<Status>(
        this, [=, &installation] { return installation.replace(root, staging); },
        [this, id](Status installed) {
            if (!current(id, State::Installing))
                return;
            if (!installed) {
                // The error is shown only after the folder has been handed over for removal and
                // the session no longer names it.
                discardLater(std::exchange(m_session->staging, QString()));
                fail(id, installed.error());
                return;
            }
            // The replacement has succeeded, so there is nothing left to discard. Installed must
            // be set before restart(), whose retry and acknowledgement both test for it.
            m_session->staging.clear();
            setState(State::Installed);
            restart(id);
        });
}

void MorvickUpdater::restart(quint64 id)
{
    // Starts the program again without repeating the replacement. The state stays Installed after
    // a failed restart, so the user can retry as often as needed.
    const auto retry = [this, self = QPointer(this), id] {
        if (self && current(id, State::Installed))
            restart(id);
    };
    // The new program is started before this one is asked to end; if that fails, this one keeps
    // running and offers the retry.
    if (Status relaunched = m_deps.installation.relaunch(m_copy.executable, m_deps.relaunchArguments); !relaunched) {
        qCWarning(lcApp) << "restart after the update failed:" << relaunched.error().message;
        m_deps.driver.showInstalling(false, retry);
        return;
    }
    // The program should be gone soon; if it is still here, the restart failed.
    m_session->quitGrace.replace(m_deps.scheduler.after(this, m_deps.limits.quitGraceSeconds, [this, id, retry] {
        if (current(id, State::Installed))
            m_deps.driver.showInstalling(false, retry);
    }));
    // Comes after the timer is set, because the driver may acknowledge at once and termination
    // then begins inside this call.
    m_deps.driver.showInstalledAndRelaunched(true, [this, self = QPointer(this), id] {
        if (self && current(id, State::Installed) && m_deps.terminate)
            m_deps.terminate();
    });
}

void MorvickUpdater::fail(quint64 id, const Error& error)
{
    if (!m_session || m_session->id != id)
        return;
    qCInfo(lcApp) << "update failed:" << error.message;
    // A scheduled check that went wrong tells nobody; the next one tries again.
    const bool quiet = m_state == State::Checking && !m_session->userInitiated;
    endSession(quiet ? State::Idle : State::Failed);
    if (!quiet)
        m_deps.driver.showUpdaterError(error, [] {});
}

void MorvickUpdater::endSession(State state)
{
    if (m_session) {
        // Answers still due to this session are stale from here on, so the
        // transfers aborted below report to nobody.
        m_session->id = 0;
        m_session->stall.cancel();
        if (!m_session->staging.isEmpty())
            discardLater(std::exchange(m_session->staging, QString()));
        m_session->archive.reset();
        // Moved into local variables before the state change is announced, because a listener
        // could start a new check and so replace m_session. The session's own pointers are empty
        // by the time abort() makes the replies finish.
        const QPointer<QNetworkReply> transfer = std::exchange(m_session->transfer, nullptr);
        const QPointer<QNetworkReply> notes = std::exchange(m_session->notes, nullptr);
        setState(state);
        if (transfer)
            transfer->abort();
        if (notes)
            notes->abort();
        return;
    }
    setState(state);
}

void MorvickUpdater::discardLater(const QString& staging)
{
    // Removing an unpacked copy can take a while: not on the main thread.
    ProgramInstallation& installation = m_deps.installation;
    // The job holds the path by value and the installation by reference, and does not touch the
    // updater itself.
    m_worker.post([&installation, staging] { installation.discard(staging); });
}

void MorvickUpdater::watchForStall(QNetworkReply* reply)
{
    QPointer<QNetworkReply> watched(reply);
    // Replaces the previous timer, so one wait runs at a time. For the archive it restarts with
    // each chunk; for the feed it is set once and covers the whole request.
    m_session->stall.replace(m_deps.scheduler.after(this, m_deps.limits.stallSeconds, [this, watched] {
        // A reply that has finished and been deleted, or that is no longer the session's transfer,
        // makes an old timer do nothing.
        if (!watched || !m_session || m_session->transfer != watched)
            return;
        fail(m_session->id, updaterError(15, QCoreApplication::translate("MorvickUpdater", "The update server stopped answering.")));
    }));
}

QNetworkReply* MorvickUpdater::startTransfer(const QUrl& url)
{
    QNetworkRequest request(url);
    // Under this policy Qt waits at each redirect until redirectAllowed is emitted, which gives
    // the handler below its say.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Qt takes milliseconds, so 30 seconds become 30000. It also covers the release notes, which
    // watchForStall() does not watch.
    request.setTransferTimeout(int(m_deps.limits.stallSeconds * 1000));
    QNetworkReply* reply = m_network->get(request);
    // A redirect is followed only to an address the feed itself could name.
    connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& to) {
        if (isAllowedAddress(to))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

QNetworkReply* MorvickUpdater::get(const QUrl& url, qint64 cap, std::function<void(Result<QByteArray>)> done)
{
    QNetworkReply* reply = startTransfer(url);
    // Shared by the two handlers below, which both outlive this function.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge, cap] {
        body->append(reply->readAll());
        // Tested after appending, so the body can exceed the cap by what was just read, but no
        // further.
        if (body->size() > cap) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // The updater is the context here, so done is not called once it has been destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, body, tooLarge, done = std::move(done)] {
        reply->deleteLater();
        body->append(reply->readAll());
        // Asked before the reply's error, because the abort above also sets one and would be
        // reported as an unreachable server.
        if (*tooLarge)
            done(std::unexpected(updaterError(5, QCoreApplication::translate("MorvickUpdater", "The update server sent more than expected."))));
        else if (reply->error() != QNetworkReply::NoError)
            done(std::unexpected(
                updaterError(4, QCoreApplication::translate("MorvickUpdater", "The update server could not be reached: %1").arg(reply->errorString()))));
        else
            done(*body);
    });
    return reply;
}

} // namespace morvick
