#pragma once

#include <QTimer>
#include <QWidget>

namespace morvick {

// The card kit's small progress indicator: twelve spokes whose brightness
// turns round while work is under way. It turns only while shown, so a
// hidden indicator costs no timer. Main thread.
class DockCardProgress final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 16;
    static constexpr int spokes = 12;
    explicit DockCardProgress(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { side, side }; }
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace morvick
