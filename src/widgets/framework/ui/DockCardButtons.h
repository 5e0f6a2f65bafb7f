#pragma once

#include <QCheckBox>

class QPushButton;

namespace morvick {

// The card kit's on/off switch: a capsule track, the dock's accent when on,
// with a round knob at the end it stands for. It stays a check box to
// assistive technology and the keyboard (Space toggles it); its title is the
// row's, so it shows no text of its own.
class DockCardSwitch final : public QCheckBox {
    Q_OBJECT
public:
    explicit DockCardSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// Gives `button` the kit's prominent look: filled with the dock's accent of
// the card it sits in, its title in white (black on a light accent). For the
// one action a card or panel leads with.
void dockCardMakeProminent(QPushButton* button);

} // namespace morvick
