/*
 * Filters the control's focus events into one flag and passes it on only when it changes.
 */
#include "widgets/framework/ui/DockEditingFocus.h"

#include "widgets/framework/DockInteractionState.h"

#include <QEvent>
#include <QWidget>

namespace morvick {

DockEditingFocus::DockEditingFocus(QWidget* control, DockInteractionState* interaction)
    : QObject(control)
    , m_interaction(interaction)
{
    control->installEventFilter(this);
}

// Clears a flag still set when the control is destroyed with focus; otherwise nothing is sent.
DockEditingFocus::~DockEditingFocus() { setEditing(false); }

void DockEditingFocus::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    // The QPointer is null once the state is destroyed.
    if (m_interaction)
        m_interaction->setEditing(editing);
}

bool DockEditingFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        setEditing(true);
    else if (event->type() == QEvent::FocusOut)
        setEditing(false);
    return QObject::eventFilter(watched, event);
}

} // namespace morvick
