#pragma once

#include "widgets/framework/ui/DockWidgetView.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace morvick {

class DockEditingFocus;
class DockInteractionState;

// The editor the dock lays over a widget tile's text field while the user
// types in it: a line editor, or a wrapping one for a field of several lines,
// without frame or background, so the tile's glass shows through where the
// face leaves the field undrawn. Each edit goes to the field at once; what
// the field then holds is shown back (an edit may be refused). Return
// submits (Shift-Return breaks the line of a wrapping field); Escape, and
// the keyboard going elsewhere, end the editing. Main thread.
class DockTileFieldEditor final {
public:
    // `key`: the tile's. `ended` runs from the event loop, never inside the
    // editor's own event.
    DockTileFieldEditor(QWidget* parent, QString key, const DockWidgetView::TextField& field, bool dark,
                        DockInteractionState* interaction, std::function<void()> ended);
    ~DockTileFieldEditor();
    DockTileFieldEditor(const DockTileFieldEditor&) = delete;
    DockTileFieldEditor& operator=(const DockTileFieldEditor&) = delete;

    const QString& key() const { return m_key; }
    QWidget* widget() const { return m_widget; }
    QString text() const;
    // The field as the tile's face has it now, drawn at `field.rect` (the
    // editor's parent's coordinates, at the tile's drawn size).
    void update(const DockWidgetView::TextField& field, bool dark);
    // Puts the keyboard's focus in the editor, its cursor at the end.
    void focus();
    // Where the pointer moves over the editor, in its parent's coordinates:
    // the editor covers part of the tile, and the dock's hover (its
    // magnification) must follow the pointer there too.
    void setPointerMoved(std::function<void(QPointF, Qt::MouseButtons)> moved) { m_pointerMoved = std::move(moved); }

private:
    class Events;
    void edited();
    void submit();
    void focusChanged(bool focused);
    void end();

    QString m_key;
    DockWidgetView::TextField m_field;
    QPointer<QWidget> m_widget;
    Events* m_events = nullptr; // the widget's child, gone with it
    DockEditingFocus* m_editing = nullptr; // likewise
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    std::function<void()> m_ended;
    std::function<void(QPointF, Qt::MouseButtons)> m_pointerMoved;
    bool m_applying = false; // the editor shows the field's text: no edit
    bool m_focused = false;
    bool m_dark = false;
    quint64 m_updates = 0; // how often the face's field came in
};

} // namespace morvick
