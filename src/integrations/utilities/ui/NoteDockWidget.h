#pragma once

#include "foundation/Observable.h"
#include "model/DockApplication.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QTimer>
#include <memory>
#include <optional>

namespace morvick {

class DockStore;
class QuickNoteWriter;

// What a quick note tile keeps while it shows: its draft (the item's note in
// the store), whether a note is being made, and the tile's own note runner.
// Edits reach the store at once and are saved shortly after the last one;
// the draft is saved again when the tile goes away.
class NoteDockWidgetState final : public DockWidgetView::LiveState {
public:
    static constexpr int saveDelayMs = 350;

    explicit NoteDockWidgetState(DockStore& store);
    ~NoteDockWidgetState() override;
    Observable* source() const override;

    // The tile's item, told once its face is first built: loads its draft.
    void attach(const DockApplication& application);

    const QString& draft() const { return m_draft; }
    bool submitting() const { return m_submitting; }
    bool canSubmit() const;
    bool keepsOwnNotes() const;
    // An edit of the draft.
    void setDraft(const QString& text);
    // The tile's field took or gave up the keyboard: while it has it, the
    // tile keeps its own text over a note changed elsewhere (the card).
    void setFocused(bool focused) { m_focused = focused; }
    // Writes the item configurations now rather than after the pause.
    void saveNow();
    // Makes a new note from the draft as typed; clears the draft afterwards
    // unless it changed meanwhile. A failure goes to the store's error message.
    void submit();

private:
    class Changes final : public Observable {
    public:
        void notify() { notifyChanged(); }
    };
    void adoptStoredNote();

    DockStore& m_store;
    std::optional<DockApplication> m_application;
    std::unique_ptr<QuickNoteWriter> m_writer;
    QString m_draft;
    bool m_submitting = false;
    bool m_focused = false;
    mutable Changes m_changes;
    QTimer m_save;
    QObject m_context; // last: gone first, so no outcome arrives while the rest is torn down
};

// The quick note tile: a two-line field with the draft (or the placeholder)
// and a send button that continues the note in Notes. A click beside them
// opens the quick note card, whose editor edits the same draft.
class NoteDockWidget final : public DockWidgetView::LiveBody {
public:
    struct Content {
        QString draft;
        bool submitting = false;
        bool keepsOwnNotes = false;
        bool operator==(const Content&) const = default;
    };

    NoteDockWidget(std::shared_ptr<NoteDockWidgetState> state, Content content);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(
        DockStore& store, const DockApplication& application, const std::shared_ptr<DockWidgetView::LiveState>& state);

    const Content& content() const { return m_content; }
    bool canSubmit() const;
    // Where the send button stands in the body.
    static QRectF sendButtonRect(const QRectF& body, const DockWidgetView::Face& face);

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(
        const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    std::optional<DockWidgetView::TextField> textField(const QRectF& body, const DockWidgetView::Face& face) const override;
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;

private:
    // Where the draft's lines stand in the body.
    static QRectF fieldRect(const QRectF& body, const DockWidgetView::Face& face);

    std::weak_ptr<NoteDockWidgetState> m_state;
    Content m_content;
};

// Whether a draft has anything to send: white space and line breaks alone do not count.
bool quickNoteIsBlank(const QString& text);

} // namespace morvick
