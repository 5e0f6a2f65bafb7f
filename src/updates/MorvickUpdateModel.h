#pragma once

#include "foundation/Observable.h"
#include "updates/MorvickReleaseNotes.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace morvick {

// What the update panel shows: written only by the update service, read by the
// panel. Texts are already translated; actions are what the panel's buttons
// and its close request run. Main thread.
class MorvickUpdateModel final : public Observable {
    Q_OBJECT
public:
    enum class Phase { Checking, Available, Downloading, Extracting, Ready, Installing, Result, Failure };
    using Action = std::function<void()>;

    // One stage of an update as the panel shows it; every field is written.
    struct Presentation {
        Phase phase = Phase::Checking;
        QString detail;
        std::optional<double> progress;
        QString primaryTitle;
        QString secondaryTitle;
        Action primaryAction;
        Action secondaryAction;
        Action closeAction;
    };

    explicit MorvickUpdateModel(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    // The headline of the phase.
    QString title() const;
    static QString title(Phase phase);
    const QString& version() const { return m_version; }
    const QString& currentVersion() const { return m_currentVersion; }
    const QString& latestVersion() const { return m_latestVersion; }
    const QString& notes() const { return m_notes; }
    const MorvickReleaseNotes& releaseNotes() const { return m_releaseNotes; }
    const std::optional<QUrl>& notesURL() const { return m_notesURL; }
    const QString& detail() const { return m_detail; }
    const std::optional<double>& progress() const { return m_progress; }
    const QString& primaryTitle() const { return m_primaryTitle; }
    const QString& secondaryTitle() const { return m_secondaryTitle; }
    const Action& primaryAction() const { return m_primaryAction; }
    const Action& secondaryAction() const { return m_secondaryAction; }
    const Action& closeAction() const { return m_closeAction; }
    quint64 expectedBytes() const { return m_expectedBytes; }
    quint64 receivedBytes() const { return m_receivedBytes; }

    void present(Presentation presentation);
    // The running and the offered version; "running → offered" goes to version().
    void setVersions(const QString& current, const QString& latest);
    // Plain-text and parsed notes together.
    void setNotes(const QString& plain, MorvickReleaseNotes parsed);
    // Only an https address with a host is kept.
    void setNotesURL(const std::optional<QUrl>& url);
    void setPrimary(const QString& title, Action action);
    void clearActions();
    void setProgress(std::optional<double> progress);
    // Clamps a finite fraction to 0…1; anything else means no measurable progress.
    void setExtractionProgress(double fraction);

    void resetDownloadBytes();
    void setExpectedBytes(quint64 bytes);
    // Saturates instead of wrapping.
    void addReceivedBytes(quint64 bytes);
    // progress = received / expected, at most 1; none while nothing was announced.
    void updateDownloadProgress();

    static bool isWebAddress(const QUrl& url);

    // What the panel's buttons and close request run. A copy of the action
    // runs, so an action may replace the model's actions while it runs.
    void runPrimaryAction() const { run(m_primaryAction); }
    void runSecondaryAction() const { run(m_secondaryAction); }
    void runCloseAction() const { run(m_closeAction); }
    // Opens the release notes' address (the service provides it).
    std::function<void(const QUrl&)> openURL;

private:
    static void run(const Action& action)
    {
        if (Action copy = action)
            copy();
    }

    Phase m_phase = Phase::Checking;
    QString m_version;
    QString m_currentVersion;
    QString m_latestVersion;
    QString m_notes;
    MorvickReleaseNotes m_releaseNotes;
    std::optional<QUrl> m_notesURL;
    QString m_detail;
    std::optional<double> m_progress;
    QString m_primaryTitle;
    QString m_secondaryTitle;
    Action m_primaryAction;
    Action m_secondaryAction;
    Action m_closeAction;
    quint64 m_expectedBytes = 0;
    quint64 m_receivedBytes = 0;
};

} // namespace morvick
