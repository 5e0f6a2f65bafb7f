/*
 * Lays a live Qt text widget over a tile's drawn field and keeps the two in step. Typing passes
 * through edited() to the field's callback, and update() brings back what the field then holds,
 * along with its font, place and colours. An event filter, the nested Events object, turns keys,
 * focus changes and pointer moves into calls on the editor. The filter can outlive the editor, so
 * it reaches it through a pointer that the destructor clears first.
 */
#include "dock/view/DockTileFieldEditor.h"

#include "widgets/framework/ui/DockEditingFocus.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextCursor>

namespace morvick {

// Keys and focus of the editor's widget, for as long as the editor lives.
class DockTileFieldEditor::Events final : public QObject {
public:
    Events(DockTileFieldEditor* editor, QObject* parent) : QObject(parent), editor(editor) { }
    DockTileFieldEditor* editor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the destructor has cleared the pointer, the widget still lives until its deferred
        // deletion, so events keep arriving; they pass through untouched.
        if (!editor)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                // Returning true swallows the key, so neither the text widget nor its parents act
                // on it. end() only queues its callback, so the editor is still there when the
                // call returns.
                editor->end();
                return true;
            }
            // A wrapping field breaks its line only with Shift held.
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // m_lines is set only for the wrapping editor; a line editor submits through its
            // returnPressed signal instead. With Shift held the key falls through to the widget,
            // which breaks the line.
            if (enter && editor->m_lines && !key->modifiers().testFlag(Qt::ShiftModifier)) {
                editor->submit();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (editor->m_pointerMoved && editor->m_widget) {
                const auto* move = static_cast<QMouseEvent*>(event);
                auto* over = static_cast<QWidget*>(watched);
                // The filter watches both the wrapping editor and its viewport, and the position
                // is relative to whichever got the event, so it is mapped from there up to the
                // common parent.
                editor->m_pointerMoved(over->mapTo(editor->m_widget->parentWidget(), move->position()), move->buttons());
            }
            break;
        case QEvent::FocusIn: editor->focusChanged(true); break;
        case QEvent::FocusOut:
            // Its own context menu leaves the editing on.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // The loss is reported before the end is asked for, which also leaves m_focused
                // false, so the destructor doesn't report it a second time.
                editor->focusChanged(false);
                editor->end();
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

namespace {

void applyTileFieldColours(QWidget* widget, bool dark)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, DockWidgetView::primaryText(dark));
    palette.setColor(QPalette::PlaceholderText, DockWidgetView::secondaryText(dark));
    widget->setPalette(palette);
}

} // namespace

DockTileFieldEditor::DockTileFieldEditor(QWidget* parent, QString key, const DockWidgetView::TextField& field,
                                         bool dark, DockInteractionState* interaction, std::function<void()> ended)
    : m_key(std::move(key))
    , m_field(field)
    , m_ended(std::move(ended))
{
    // Exactly one of m_line and m_lines is set here and stays so; the other methods test them to
    // choose their path, and use m_widget for what both kinds share.
    if (field.lines > 1) {
        m_lines = new QPlainTextEdit(parent);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->document()->setDocumentMargin(0);
        m_lines->viewport()->setAutoFillBackground(false);
        // Tab moves the focus on instead of typing a tab character, and the focus leaving then
        // ends the editing.
        m_lines->setTabChangesFocus(true);
        m_lines->setPlaceholderText(field.placeholder);
        m_lines->setPlainText(field.text);
        // textChanged also fires when the program sets the text, so m_applying has to mask
        // update()'s own writes. The line editor's textEdited fires for the user's changes only
        // and needs no such guard.
        QObject::connect(m_lines, &QPlainTextEdit::textChanged, m_lines, [this] {
            if (!m_applying)
                edited();
        });
        m_widget = m_lines;
    } else {
        m_line = new QLineEdit(parent);
        m_line->setFrame(false);
        m_line->setTextMargins(0, 0, 0, 0);
        m_line->setPlaceholderText(field.placeholder);
        m_line->setText(field.text);
        QObject::connect(m_line, &QLineEdit::textEdited, m_line, [this] { edited(); });
        QObject::connect(m_line, &QLineEdit::returnPressed, m_line, [this] { submit(); });
        m_widget = m_line;
    }
    m_widget->setObjectName(QStringLiteral("tileField"));
    m_widget->setAccessibleName(field.placeholder);
    m_widget->setAutoFillBackground(false);
    m_events = new Events(this, m_widget);
    m_widget->installEventFilter(m_events);
    // Moves without a button pressed come too, over the text as well.
    m_widget->setMouseTracking(true);
    if (m_lines) {
        m_lines->viewport()->setMouseTracking(true);
        // Mouse events over the text go to the viewport, not to the editor around it, so the
        // viewport needs the filter and the tracking as well.
        m_lines->viewport()->installEventFilter(m_events);
    }
    m_editing = new DockEditingFocus(m_widget, interaction);
    // Runs before show(), so the widget first appears with its font, colours and place already
    // set.
    update(field, dark);
    m_widget->show();
}

DockTileFieldEditor::~DockTileFieldEditor()
{
    // The widget's parent may have deleted it already. Its children m_events and m_editing are
    // then gone too and must not be touched.
    if (!m_widget)
        return;
    // Gone before its widget: the widget's last events reach nobody.
    m_events->editor = nullptr;
    m_editing->setEditing(false);
    // With the filter cut off, the focus-out caused by clearFocus() below no longer reaches
    // focusChanged(), so the field is told here.
    if (m_focused && m_field.focusChanged)
        m_field.focusChanged(false);
    m_widget->clearFocus();
    m_widget->hide();
    // Deferred, so that an event or signal of the widget that is still being handled can finish
    // first.
    m_widget->deleteLater();
}

QString DockTileFieldEditor::text() const
{
    if (m_line)
        return m_line->text();
    return m_lines ? m_lines->toPlainText() : QString();
}

void DockTileFieldEditor::update(const DockWidgetView::TextField& field, bool dark)
{
    // Counted before the early return, so edited() can tell that an update came while its callback
    // ran.
    ++m_updates;
    m_field = field;
    m_dark = dark;
    if (!m_widget)
        return;
    applyTileFieldColours(m_widget, dark);
    if (m_widget->font() != field.font)
        m_widget->setFont(field.font);
    QRectF rect = field.rect;
    // A line editor keeps a small margin of its own before the text.
    if (m_line)
        rect.adjust(-2, 0, 2, 0);
    // Rounds outwards to whole coordinates, so no part of the field is left uncovered: a span from
    // 10.4 to 50.2 becomes 10 to 51.
    m_widget->setGeometry(rect.toAlignedRect());
    // Equal text is left alone, since setting it again would clear the undo history and disturb
    // the cursor. When the text is replaced, the cursor keeps its offset, capped at the new
    // length: from 8 it goes to 5 in a text of 5 characters.
    if (text() != field.text) {
        m_applying = true;
        if (m_line) {
            const int cursor = m_line->cursorPosition();
            m_line->setText(field.text);
            m_line->setCursorPosition(std::min<int>(cursor, int(field.text.size())));
        } else {
            const int cursor = m_lines->textCursor().position();
            m_lines->setPlainText(field.text);
            QTextCursor at = m_lines->textCursor();
            at.setPosition(std::min<int>(cursor, int(field.text.size())));
            m_lines->setTextCursor(at);
        }
        m_applying = false;
    }
    if (m_line)
        m_line->setReadOnly(field.readOnly);
    else
        m_lines->setReadOnly(field.readOnly);
}

void DockTileFieldEditor::focus()
{
    if (!m_widget)
        return;
    // A line editor selects its whole text when focus arrives by Tab; the mouse reason avoids
    // that, so the next key typed doesn't replace everything.
    m_widget->setFocus(Qt::MouseFocusReason);
    if (m_line) {
        m_line->end(false);
    } else {
        QTextCursor at = m_lines->textCursor();
        at.movePosition(QTextCursor::End);
        m_lines->setTextCursor(at);
    }
}

void DockTileFieldEditor::edited()
{
    if (!m_field.edit)
        return;
    const quint64 before = m_updates;
    m_field.edit(text());
    // A refused edit changes nothing the face shows, so no update comes:
    // the editor shows again what the field holds.
    if (m_updates == before)
        update(m_field, m_dark);
}

void DockTileFieldEditor::submit()
{
    if (m_field.submit)
        m_field.submit();
}

void DockTileFieldEditor::focusChanged(bool focused)
{
    // Drops repeats: closing the context menu brings a focus-in although the loss before it was
    // never reported.
    if (m_focused == focused)
        return;
    m_focused = focused;
    if (m_field.focusChanged)
        m_field.focusChanged(focused);
}

void DockTileFieldEditor::end()
{
    // The callback is copied into the queued call, so running it reads no member of the editor.
    if (!m_widget || !m_ended)
        return;
    // Queued on the widget: dropped if the editor went meanwhile.
    QMetaObject::invokeMethod(m_widget, [ended = m_ended] { ended(); }, Qt::QueuedConnection);
}

} // namespace morvick
