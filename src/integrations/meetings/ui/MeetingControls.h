#pragma once

#include "integrations/meetings/MeetingService.h"

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class QPainter;
class QVariantAnimation;

namespace morvick {

// How the microphone button draws a call: filled symbols for a known or
// pending state, outlines for an estimate or for no knowledge; only a known
// or pending mute turns it red.
struct MeetingMicrophoneLook {
    QString symbol;
    bool red = false;      // white symbol on the system red
    bool ring = false;     // a toggle in flight, shown turning
    bool ringRed = false;  // muting (else unmuting)
    bool dimmed = false;   // the still form of the ring
    bool badge = false;    // a failed toggle
    QString help;          // the tooltip
    QString accessibilityValue;

    static MeetingMicrophoneLook of(const MeetingService::Call& call, bool animates);
    static QString accessibilityLabel();
    static QString accessibilityHint();
};

// Draws the circular button in `circle`. `hover` (0…1) is how far the
// pointer's brighter fill has come in; `ringTurn` (0…1) how far the pending
// ring has turned.
void paintMeetingMicrophone(QPainter& painter, const QRectF& circle, const MeetingService::Call& call,
    double symbolSize, bool animates, double hover, bool dark, double displayScale, double ringTurn = 0);

// "Just started", else the elapsed whole minutes in the locale's short form,
// with " · " and the detail after it when there is one.
QString meetingDurationText(const QDateTime& since, const QDateTime& now, const std::optional<QString>& detail,
    const QLocale& locale = QLocale());
// When the duration text changes next: on the next whole minute counted from `since`.
QDateTime meetingDurationNextChange(const QDateTime& since, const QDateTime& now);

// The tile's new-messages line from the application's badge: none, "1 new
// message", "%n new messages" or "New messages".
std::optional<QString> meetingMessagesText(const std::optional<QString>& badge);

// The card's microphone button: the look above, a turning ring while a
// toggle is in flight (30 frames a second at most), and the hover fill.
class MeetingMicrophoneButton final : public QAbstractButton {
    Q_OBJECT
public:
    MeetingMicrophoneButton(double size, double symbolSize, QWidget* parent = nullptr);
    void setCall(const MeetingService::Call& call, bool animates);
    const MeetingService::Call& call() const { return m_call; }
    bool ringTurning() const;
    // Whether a new look (symbol, fill, ring or badge) is still fading in.
    bool lookChanging() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double m_size;
    double m_symbolSize;
    MeetingService::Call m_call;
    bool m_animates = true;
    bool m_hovering = false;
    QVariantAnimation* m_ring = nullptr;
    // The look being replaced, fading out under the new one.
    MeetingService::Call m_previousCall;
    bool m_previousAnimates = true;
    QVariantAnimation* m_change = nullptr;
    double m_changeProgress = 1;
    // A turn of 0.9 s at 30 frames a second.
    static constexpr int ringFramesPerTurn = 27;
    static constexpr int lookChangeMilliseconds = 200;
    int m_ringFrame = 0;
};

} // namespace morvick
