#pragma once

#include "model/DockApplication.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace morvick {

class CalculatorSession;
class DockStore;

// What a calculator tile keeps while it shows: the expression as its item's
// note, saved shortly after the last change and when the tile goes away.
class CalculatorTileState final : public DockWidgetView::LiveState {
public:
    static constexpr int saveDelayMs = 350;

    explicit CalculatorTileState(DockStore& store);
    ~CalculatorTileState() override;
    Observable* source() const override;

    // The tile's item, told once its face is first built.
    void attach(const DockApplication& application);

private:
    DockStore& m_store;
    std::optional<DockApplication> m_application;
    QObject m_context;
    QTimer m_save;
};

// The calculator tile's face: the expression (or its placeholder) above the
// live result, and a button that copies the result. A click elsewhere opens
// the calculator card, whose field and keypad edit the same expression.
class CalculatorTile final : public DockWidgetView::LiveBody {
public:
    struct Content {
        QString expression;
        QString result;
        std::optional<QString> error;
        bool running = false;
        bool busy = false; // commands are on their way to the Calculator application
        // What Copy puts on the clipboard (the shown result when empty).
        QString copied = {};
        bool operator==(const Content&) const = default;
    };

    CalculatorTile(CalculatorSession& session, Content content);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(
        DockStore& store, const DockApplication& application, const std::shared_ptr<DockWidgetView::LiveState>& state);

    const Content& content() const { return m_content; }
    bool canCopy() const;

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

    // Where the copy button stands in the body.
    static QRectF copyButtonRect(const QRectF& body, const DockWidgetView::Face& face);

private:
    // The expression line and the result line below it.
    struct Lines {
        QRectF expression;
        QRectF result;
    };
    static Lines lines(const QRectF& body, const DockWidgetView::Face& face);

    QPointer<CalculatorSession> m_session;
    Content m_content;
};

// Puts a result on the clipboard as plain text.
void copyCalculatorResult(const QString& result);

} // namespace morvick
