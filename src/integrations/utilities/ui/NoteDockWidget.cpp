/*
 * Keeps the draft behind a quick note tile and draws the tile from copies of it.
 * NoteDockWidgetState owns the live draft, passes edits to the store, delays the saving and gives
 * the text to the writer; m_changes announces that a new face is due. NoteDockWidget copies the
 * draft and two flags when it is made, paints from that copy and reaches the state through weak
 * pointers when the user types or clicks. attach has to come before edits and submits: without an
 * application the first do not reach the store and the second do nothing.
 */
#include "integrations/utilities/ui/NoteDockWidget.h"

#include "dock/model/DockStore.h"
#include "integrations/utilities/QuickNoteWriter.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockTileActionButton.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextLayout>

namespace morvick {
namespace {

QString notePlaceholder() { return QCoreApplication::translate("QuickNote", "Quick Note"); }
QFont noteFieldFont(const DockWidgetMetrics& m) { return DockWidgetFont{12, QFont::Normal, DockFontDesign::standard, true}.font(m); }
constexpr int noteFieldLines = 2;

QString noteSendTitle(bool ownNotes)
{
    return ownNotes ? QCoreApplication::translate("QuickNote", "Save in Morvick's Notes")
                    : QCoreApplication::translate("QuickNote", "Continue in Notes");
}

// The draft's first lines as they wrap in `width`, at most `maximum`; the
// last one shown ends in an ellipsis when more text follows.
QStringList noteWrappedLines(const QString& text, const QFont& font, double width, int maximum)
{
    QStringList lines;
    const QFontMetricsF metrics(font);
    // Windows line ends are made plain first, or each paragraph would keep a stray carriage return
    // at its end.
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < maximum; ++p) {
        QTextLayout layout(paragraphs[p], font);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line breaks, so it must be set before the line's start
            // and length are read.
            line.setLineWidth(width);
            any = true;
            const QString part = paragraphs[p].mid(line.textStart(), line.textLength());
            // This is the last line there is room for. With a maximum of 2, the text "a", "b", "c"
            // on three lines gives "a" and then "b…", because a third paragraph follows.
            if (lines.size() == maximum - 1) {
                const bool more = line.textStart() + line.textLength() < paragraphs[p].size() || p + 1 < paragraphs.size();
                const QString rest = paragraphs[p].mid(line.textStart());
                // The ellipsis is added by hand because elidedText adds one just where the text is
                // too wide, and here the rest may fit while another paragraph follows. If it is
                // too wide, elidedText cuts it and ends it with its own.
                lines.append(more ? metrics.elidedText(rest + QStringLiteral("\u2026"), Qt::ElideRight, width) : part);
                break;
            }
            lines.append(part);
        }
        layout.endLayout();
        // A paragraph for which the layout gives no line still takes one, so blank lines in the
        // draft keep their place.
        if (!any)
            lines.append(QString());
    }
    return lines;
}

} // namespace

// Whitespace alone counts as blank and cannot be sent, although the tile draws it as text: the
// placeholder appears just for an empty draft.
bool quickNoteIsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// --- State ---

NoteDockWidgetState::NoteDockWidgetState(DockStore& store)
    : m_store(store)
    , m_writer(store.makeQuickNoteWriter())
{
    m_save.setSingleShot(true);
    m_save.setInterval(saveDelayMs);
    QObject::connect(&m_save, &QTimer::timeout, &m_context, [this] { m_store.saveItemConfigurations(); });
}

NoteDockWidgetState::~NoteDockWidgetState()
{
    // Without an application there is no item to store the draft under. Otherwise the draft is
    // saved right here, because a wait still running ends with the timer.
    if (!m_application)
        return;
    m_store.setNote(*m_application, m_draft, false);
    m_store.saveItemConfigurations();
}

Observable* NoteDockWidgetState::source() const { return &m_changes; }

void NoteDockWidgetState::attach(const DockApplication& application)
{
    // make calls this for each new face. Only the first call counts: a later one would replace the
    // live draft with the stored note and connect to the store again.
    if (m_application)
        return;
    m_application = application;
    m_draft = m_store.itemConfiguration(application).note;
    // The card edits the same note: the tile follows it unless its own
    // field is being edited.
    QObject::connect(&m_store, &Observable::changed, &m_context, [this] { adoptStoredNote(); });
}

void NoteDockWidgetState::adoptStoredNote()
{
    // An item without an entry falls back to the current draft, which the next test then treats as
    // no change.
    const QString stored = m_store.noteDrafts().value(m_application->id, m_draft);
    if (m_focused || stored == m_draft)
        return;
    m_draft = stored;
    m_changes.notify();
}

void NoteDockWidgetState::saveNow()
{
    // The pending wait is dropped, as it would just repeat the save made here.
    m_save.stop();
    m_store.saveItemConfigurations();
}

bool NoteDockWidgetState::canSubmit() const { return !m_submitting && !quickNoteIsBlank(m_draft); }

bool NoteDockWidgetState::keepsOwnNotes() const { return m_writer->keepsOwnNotes(); }

void NoteDockWidgetState::setDraft(const QString& text)
{
    if (text == m_draft)
        return;
    // Set before the store is told: if the store signals its change at once, adoptStoredNote finds
    // the same text and stops.
    m_draft = text;
    if (m_application)
        m_store.setNote(*m_application, text, false);
    m_save.start(); // a newer edit restarts the wait
    m_changes.notify();
}

void NoteDockWidgetState::submit()
{
    // Blank text is held back earlier: actions and controlAt offer the submit only if the tile's
    // canSubmit holds.
    if (m_submitting || !m_application)
        return;
    const QString text = m_draft;
    m_submitting = true;
    // Has the tile built again with its button dimmed while the note is being written.
    m_changes.notify();
    // The dock gives up the keyboard before the notes application comes
    // forward; a note kept in Morvick's own file brings nothing forward.
    if (m_store.willActivateExternalItem && !m_writer->keepsOwnNotes())
        m_store.willActivateExternalItem();
    m_writer->write(&m_context, text, [this, text](Status outcome) {
        if (outcome) {
            // A draft changed during the write is kept. Clearing goes through setDraft, so the
            // store's note is emptied and saved as well.
            if (m_draft == text)
                setDraft(QString());
        } else {
            m_store.setErrorMessage(outcome.error().message);
        }
        m_submitting = false;
        // Told after the flag is cleared: the notice sent from setDraft above came while
        // m_submitting was still true, and a face built from it would keep the dimmed button.
        m_changes.notify();
    });
}

// --- Tile ---

NoteDockWidget::NoteDockWidget(std::shared_ptr<NoteDockWidgetState> state, Content content)
    : m_state(std::move(state))
    , m_content(std::move(content))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> NoteDockWidget::make(
    DockStore& store, const DockApplication& application, const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    // The cast gives null both for a missing state and for one of another type.
    auto keeper = std::dynamic_pointer_cast<NoteDockWidgetState>(state);
    if (!keeper) // drawn without a tile that keeps it (a preview, which takes no clicks): the stored note
        return std::make_shared<NoteDockWidget>(nullptr, Content{store.itemConfiguration(application).note});
    // Must come before the content is read, so that the first face already shows the stored note.
    keeper->attach(application);
    return std::make_shared<NoteDockWidget>(
        keeper, Content{keeper->draft(), keeper->submitting(), keeper->keepsOwnNotes()});
}

// Judges the copied content, so the button drawn and the click taken agree for the life of this
// face.
bool NoteDockWidget::canSubmit() const { return !m_content.submitting && !quickNoteIsBlank(m_content.draft); }

bool NoteDockWidget::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const NoteDockWidget*>(&other);
    return tile && tile->m_content == m_content;
}

QRectF NoteDockWidget::sendButtonRect(const QRectF& body, const DockWidgetView::Face& face)
{
    return trailingActionButtonRect(body, face);
}

QRectF NoteDockWidget::fieldRect(const QRectF& body, const DockWidgetView::Face& face)
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QRectF button = sendButtonRect(body, face);
    // Two lines high, or less in a low body, and centred. The width ends a scaled 8 before the
    // button, so text never runs under it.
    const double height = std::min(body.height(), QFontMetricsF(noteFieldFont(m)).lineSpacing() * noteFieldLines);
    return QRectF(body.left(), body.center().y() - height / 2, button.left() - m.scaled(8) - body.left(), height);
}

void NoteDockWidget::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const QRectF text = fieldRect(body, face);
    const QFont font = noteFieldFont(DockWidgetView::metrics(face));
    const double lineHeight = QFontMetricsF(font).lineSpacing();

    painter.save();
    if (!face.editingField) { // else the editor over it shows the draft
        painter.setFont(font);
        const bool empty = m_content.draft.isEmpty();
        painter.setPen(empty ? DockWidgetView::secondaryText(face.dark) : DockWidgetView::primaryText(face.dark));
        const QStringList lines
            = empty ? QStringList{notePlaceholder()} : noteWrappedLines(m_content.draft, font, text.width(), noteFieldLines);
        // Centres the lines present: at a line height of 16 a single line starts 8 above the
        // middle, two lines start 16 above.
        double y = text.center().y() - lineHeight * double(lines.size()) / 2;
        for (const QString& line : lines) {
            painter.drawText(QRectF(text.left(), y, text.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }
    // An invalid accent means that none is set, and the text colour stands in. The tint is faded
    // while a note is being written or the draft is blank.
    QColor tint = face.accent.isValid() ? face.accent : DockWidgetView::primaryText(face.dark);
    if (!canSubmit())
        tint.setAlphaF(0.35);
    DockWidgetView::drawActionSymbol(
        painter, sendButtonRect(body, face), QStringLiteral("arrow.up.right.circle.fill"), face, tint);
    painter.restore();
}

void NoteDockWidget::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    QRectF symbol(QPointF(), QSizeF(m.scaled(22), m.scaled(22)));
    symbol.moveCenter(tile.center());
    QColor tint = DockWidgetView::primaryText(face.dark);
    if (m_content.draft.isEmpty())
        tint = DockWidgetView::secondaryText(face.dark);
    DockWidgetView::drawActionSymbol(painter, symbol, QStringLiteral("note.text"), face, tint);
}

QString NoteDockWidget::accessibilityValue() const
{
    // Reads out the whole draft, not just the two lines that fit the tile.
    return m_content.draft.isEmpty() ? notePlaceholder() : m_content.draft;
}

QList<DockWidgetView::LiveBody::Action> NoteDockWidget::actions() const
{
    if (!canSubmit())
        return {};
    // Weak, so that an action kept by its receiver does not keep the state alive; once the state
    // is gone the action does nothing.
    std::weak_ptr<NoteDockWidgetState> state = m_state;
    return {{QStringLiteral("send"), noteSendTitle(m_content.keepsOwnNotes), [state] {
                 if (auto keeper = state.lock())
                     keeper->submit();
             }}};
}

std::function<void()> NoteDockWidget::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // An empty function says that no control lies here, and LiveTileCardView then lets the press
    // through. The function that does nothing, returned below, still counts as a control.
    if (!sendButtonRect(body, face).contains(point))
        return {};
    if (!canSubmit())
        return [] {}; // a disabled button still takes its click
    std::weak_ptr<NoteDockWidgetState> state = m_state;
    return [state] {
        if (auto keeper = state.lock())
            keeper->submit();
    };
}

QString NoteDockWidget::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    if (sendButtonRect(body, face).contains(point))
        return noteSendTitle(m_content.keepsOwnNotes);
    return notePlaceholder();
}

} // namespace morvick

namespace morvick {

std::optional<DockWidgetView::TextField> NoteDockWidget::textField(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (m_state.expired()) // a preview takes no typing
        return std::nullopt;
    DockWidgetView::TextField field;
    field.rect = fieldRect(body, face);
    field.font = noteFieldFont(DockWidgetView::metrics(face));
    field.text = m_content.draft;
    field.placeholder = notePlaceholder();
    field.lines = noteFieldLines;
    std::weak_ptr<NoteDockWidgetState> state = m_state;
    field.edit = [state](const QString& text) {
        if (auto keeper = state.lock())
            keeper->setDraft(text);
    };
    // Submitting in the editor saves the draft at once but does not send it; sending is left to
    // the button and the action.
    field.submit = [state] {
        if (auto keeper = state.lock())
            keeper->saveNow();
    };
    // While the field has the focus, adoptStoredNote ignores the store, so an edit made in the
    // card cannot replace text being typed here.
    field.focusChanged = [state](bool focused) {
        if (auto keeper = state.lock())
            keeper->setFocused(focused);
    };
    return field;
}

QList<std::pair<QString, QRectF>> NoteDockWidget::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    // Both rectangles come from the functions used for painting and hit tests, and they are listed
    // even while the button is disabled.
    return {{QStringLiteral("field"), fieldRect(body, face)}, {QStringLiteral("send"), sendButtonRect(body, face)}};
}

} // namespace morvick
