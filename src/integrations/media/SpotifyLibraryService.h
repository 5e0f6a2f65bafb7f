#pragma once

#include "foundation/Observable.h"

#include <QString>
#include <optional>

namespace morvick {

// Whether the track Spotify plays is in the user's library, for views that
// ask: the answer (none until known), the track it belongs to, whether a
// change is under way and the last failure. Main thread. The store makes one
// only when something asks for it.
class SpotifyLibraryService final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<bool>& liked() const { return m_liked; }
    const QString& trackID() const { return m_trackID; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // Counts the changes asked for, so a late answer can tell it is stale.
    int revision() const { return m_revision; }

    void setLiked(std::optional<bool> liked) { set(m_liked, liked); }
    void setTrackID(const QString& trackID) { set(m_trackID, trackID); }
    void setBusy(bool busy) { set(m_busy, busy); }
    void setError(std::optional<QString> error) { set(m_error, std::move(error)); }
    int bumpRevision() { return ++m_revision; }

private:
    std::optional<bool> m_liked;
    QString m_trackID;
    bool m_busy = false;
    std::optional<QString> m_error;
    int m_revision = 0;
};

} // namespace morvick
