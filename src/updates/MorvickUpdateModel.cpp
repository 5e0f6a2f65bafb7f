/*
 * Holds what the update panel displays, one stage at a time. A stage arrives whole through
 * present(), while versions, notes and progress are set on their own around it. The byte counters
 * change silently, and updateDownloadProgress() turns them into the fraction that is shown.
 * Actions also change without a notification, because a button looks up its action at the moment
 * it runs.
 */
#include "updates/MorvickUpdateModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace morvick {

MorvickUpdateModel::MorvickUpdateModel(QObject* parent) : Observable(parent) {}

QString MorvickUpdateModel::title() const { return title(m_phase); }

QString MorvickUpdateModel::title(Phase phase)
{
    // There is no default label, so a compiler can warn when a new phase has no case. Such a phase
    // would get the failure headline below.
    switch (phase) {
    case Phase::Checking:
        return tr("Checking for updates…");
    case Phase::Available:
        return tr("A new Morvick is available");
    case Phase::Downloading:
        return tr("Downloading update…");
    case Phase::Extracting:
        return tr("Preparing update…");
    case Phase::Ready:
        return tr("Ready to restart");
    case Phase::Installing:
        return tr("Installing update…");
    case Phase::Result:
        return tr("Update check complete");
    case Phase::Failure:
        break;
    }
    return tr("Unable to update Morvick");
}

void MorvickUpdateModel::present(Presentation presentation)
{
    // Compared before the moves below empty the incoming strings. The actions are left out because
    // function objects cannot be compared, so a stage that differs only in its actions is stored
    // without a notification.
    const bool same = m_phase == presentation.phase && m_detail == presentation.detail
                      && m_progress == presentation.progress && m_primaryTitle == presentation.primaryTitle
                      && m_secondaryTitle == presentation.secondaryTitle;
    m_phase = presentation.phase;
    m_detail = std::move(presentation.detail);
    m_progress = presentation.progress;
    m_primaryTitle = std::move(presentation.primaryTitle);
    m_secondaryTitle = std::move(presentation.secondaryTitle);
    m_primaryAction = std::move(presentation.primaryAction);
    m_secondaryAction = std::move(presentation.secondaryAction);
    m_closeAction = std::move(presentation.closeAction);
    if (!same)
        notifyChanged();
}

void MorvickUpdateModel::setVersions(const QString& current, const QString& latest)
{
    bool changed = set(m_currentVersion, current);
    changed |= set(m_latestVersion, latest);
    // "1.2.0" and "1.3.0" give "1.2.0 → 1.3.0"; two empty versions give an empty text instead of a
    // lone arrow.
    const QString joined = (current.isEmpty() && latest.isEmpty()) ? QString()
                                                                   : current + QStringLiteral(" \u2192 ") + latest;
    changed |= set(m_version, joined);
    (void)changed;
}

void MorvickUpdateModel::setNotes(const QString& plain, MorvickReleaseNotes parsed)
{
    set(m_notes, plain);
    set(m_releaseNotes, std::move(parsed));
}

void MorvickUpdateModel::setNotesURL(const std::optional<QUrl>& url)
{
    set(m_notesURL, url && isWebAddress(*url) ? url : std::nullopt);
}

void MorvickUpdateModel::setPrimary(const QString& title, Action action)
{
    // Stored before the title, so whoever reacts to the new title already finds the action that
    // belongs to it.
    m_primaryAction = std::move(action);
    set(m_primaryTitle, title);
}

void MorvickUpdateModel::clearActions()
{
    // The titles stay as they are; a button pressed now finds an empty action and does nothing.
    m_primaryAction = nullptr;
    m_secondaryAction = nullptr;
    m_closeAction = nullptr;
}

void MorvickUpdateModel::setProgress(std::optional<double> progress) { set(m_progress, progress); }

void MorvickUpdateModel::setExtractionProgress(double fraction)
{
    // The finite test comes first because clamp would hand a NaN through unchanged.
    setProgress(std::isfinite(fraction) ? std::optional(std::clamp(fraction, 0.0, 1.0)) : std::nullopt);
}

void MorvickUpdateModel::resetDownloadBytes()
{
    m_expectedBytes = 0;
    m_receivedBytes = 0;
}

void MorvickUpdateModel::setExpectedBytes(quint64 bytes) { m_expectedBytes = bytes; }

void MorvickUpdateModel::addReceivedBytes(quint64 bytes)
{
    // With 10 left before the maximum, adding 25 adds only 10.
    const quint64 room = std::numeric_limits<quint64>::max() - m_receivedBytes;
    m_receivedBytes += std::min(bytes, room);
}

void MorvickUpdateModel::updateDownloadProgress()
{
    if (m_expectedBytes == 0) {
        setProgress(std::nullopt);
        return;
    }
    // 50 of 200 bytes give 0.25, and 250 of 200 give 1.0.
    setProgress(std::min(1.0, double(m_receivedBytes) / double(m_expectedBytes)));
}

bool MorvickUpdateModel::isWebAddress(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace morvick
