#pragma once

#include "foundation/Error.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "platform/ProgramInstallation.h"
#include "updates/engine/UpdateArchive.h"
#include "updates/engine/UpdateFeed.h"
#include "updates/engine/UpdateUserDriver.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace morvick {

class UserDefaults;

// Finds, downloads, verifies and installs new versions of the running copy.
// A check reads the feed; an update the user accepts is downloaded to a
// temporary file, its Ed25519 signature checked against the configured key,
// then unpacked beside the installation, its own version checked again (so a
// feed cannot pass off an older signed archive as new), and swapped in whole.
// Nothing in an update is ever run but the new program, after the swap.
// Only https addresses are used, or plain http on loopback when the test
// switch allows it. Main thread; unpacking and installing run on a worker.
class MorvickUpdater final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* errorDomain = "MorvickUpdates";
    static constexpr const char* automaticChecksKey = "updates.automaticChecks";

    enum class State { Idle, Checking, Found, Downloading, Verifying, Ready, Installing, Installed, Failed };

    struct Configuration {
        QUrl feedURL;
        QByteArray publicKey; // 32 bytes
        // Tests only: plain http to the loopback interface.
        bool allowLoopbackHttp = false;
    };
    struct Limits {
        qint64 feedBytes = 1 << 20;
        qint64 notesBytes = 1 << 20;
        qint64 archiveBytes = qint64(512) << 20;
        UpdateArchiveLimits unpacked;
        // A transfer that receives nothing for this long fails.
        double stallSeconds = 60.0;
        // How long the program may take to quit for a restart before the
        // user is offered to try again.
        double quitGraceSeconds = 15.0;
    };
    struct Dependencies {
        Configuration configuration;
        QVersionNumber runningVersion;
        ProgramInstallation& installation;
        Scheduler& scheduler;
        UserDefaults& defaults;
        UpdateUserDriver& driver;
        UpdaterDelegate& delegate;
        // Ends the program in order once the new copy is set to start.
        std::function<void()> terminate;
        QStringList relaunchArguments;
        Limits limits = {};
    };

    explicit MorvickUpdater(Dependencies dependencies, QObject* parent = nullptr);
    ~MorvickUpdater() override;

    // Checks the configuration; the updater does nothing until it succeeds.
    Status start();

    State state() const { return m_state; }
    bool sessionInProgress() const;
    bool canCheckForUpdates() const;
    void checkForUpdates();
    void checkForUpdatesInBackground();

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);

    bool isAllowedAddress(const QUrl& url) const;

signals:
    void stateChanged(MorvickUpdater::State state);

private:
    struct Session;

    void check(bool userInitiated);
    void setState(State state);
    void finishCheck(quint64 id, Result<QByteArray> feed);
    void fetchReleaseNotes(quint64 id, const QUrl& url);
    void answerFound(quint64 id, UpdateChoice choice);
    void download(quint64 id);
    void finishDownload(quint64 id);
    void verifyAndUnpack(quint64 id);
    void answerReady(quint64 id, UpdateChoice choice);
    void install(quint64 id);
    void restart(quint64 id);
    void fail(quint64 id, const Error& error);
    void endSession(State state);
    bool current(quint64 id, State state) const;
    QNetworkReply* startTransfer(const QUrl& url);
    // A bounded GET into memory.
    QNetworkReply* get(const QUrl& url, qint64 cap, std::function<void(Result<QByteArray>)> done);
    void watchForStall(QNetworkReply* reply);
    void discardLater(const QString& staging);

    Dependencies m_deps;
    ProgramInstallation::Copy m_copy;
    QNetworkAccessManager* m_network = nullptr;
    SerialWorker m_worker;
    State m_state = State::Idle;
    bool m_started = false;
    quint64 m_sessions = 0;
    std::unique_ptr<Session> m_session;
};

} // namespace morvick
