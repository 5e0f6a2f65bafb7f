#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace morvick {

class DockInteractionState;

// Mirrors a card's text control's keyboard focus into the panel's editing
// flag, so the dock does not slide away while the user types; the flag is
// cleared again when the follower goes with its card. Main thread.
class DockEditingFocus final : public QObject {
public:
    DockEditingFocus(QWidget* control, DockInteractionState* interaction);
    ~DockEditingFocus() override;

    void setEditing(bool editing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<DockInteractionState> m_interaction;
    bool m_editing = false;
};

} // namespace morvick
