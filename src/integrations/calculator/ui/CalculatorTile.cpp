/*
 * Draws the calculator tile and answers its clicks, tooltips and text editing.
 * CalculatorTile::make attaches the item to its CalculatorTileState, then copies the session's
 * values into a Content, and painting, accessibility and copying work from that snapshot. Only the
 * text field's callbacks reach the live session. The state object lives apart from these faces: it
 * listens to the session, notes a changed expression in the store and saves after a short wait or
 * on destruction.
 */
#include "integrations/calculator/ui/CalculatorTile.h"

#include "dock/model/DockStore.h"
#include "integrations/calculator/CalculatorSession.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockTileActionButton.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

namespace morvick {
namespace {

const QString tileEmDash = QStringLiteral("\u2014");

// A function rather than a constant, so the translation is looked up at each use and not before a
// translator is installed.
QString tilePlaceholder() { return QCoreApplication::translate("Calculator", "Calculate…"); }
QString tileCopyTitle() { return QCoreApplication::translate("Calculator", "Copy result"); }
QFont tileExpressionFont(const DockWidgetMetrics& m)
{
    return DockWidgetFont{11, QFont::Normal, DockFontDesign::standard, false}.font(m);
}
QFont tileResultFont(const DockWidgetMetrics& m) { return DockWidgetFont{15, QFont::Medium, DockFontDesign::rounded, false}.font(m); }

} // namespace

void copyCalculatorResult(const QString& result)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(result);
}

CalculatorTileState::CalculatorTileState(DockStore& store)
    : m_store(store)
{
    m_save.setSingleShot(true);
    m_save.setInterval(saveDelayMs);
    // m_context is a member and receives the connections, so they end with this object and their
    // captured this cannot dangle.
    QObject::connect(&m_save, &QTimer::timeout, &m_context, [this] { m_store.saveItemConfigurations(); });
}

CalculatorTileState::~CalculatorTileState()
{
    // Without an attached item this object has noted nothing, so there is nothing to save. The
    // store is held by plain reference and must outlive the state.
    if (m_application)
        m_store.saveItemConfigurations();
}

Observable* CalculatorTileState::source() const { return &m_store.calculator(); }

void CalculatorTileState::attach(const DockApplication& application)
{
    // make calls this whenever it builds a face, so later calls must do nothing; otherwise each
    // face would add another connection and load the draft again. The first item given stays for
    // good.
    if (m_application)
        return;
    m_application = application;
    CalculatorSession& session = m_store.calculator();
    session.initializeLocalDraft(m_store.noteDrafts().value(application.id));
    // The lambda carries its own last expression, taken after the draft was loaded, so neither the
    // draft nor a signal about the result alone counts as an edit.
    QObject::connect(&session, &Observable::changed, &m_context, [this, &session, last = session.expression()]() mutable {
        if (session.expression() == last)
            return;
        last = session.expression();
        m_store.setNote(*m_application, last, false);
        m_save.start(); // a newer change restarts the wait
    });
    // An open Calculator is read at once rather than at the next poll.
    QMetaObject::invokeMethod(&m_context, [&session] { session.refresh(); }, Qt::QueuedConnection);
}

CalculatorTile::CalculatorTile(CalculatorSession& session, Content content)
    : m_session(&session)
    , m_content(std::move(content))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> CalculatorTile::make(
    DockStore& store, const DockApplication& application, const std::shared_ptr<DockWidgetView::LiveState>& state)
{
    // attach comes before the session is read, because it loads the saved draft that the snapshot
    // should show. With a null state or one of another kind the face is still built, but no note
    // is kept.
    if (auto* keeper = dynamic_cast<CalculatorTileState*>(state.get()))
        keeper->attach(application);
    CalculatorSession& session = store.calculator();
    // The values fill Content by position, so their order must follow its fields.
    return std::make_shared<CalculatorTile>(session, Content{session.expression(), session.resultText(), session.error(),
                                                             session.isRunning(), session.isBusy(), session.copyText()});
}

bool CalculatorTile::canCopy() const { return m_content.result != tileEmDash && !m_content.error; }

bool CalculatorTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const CalculatorTile*>(&other);
    // Every field of Content is compared, including those not painted, such as busy and copied;
    // the session pointer is not. A body of another type is never the same.
    return tile && tile->m_content == m_content;
}

QRectF CalculatorTile::copyButtonRect(const QRectF& body, const DockWidgetView::Face& face)
{
    return trailingActionButtonRect(body, face);
}

// The text column ends 8 scaled units before the copy button, and the two lines are centred in it
// as one block. In a body 50 high with lines of 14 and 18 and a gap of 2 the block is 34 high: it
// starts at 8, and the result runs from 24 to 42.
CalculatorTile::Lines CalculatorTile::lines(const QRectF& body, const DockWidgetView::Face& face)
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QRectF button = copyButtonRect(body, face);
    const QRectF text(body.left(), body.top(), button.left() - m.scaled(8) - body.left(), body.height());
    const double expressionHeight = QFontMetricsF(tileExpressionFont(m)).height();
    const double resultHeight = QFontMetricsF(tileResultFont(m)).height();
    const double top = text.center().y() - (expressionHeight + m.scaled(2) + resultHeight) / 2;
    const QRectF expression(text.left(), top, text.width(), expressionHeight);
    return {expression, QRectF(text.left(), expression.bottom() + m.scaled(2), text.width(), resultHeight)};
}

void CalculatorTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QColor primary = DockWidgetView::primaryText(face.dark);
    const QColor secondary = DockWidgetView::secondaryText(face.dark);
    const Lines rects = lines(body, face);
    const QFont expressionFont = tileExpressionFont(m);

    painter.save();
    if (!face.editingField) { // else the editor over it shows the expression
        painter.setFont(expressionFont);
        painter.setPen(secondary);
        const QString expression = m_content.expression.isEmpty() ? tilePlaceholder() : m_content.expression;
        // Eliding on the left keeps the end of a long expression in view, where new input is
        // usually added.
        painter.drawText(rects.expression, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(expressionFont).elidedText(expression, Qt::ElideLeft, rects.expression.width()));
    }
    painter.setFont(tileResultFont(m));
    painter.setPen(primary);
    // The result is not elided, so the clip keeps a long one from running into the copy button. It
    // has to be lifted again before the symbol, which lies outside this rectangle, is drawn.
    painter.setClipRect(rects.result);
    DockTabularDigits::draw(painter, rects.result, Qt::AlignLeft | Qt::AlignVCenter, m_content.result);
    painter.setClipping(false);

    QColor tint = primary;
    tint.setAlphaF(canCopy() ? 0.8 : 0.3);
    DockWidgetView::drawActionSymbol(painter, copyButtonRect(body, face), QStringLiteral("doc.on.doc"), face, tint);
    painter.restore();
}

// The compact form has room for the result alone: no expression, no copy button, and no eliding or
// clipping here.
void CalculatorTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    painter.save();
    painter.setFont(tileResultFont(m));
    painter.setPen(DockWidgetView::primaryText(face.dark));
    DockTabularDigits::draw(painter, tile, Qt::AlignCenter, m_content.result);
    painter.restore();
}

QString CalculatorTile::accessibilityValue() const
{
    // With 2+3 and 5 this reads "2+3 = 5"; without an expression the result stands alone, with no
    // equals sign before it.
    return m_content.expression.isEmpty() ? m_content.result : m_content.expression + QStringLiteral(" = ") + m_content.result;
}

QList<DockWidgetView::LiveBody::Action> CalculatorTile::actions() const
{
    if (!canCopy())
        return {};
    // The text is captured by value, so the action copies what this face held even if the session
    // has moved on since.
    const QString result = m_content.copied.isEmpty() ? m_content.result : m_content.copied;
    return {{QStringLiteral("copy"), tileCopyTitle(), [result] { copyCalculatorResult(result); }}};
}

std::function<void()> CalculatorTile::controlAt(
    const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // An empty function says that no control lies at this point, which differs from the callable
    // that does nothing, returned below.
    if (!copyButtonRect(body, face).contains(point))
        return {};
    if (!canCopy())
        return [] {}; // a disabled button still takes its click
    const QString result = m_content.copied.isEmpty() ? m_content.result : m_content.copied;
    return [result] { copyCalculatorResult(result); };
}

QString CalculatorTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // The copy button's title wins over an error, and an error wins over the hints.
    if (copyButtonRect(body, face).contains(point))
        return tileCopyTitle();
    if (m_content.error)
        return *m_content.error;
    return m_content.running ? QCoreApplication::translate("Calculator", "Press Return to calculate in Calculator.")
                             : tilePlaceholder();
}

} // namespace morvick

namespace morvick {

std::optional<DockWidgetView::TextField> CalculatorTile::textField(
    const QRectF& body, const DockWidgetView::Face& face) const
{
    DockWidgetView::TextField field;
    // The same rectangle and font as in paintBody, so the editor lies exactly over the painted
    // expression.
    field.rect = lines(body, face).expression;
    field.font = tileExpressionFont(DockWidgetView::metrics(face));
    field.text = m_content.expression;
    field.placeholder = tilePlaceholder();
    field.readOnly = m_content.busy;
    // The callbacks hold a guarded pointer and not this: a face may be replaced while its editor
    // is open, and once the session is gone they do nothing.
    QPointer<CalculatorSession> session = m_session;
    // A text over the length limit is refused: the field keeps the session's.
    field.edit = [session](const QString& text) {
        if (session)
            session->edit(text);
    };
    field.submit = [session] {
        if (session)
            session->evaluate();
    };
    return field;
}

QList<std::pair<QString, QRectF>> CalculatorTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    // Built from the same geometry as painting and hit testing, so the reported rectangles match
    // what is drawn.
    return {{QStringLiteral("field"), lines(body, face).expression}, {QStringLiteral("copy"), copyButtonRect(body, face)}};
}

} // namespace morvick
