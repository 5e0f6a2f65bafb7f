// Typing in a widget tile's text field: the dock lays a real editor over the
// field where the tile is drawn, magnified or not, and hands it the keyboard.

#include "dock/view/DockTileFieldEditor.h"
#include "dock/view/DockView.h"
#include "platform/KeyboardFocusBroker.h"
#include "widgets/framework/DockInteractionState.h"

#include <QWindow>

namespace morvick {

std::optional<DockWidgetView::TextField> DockView::drawnTextField(const DockTileNode& node) const
{
    if (!node.face.widget || node.leaving)
        return std::nullopt;
    // The face as it is drawn: laid out at the tile's scale, then placed.
    const double s = node.scale * node.transitionScale;
    const QRectF target = widgetTarget(node, drawnFrame(node));
    DockWidgetView::Face face = *node.face.widget;
    face.iconSize = m_content.iconSize * viewScale() * s;
    face.zoom = s;
    face.displayScale = backingScale();
    std::optional<DockWidgetView::TextField> field = DockWidgetView::textField(QRectF(QPointF(), target.size()), face);
    if (field)
        field->rect.translate(target.topLeft());
    return field;
}

bool DockView::beginFieldEditing(const QString& key)
{
    const DockTileNode* node = this->node(key);
    const std::optional<DockWidgetView::TextField> field = node ? drawnTextField(*node) : std::nullopt;
    if (!field)
        return false;
    if (!m_fieldEditor || m_fieldEditor->key() != key) {
        m_fieldEditor.reset();
        const quint64 editing = ++m_fieldEditings;
        QPointer<DockView> self(this);
        m_fieldEditor = std::make_unique<DockTileFieldEditor>(this, key, *field, dark(), &m_deps.interaction, [self, editing] {
            if (self && self->m_fieldEditings == editing)
                self->endFieldEditing();
        });
        m_fieldEditor->setPointerMoved([this](QPointF at, Qt::MouseButtons buttons) {
            // As over the dock itself: a pointer resting on the editor
            // still drives the magnification and the controls' hover.
            m_deps.hover.send(HoverPhase::at({at.x(), at.y()}));
            if (!buttons)
                updateControlHover(at + windowOffset());
        });
        rebuild(); // the face leaves the field to the editor
    }
    m_fieldEditor->focus();
    if (m_deps.keyboardFocus && window())
        m_deps.keyboardFocus->makeKey(window()->windowHandle());
    return true;
}

void DockView::endFieldEditing()
{
    if (!m_fieldEditor)
        return;
    ++m_fieldEditings;
    m_fieldEditor.reset();
    if (m_deps.interaction.releaseKeyboardFocus)
        m_deps.interaction.releaseKeyboardFocus();
    else if (m_deps.keyboardFocus && window())
        m_deps.keyboardFocus->resignKey(window()->windowHandle());
    if (!m_destroying)
        rebuild(); // the face draws its field again
}

void DockView::syncFieldEditor()
{
    if (!m_fieldEditor)
        return;
    const DockTileNode* node = this->node(m_fieldEditor->key());
    const std::optional<DockWidgetView::TextField> field = node ? drawnTextField(*node) : std::nullopt;
    if (!field) {
        // The tile went, or shows no field any more.
        QMetaObject::invokeMethod(this, [self = QPointer<DockView>(this), editing = m_fieldEditings] {
            if (self && self->m_fieldEditings == editing)
                self->endFieldEditing();
        }, Qt::QueuedConnection);
        return;
    }
    m_fieldEditor->update(*field, dark());
}

} // namespace morvick
