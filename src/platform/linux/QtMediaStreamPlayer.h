#pragma once

#include "platform/MediaStreamPlayer.h"

class QAudioOutput;
class QMediaPlayer;

namespace morvick {

// A player over Qt Multimedia with a sound output and no picture output; the
// item's picture tracks are switched off once it has loaded.
class QtMediaStreamPlayer final : public MediaStreamPlayer {
    Q_OBJECT
public:
    explicit QtMediaStreamPlayer(QObject* parent = nullptr);
    ~QtMediaStreamPlayer() override;

    void setSource(const QUrl& url) override;
    QUrl source() const override;
    void play() override;
    void pause() override;
    void seek(double seconds, std::function<void()> done) override;
    double currentTime() const override;
    std::optional<double> itemDuration() const override;
    TimeControl timeControl() const override { return m_control; }
    ItemStatus itemStatus() const override { return m_status; }

private:
    void update();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    TimeControl m_control = TimeControl::paused;
    ItemStatus m_status = ItemStatus::unknown;
};

} // namespace morvick
