/*
 * Supplies media players from a separately loaded module. The factory looks up the module's maker
 * function and takes over the object it returns. If either the function or the object is absent,
 * it returns a local player that reports failure through the usual signals, so callers need no
 * null check.
 */
#include "platform/linux/MediaBackend.h"

#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace morvick {

namespace {
// What plays where no media backend can be loaded: each item fails, as an
// address nothing can play does.
class NoMediaStreamPlayer final : public MediaStreamPlayer {
public:
    void setSource(const QUrl& url) override
    {
        m_source = url;
        m_status = url.isEmpty() ? ItemStatus::unknown : ItemStatus::failed;
        // Told after the call, as a backend tells its outcome.
        QMetaObject::invokeMethod(this, [this, failed = !url.isEmpty()] {
            emit itemStatusChanged();
            if (failed)
                emit itemFailed(QCoreApplication::translate("MediaStreamPlayer", "No media player can be loaded on this desktop."));
        }, Qt::QueuedConnection);
    }
    QUrl source() const override { return m_source; }
    void play() override {}
    void pause() override {}
    void seek(double, std::function<void()> done) override
    {
        // Nothing moves, yet the callback still runs, so a caller waiting for the seek can go on.
        // Queued, it runs after this function has returned.
        if (done)
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
    }
    double currentTime() const override { return 0; }
    std::optional<double> itemDuration() const override { return std::nullopt; }
    TimeControl timeControl() const override { return TimeControl::paused; }
    ItemStatus itemStatus() const override { return m_status; }

private:
    QUrl m_source;
    ItemStatus m_status = ItemStatus::unknown;
};
} // namespace

std::unique_ptr<MediaStreamPlayer> MediaBackendStreamPlayers::create()
{
    auto* make = PlatformModule::entry<modules::MakeMediaStreamPlayer>(QString::fromLatin1(modules::media),
                                                                       modules::makeMediaStreamPlayer);
    // The maker hands over a new object, which the unique pointer then owns.
    if (MediaStreamPlayer* made = make ? make() : nullptr)
        return std::unique_ptr<MediaStreamPlayer>(made);
    return std::make_unique<NoMediaStreamPlayer>();
}

} // namespace morvick
