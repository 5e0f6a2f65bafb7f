#pragma once

#include "foundation/Error.h"
#include "updates/engine/UpdateFeed.h"

#include <QByteArray>
#include <functional>

namespace morvick {

// How far an offered update has come when the user is asked about it.
enum class UpdateStage { NotDownloaded, Downloaded, Installing };
struct UpdateState {
    UpdateStage stage = UpdateStage::NotDownloaded;
    bool userInitiated = false;
};

// The user's answer to "install this update?".
enum class UpdateChoice { Install, Dismiss };
using UpdateReply = std::function<void(UpdateChoice)>;
// A handle the updater hands out: cancel, acknowledge, retry.
using UpdateHandle = std::function<void()>;

// Everything the updater shows goes through this interface; it never draws
// anything itself. Each call replaces what the previous one showed. Replies
// and handles may be run at most once, later than the call, on the main
// thread; a stale one (its session over) does nothing.
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    virtual void showUserInitiatedCheck(UpdateHandle cancel) = 0;
    virtual void showUpdateFound(const UpdateItem& item, UpdateState state, UpdateReply reply) = 0;
    virtual void showReleaseNotes(const QByteArray& data) = 0;
    virtual void showReleaseNotesFailed(const Error& error) = 0;
    virtual void showUpdateNotFound(const Error& error, const QString& recoverySuggestion,
                                    UpdateHandle acknowledgement) = 0;
    virtual void showUpdaterError(const Error& error, UpdateHandle acknowledgement) = 0;
    virtual void showDownloadStarted(UpdateHandle cancel) = 0;
    virtual void showDownloadExpectedLength(quint64 bytes) = 0;
    virtual void showDownloadReceived(quint64 bytes) = 0;
    // The archive is being verified and unpacked.
    virtual void showExtractionStarted() = 0;
    virtual void showExtractionProgress(double fraction) = 0;
    virtual void showReadyToInstall(UpdateReply reply) = 0;
    // `applicationTerminated`: the restart is under way; false when it failed
    // and `retryTerminate` may try again.
    virtual void showInstalling(bool applicationTerminated, UpdateHandle retryTerminate) = 0;
    virtual void showInstalledAndRelaunched(bool relaunched, UpdateHandle acknowledgement) = 0;
    // The updater ended the session on its own; a pending reply gets dismiss.
    virtual void dismissInstallation() = 0;
    virtual void showUpdateInFocus() = 0;
};

// Asked before every check; an error refuses it.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual Status mayPerformUpdateCheck(bool userInitiated) = 0;
};

} // namespace morvick
