/*
 * Loads the music video catalogue, plays its videos through a queue and supplies their pictures.
 * Catalogue and pictures are downloaded, decoded by m_decoder and taken over back on the service's
 * side, where generation numbers drop catalogue and cover results that have been overtaken.
 * Playback goes through play(), which creates the player when needed, and next() feeds it from
 * m_queue until stop() clears everything. Player signals and media commands are handled in a later
 * turn of the event loop, so a handler may replace or release the player. refreshClock() carries
 * the player's state into the clock, the idle timer and the now-playing information.
 */
#include "integrations/jw_library/JWMusicVideoService.h"

#include "foundation/Clock.h"
#include "integrations/jw_library/JWMediaDownload.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <cmath>

namespace morvick {

namespace {

// A uniform permutation from the system's secure generator.
QList<JWMusicVideo> secureShuffle(QList<JWMusicVideo> videos)
{
    QRandomGenerator* random = QRandomGenerator::system();
    for (qsizetype index = 0; index + 1 < videos.size(); ++index) {
        // Picks from the places not yet settled, the current one included: with 4 videos and index
        // 1, bounded(3) gives 0 to 2, so `other` is 1 to 3. Leaving out the current place would
        // make the permutation uneven.
        const qsizetype other = index + qsizetype(random->bounded(quint64(videos.size() - index)));
        videos.swapItemsAt(index, other);
    }
    return videos;
}

bool isPlayable(const JWMusicVideo& video) { return video.audio.has_value(); }

// Stops a download and lets it go once the event loop comes round: it may be
// the one whose completion is running now.
void discardDownload(std::unique_ptr<JWMediaDownload>& download)
{
    if (!download)
        return;
    // Cancelled before it is released, so its completion cannot start during the wait for
    // deletion.
    download->cancel();
    download.release()->deleteLater();
}

} // namespace

JWMusicVideoService::JWMusicVideoService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_scheduler(dependencies.scheduler)
    , m_gate(dependencies.gate)
    , m_players(dependencies.players)
    , m_nowPlaying(dependencies.nowPlaying)
    , m_sites(std::move(dependencies.sites))
    , m_shuffler(secureShuffle)
{
    connect(&m_nowPlaying, &NowPlayingCenter::command, this, [this](NowPlayingCenter::Command which, double position) {
        // Answered at once; the work follows from the event loop.
        QTimer::singleShot(0, this, [this, which, position] { command(which, position); });
    });
}

JWMusicVideoService::~JWMusicVideoService()
{
    // Cuts off the timer and the player's signals before the members they would use are destroyed.
    m_idleStop.cancel();
    if (m_player)
        m_player->disconnect(this);
}

QString JWMusicVideoService::failureMessage()
{
    return QCoreApplication::translate("JWLibrary", "Music videos are unavailable. Try again later.", "JW music videos");
}

QString JWMusicVideoService::artistText()
{
    return QCoreApplication::translate("JWLibrary", "Music videos", "JW music videos");
}

QString JWMusicVideoService::unplayableMessage(const QString& title)
{
    return QCoreApplication::translate("JWLibrary", "“%1” could not be played.", "JW music videos").arg(title);
}

void JWMusicVideoService::setShuffler(std::function<QList<JWMusicVideo>(QList<JWMusicVideo>)> shuffler)
{
    // An empty function brings back the default, so m_shuffler can be called without a check.
    m_shuffler = shuffler ? std::move(shuffler) : secureShuffle;
}

QDateTime JWMusicVideoService::now() const { return m_scheduler.clock().now(); }

QUrl JWMusicVideoService::catalogueURL() const
{
    QUrl url = m_sites.media;
    url.setPath(QString::fromLatin1(cataloguePath));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("detailed"), QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("clientType"), QStringLiteral("www"));
    url.setQuery(query);
    return url;
}

// Catalogue.

void JWMusicVideoService::loadCatalogue(bool force)
{
    const double nowSeconds = m_scheduler.clock().unixSeconds();
    // Only a successful load sets m_loadedAt, so after a failure with no videos the next call
    // tries again at once.
    if (!force && !m_videos.isEmpty() && m_loadedAt && nowSeconds - *m_loadedAt < catalogueFreshness)
        return;
    // Even a forced call joins the load under way instead of starting a second.
    if (m_catalogueRunning)
        return;
    // Nothing is remembered while the gate is suspended; the caller has to ask again later.
    if (m_gate.suspended())
        return;
    // Worked out before the fields are reset, so listeners hear only of a visible change.
    const bool changed = !m_loading || m_error;
    m_loading = true;
    m_error.reset();
    if (changed)
        notifyChanged();
    m_catalogueRunning = true;
    // Numbers this load. If it is 1, cancelLoading() moves the count to 2 and the next load takes
    // 3, so a late result carrying 1 no longer matches.
    const quint64 generation = ++m_catalogueGeneration;
    const JWLibrarySites sites = m_sites;
    m_catalogueDownload = std::make_unique<JWMediaDownload>(
        JWMediaDownload::Request{catalogueURL(), [sites](const QUrl& url) { return sites.allowsCatalogue(url); },
            catalogueByteLimit, catalogueTimeoutMilliseconds},
        [this, generation](Result<JWMediaDownload::Response> result) {
            if (!result || result->status != 200) {
                finishCatalogue(generation, std::nullopt);
                return;
            }
            // Decoded off the main thread; only the list comes back.
            const QByteArray body = result->body;
            m_decoder.run<std::optional<QList<JWMusicVideo>>>(this,
                [body] { return JWMusicVideo::decodeCatalogue(body); },
                [this, generation](std::optional<QList<JWMusicVideo>> videos) {
                    finishCatalogue(generation, std::move(videos));
                });
        });
}

void JWMusicVideoService::finishCatalogue(quint64 generation, std::optional<QList<JWMusicVideo>> videos)
{
    // Reached from a failed download or from the decoder; a result from a cancelled load stops
    // here.
    if (generation != m_catalogueGeneration || !m_catalogueRunning)
        return;
    m_catalogueRunning = false;
    discardDownload(m_catalogueDownload);
    set(m_loading, false);
    // A failed refresh keeps the old list and shows no error. m_loadedAt also stays as it was, so
    // a list that was due for refresh remains due.
    if (videos) {
        m_loadedAt = m_scheduler.clock().unixSeconds();
        set(m_videos, std::move(*videos));
    } else if (m_videos.isEmpty()) {
        set(m_error, std::optional(failureMessage()));
    }
}

void JWMusicVideoService::cancelLoading()
{
    // A decode already running cannot be called back, so the new number makes its result stale.
    // Clearing the running flag lets another load begin right away.
    ++m_catalogueGeneration;
    m_catalogueRunning = false;
    discardDownload(m_catalogueDownload);
    set(m_loading, false);
}

// Playback.

QList<JWMusicVideo> JWMusicVideoService::shuffledRefill() const
{
    // Leaves out the current video so that it does not follow itself; ones played earlier may come
    // round again. With a single playable video that is current, the result is empty.
    QList<JWMusicVideo> candidates;
    for (const JWMusicVideo& video : m_videos)
        if (isPlayable(video) && video != m_current)
            candidates.append(video);
    return m_shuffler(std::move(candidates));
}

void JWMusicVideoService::playFromList(const JWMusicVideo& video, const QList<JWMusicVideo>& list)
{
    set(m_shuffling, false);
    set(m_playbackMessage, std::nullopt);
    m_queue.clear();
    // Queues what follows the chosen video: picking index 1 of 5 queues 2, 3 and 4, up to
    // listQueueLimit. A video not in the list plays with an empty queue.
    const qsizetype at = list.indexOf(video);
    if (at >= 0)
        m_queue = list.mid(at + 1, listQueueLimit);
    play(video, true);
}

void JWMusicVideoService::shuffleAll()
{
    QList<JWMusicVideo> playable;
    for (const JWMusicVideo& video : m_videos)
        if (isPlayable(video))
            playable.append(video);
    const QList<JWMusicVideo> shuffled = m_shuffler(std::move(playable));
    // With nothing playable, the present playback and queue are left as they are.
    if (shuffled.isEmpty())
        return;
    set(m_shuffling, true);
    set(m_playbackMessage, std::nullopt);
    m_queue = shuffled.mid(1);
    play(shuffled.first(), true);
}

void JWMusicVideoService::setShuffling(bool on)
{
    // With nothing current, turning shuffle on starts playback and turning it off has no effect.
    if (!m_current) {
        if (on)
            shuffleAll();
        return;
    }
    set(m_shuffling, on);
    if (on) {
        m_queue = shuffledRefill();
        return;
    }
    // Goes back to catalogue order after the current video. If a refresh has removed or altered
    // that video it is not found, and the queue ends with it.
    const qsizetype at = m_videos.indexOf(*m_current);
    m_queue = at >= 0 ? m_videos.mid(at + 1) : QList<JWMusicVideo>();
}

void JWMusicVideoService::play(const JWMusicVideo& video, bool recordHistory)
{
    // Queues may hold videos without a stream. next() removes one entry per step and refills hold
    // only playable videos, so the calls between the two methods come to an end.
    if (!video.audio) {
        next();
        return;
    }
    // previous() passes false; recording there would put the video being left into the history and
    // make going back bounce between two videos.
    if (recordHistory && m_current && *m_current != video) {
        m_history.append(*m_current);
        if (m_history.size() > historyLimit)
            m_history.removeFirst();
    }
    // Created on first use and again after stop(), which releases it, so the signals are connected
    // once per player.
    if (!m_player) {
        m_player = m_players.create();
        connect(m_player.get(), &MediaStreamPlayer::timeControlChanged, this, [this] {
            QTimer::singleShot(0, this, [this] { refreshClock(); });
        });
        connect(m_player.get(), &MediaStreamPlayer::itemStatusChanged, this, [this] {
            QTimer::singleShot(0, this, [this, item = m_item] {
                if (item == m_item)
                    itemStatusChanged();
            });
        });
        // The player's own notice finishes before the next item goes in; a
        // notice about an item that was replaced meanwhile is dropped.
        connect(m_player.get(), &MediaStreamPlayer::itemEnded, this, [this] {
            QTimer::singleShot(0, this, [this, item = m_item] {
                if (item == m_item)
                    next();
            });
        });
        connect(m_player.get(), &MediaStreamPlayer::itemFailed, this, [this] {
            QTimer::singleShot(0, this, [this, item = m_item] {
                if (item == m_item)
                    itemFailed();
            });
        });
        m_nowPlaying.setCommandsEnabled(true);
    }
    m_itemFailureHandled = false;
    // Raised before setSource(), so notices from the new source carry the new number. If item 4
    // ends just as item 5 is chosen, the queued notice still holds 4 and does not skip 5.
    ++m_item;
    m_player->setSource(*video.audio);
    set(m_current, std::optional(video));
    set(m_clock, std::optional(PlaybackClock{0, now(), video.duration, false}));
    m_player->play();
    loadCover(video);
    refreshClock();
}

void JWMusicVideoService::itemStatusChanged()
{
    // This runs after the signal, and stop() may have released the player in between.
    if (!m_player)
        return;
    switch (m_player->itemStatus()) {
    case MediaStreamPlayer::ItemStatus::ready:
        refreshClock();
        break;
    case MediaStreamPlayer::ItemStatus::failed:
        itemFailed();
        break;
    case MediaStreamPlayer::ItemStatus::unknown:
        break;
    }
}

void JWMusicVideoService::itemFailed()
{
    // One failure of an item advances once, however it was reported.
    if (!m_current || m_itemFailureHandled)
        return;
    m_itemFailureHandled = true;
    // Copied first, because next() replaces or clears m_current.
    const QString title = m_current->title;
    next();
    set(m_playbackMessage, std::optional(unplayableMessage(title)));
}

void JWMusicVideoService::next()
{
    // Only shuffle refills the queue, so a plain list stops after its last video.
    if (m_queue.isEmpty() && m_shuffling)
        m_queue = shuffledRefill();
    if (!m_queue.isEmpty()) {
        // Taken out by value before play(), which may call next() and change the queue again.
        const JWMusicVideo video = m_queue.takeFirst();
        play(video, true);
        return;
    }
    stop();
}

void JWMusicVideoService::previous()
{
    if (!m_current)
        return;
    double elapsed = 0;
    // The clock is a sample, so time since it was taken is added while playing: position 10
    // sampled 4 seconds ago gives 14.
    if (m_clock) {
        elapsed = m_clock->position;
        if (m_clock->playing)
            elapsed += double(m_clock->date.msecsTo(now())) / 1000.0;
    }
    if (elapsed > previousRestartsAfter || m_history.isEmpty()) {
        seek(0);
        return;
    }
    // Keeps the way forward: playing B with C queued and A in the history, this queues B, C and
    // plays A, so next() returns to B.
    m_queue.prepend(*m_current);
    const JWMusicVideo video = m_history.takeLast();
    play(video, false);
}

void JWMusicVideoService::seek(double seconds)
{
    if (!m_player)
        return;
    // The player may answer after the service is gone, hence the guarded pointer; the clock is
    // read only once the seek has reported back.
    QPointer<JWMusicVideoService> self(this);
    m_player->seek(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0, [self] {
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->refreshClock();
            });
    });
}

void JWMusicVideoService::togglePlayPause()
{
    if (m_player) {
        // m_playing is true in any state but paused, so a toggle while the player is still waiting
        // for data pauses it.
        if (m_playing)
            m_player->pause();
        else
            m_player->play();
        return;
    }
    if (m_current)
        play(*m_current, false);
}

void JWMusicVideoService::refreshClock()
{
    if (!m_player || !m_current)
        return;
    const MediaStreamPlayer::TimeControl status = m_player->timeControl();
    double position = m_player->currentTime();
    if (!std::isfinite(position) || position < 0)
        position = 0;
    // The player's own length replaces the catalogue's once it is known, finite and above zero.
    double duration = m_current->duration;
    if (const std::optional<double> item = m_player->itemDuration(); item && std::isfinite(*item) && *item > 0)
        duration = *item;
    const QDateTime at = now();
    const PlaybackClock candidate{position, at, duration, status == MediaStreamPlayer::TimeControl::playing};
    // Both clocks are compared at the same moment, so ordinary progress since the last sample does
    // not count as a difference. Within clockTolerance the old clock stays and its listeners are
    // not disturbed.
    const bool keep = m_clock && m_clock->playing == candidate.playing && m_clock->duration == candidate.duration
        && std::fabs(m_clock->fraction(at) - candidate.fraction(at)) <= clockTolerance;
    if (!keep)
        set(m_clock, std::optional(candidate));
    set(m_playing, status != MediaStreamPlayer::TimeControl::paused);
    scheduleIdleStop(status == MediaStreamPlayer::TimeControl::paused);
    // Sent even when the clock is kept, since m_playing may have changed.
    updateNowPlaying();
}

void JWMusicVideoService::updateNowPlaying()
{
    if (!m_current || !m_clock)
        return;
    NowPlayingCenter::Information information;
    information.title = m_current->title;
    information.artist = artistText();
    information.duration = m_clock->duration;
    information.elapsed = m_clock->position;
    information.rate = m_clock->playing ? 1.0 : 0.0;
    information.artwork = m_cover;
    m_nowPlaying.setInformation(information, m_playing ? NowPlayingCenter::State::playing : NowPlayingCenter::State::paused);
}

void JWMusicVideoService::loadCover(const JWMusicVideo& video)
{
    // Raised even when the video has no cover, so a late picture of the previous one is still
    // dropped.
    ++m_coverGeneration;
    discardDownload(m_coverDownload);
    set(m_cover, QImage());
    if (!video.cover)
        return;
    const quint64 generation = m_coverGeneration;
    const JWLibrarySites sites = m_sites;
    m_coverDownload = std::make_unique<JWMediaDownload>(
        JWMediaDownload::Request{*video.cover, [sites](const QUrl& url) { return sites.allowsMediaPicture(url); },
            coverByteLimit, catalogueTimeoutMilliseconds},
        [this, generation, video](Result<JWMediaDownload::Response> result) {
            // A failed cover is not reported; the video plays on without a picture.
            if (generation != m_coverGeneration || !result || result->status < 200 || result->status > 299)
                return;
            const QByteArray bytes = result->body;
            m_decoder.run<QImage>(this, [bytes] { return JWMediaPictures::decode(bytes); },
                [this, generation, video](QImage image) {
                    // Checked again because another video may have started, or stop() may have
                    // run, while the picture was decoding.
                    if (generation != m_coverGeneration || image.isNull() || m_current != video)
                        return;
                    m_cover = std::move(image);
                    notifyChanged();
                    // The information sent when playback began had no picture yet, so it is sent
                    // again.
                    updateNowPlaying();
                });
        });
}

QImage JWMusicVideoService::thumbnail(const QUrl& url)
{
    // A null picture is also a valid entry, for an address that failed or is still decoding. It
    // keeps each repaint from starting the download again.
    if (const auto found = m_thumbnails.constFind(url); found != m_thumbnails.constEnd())
        return *found;
    if (!m_thumbnailDownloads.contains(url) && !m_thumbnailQueue.contains(url)) {
        m_thumbnailQueue.append(url);
        startThumbnails();
    }
    return {};
}

void JWMusicVideoService::startThumbnails()
{
    while (m_thumbnailDownloads.size() < thumbnailDownloads && !m_thumbnailQueue.isEmpty()) {
        const QUrl url = m_thumbnailQueue.takeLast(); // the latest ask is the row in view
        const JWLibrarySites sites = m_sites;
        auto* download = new JWMediaDownload(
            JWMediaDownload::Request{url, [sites](const QUrl& address) { return sites.allowsMediaPicture(address); },
                thumbnailByteLimit, catalogueTimeoutMilliseconds},
            [this, url](Result<JWMediaDownload::Response> result) {
                // Taking it out of the map frees a slot for startThumbnails(). Deletion waits
                // because this callback is running inside that download.
                if (JWMediaDownload* done = m_thumbnailDownloads.take(url))
                    done->deleteLater();
                // The whole cache is emptied at the limit; pictures still wanted are fetched again
                // when asked for.
                if (m_thumbnails.size() >= thumbnailsKept)
                    m_thumbnails.clear();
                if (!result || result->status < 200 || result->status > 299) {
                    m_thumbnails.insert(url, QImage());
                    startThumbnails();
                    return;
                }
                const QByteArray bytes = result->body;
                // The download has already left the map, so without this entry thumbnail() would
                // queue the address a second time.
                m_thumbnails.insert(url, QImage()); // while it decodes
                m_decoder.run<QImage>(this, [bytes] { return JWMediaPictures::decode(bytes); },
                    [this, url](QImage image) {
                        m_thumbnails.insert(url, image);
                        if (!image.isNull())
                            notifyChanged();
                    });
                startThumbnails();
            },
            this);
        // Added after construction, which works because even a refused address is reported from
        // the event loop and not from the constructor.
        m_thumbnailDownloads.insert(url, download);
    }
}

void JWMusicVideoService::scheduleIdleStop(bool paused)
{
    if (!paused) {
        m_idleStop.cancel();
        return;
    }
    // Repeated refreshes while paused do not restart the countdown, which runs from the first one.
    if (m_idleStop.isActive())
        return;
    m_idleStop = m_scheduler.after(this, idleStopDelay, [this] {
        // The handle is dropped before stop(), which would otherwise cancel the task that is
        // calling it.
        m_idleStop = TaskHandle();
        if (!m_playing && m_current)
            stop();
    });
}

void JWMusicVideoService::stop()
{
    m_idleStop.cancel();
    if (m_player) {
        // Disconnected before pause() and the empty source, so the changes they cause do not come
        // back as signals.
        m_player->disconnect(this);
        m_player->pause();
        m_player->setSource(QUrl());
        // A signal of the player may be on its way up the stack.
        m_player.release()->deleteLater();
    }
    ++m_coverGeneration;
    discardDownload(m_coverDownload);
    m_queue.clear();
    m_history.clear();
    // Gathers the changes so that listeners are told once, after everything is reset; stopping
    // again with nothing left tells them nothing. The catalogue and the playback message stay.
    bool changed = false;
    changed |= m_shuffling;
    m_shuffling = false;
    changed |= m_current.has_value();
    m_current.reset();
    changed |= m_playing;
    m_playing = false;
    changed |= m_clock.has_value();
    m_clock.reset();
    changed |= !m_cover.isNull();
    m_cover = QImage();
    m_nowPlaying.setCommandsEnabled(false);
    m_nowPlaying.setInformation(std::nullopt, NowPlayingCenter::State::stopped);
    if (changed)
        notifyChanged();
}

void JWMusicVideoService::command(NowPlayingCenter::Command which, double position)
{
    // Play and pause name a wanted state, so they toggle only when it differs; a second play
    // command would otherwise pause.
    switch (which) {
    case NowPlayingCenter::Command::play:
        if (!m_playing)
            togglePlayPause();
        break;
    case NowPlayingCenter::Command::pause:
        if (m_playing)
            togglePlayPause();
        break;
    case NowPlayingCenter::Command::togglePlayPause:
        togglePlayPause();
        break;
    case NowPlayingCenter::Command::nextTrack:
        next();
        break;
    case NowPlayingCenter::Command::previousTrack:
        previous();
        break;
    case NowPlayingCenter::Command::changePosition:
        seek(position);
        break;
    }
}

} // namespace morvick
