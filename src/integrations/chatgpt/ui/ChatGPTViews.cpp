/*
 * Shows one chat session in two forms: a dock tile painted from a snapshot, and a card built of
 * widgets. Both first reduce the session to a plain content value, and comparing two such values
 * tells whether something visible changed and which animation fits. In the card, the session's
 * change signal leads to rebuild(), which replaces the lower widgets only when the content
 * differs, while the prompt field above them lives as long as the card. Sending a prompt or
 * opening a chat first tells the store that another application is about to come forward, then
 * asks the session to act.
 */
#include "integrations/chatgpt/ui/ChatGPTViews.h"

#include "dock/model/DockStore.h"
#include "integrations/chatgpt/ChatGPTAsk.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "integrations/claude_code/ui/AgentGlyphView.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "integrations/developer/ui/XcodeViews.h"
#include "model/DockApplication.h"
#include "platform/Workspace.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardButtons.h"
#include "widgets/framework/ui/DockCardControls.h"

#include "widgets/framework/DockInteractionState.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvick {

namespace {

// The callers wrap their literals in QT_TRANSLATE_NOOP with the same context, which lets the
// translation tools collect them; the lookup itself happens here at run time. A context that
// differs between the two would leave the text untranslated.
QString tileText(const char* source) { return QCoreApplication::translate("ChatGPTTile", source); }
QString chatCardText(const char* source) { return QCoreApplication::translate("ChatGPTCard", source); }

} // namespace

// Copies out of the session all that the tile shows, so painting and comparing later need no
// access to the session and an earlier tile keeps its earlier state for transitions.
ChatGPTTileContent ChatGPTTileContent::of(const ChatGPTSession& session, const QString& applicationName, bool isChatGPT)
{
    ChatGPTTileContent content;
    const QList<ChatGPTConversation> active = session.activeConversations();
    content.working = session.isGenerating();
    content.needsAttention = session.needsAttention();
    // A finished answer counts only while no chat is active, so one chat that is done does not
    // mark the tile as completed while another still runs.
    content.completed = active.isEmpty() && (!session.recentlyCompleted().isEmpty() || session.unseen());
    // The active chat whose title is shown is not counted: three active chats give 2, one gives 0,
    // and none would give -1, which the lower bound turns into 0.
    content.others = std::max(0, int(active.size()) - 1);
    content.hasError = session.error().has_value();
    // The title falls through from active to recently completed to unseen to recent chats. Recent
    // chats are passed over while the session reports a problem. The last resort is the session's
    // own title, with the application's name in place of the literal "ChatGPT", since the tile can
    // stand for another application.
    if (!active.isEmpty())
        content.title = active.first().title;
    else if (!session.recentlyCompleted().isEmpty())
        content.title = session.recentlyCompleted().first().title;
    else if (session.unseen())
        content.title = session.unseen()->title;
    else if (!session.problem() && !session.recentConversations().isEmpty())
        content.title = session.recentConversations().first().title;
    else
        content.title = session.title() == QLatin1String("ChatGPT") ? applicationName : session.title();
    using P = ChatGPTSession::Problem;
    // The order is the priority: a chat waiting for the user outranks one being written, and both
    // outrank a ready answer. Problems come after these, so a session with a problem still shows
    // "Response ready" if it has an unseen answer.
    if (content.needsAttention)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Waiting for you"));
    else if (content.working)
        content.status = isChatGPT ? tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Writing…"))
                                   : tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "In progress"));
    else if (!session.recentlyCompleted().isEmpty() || session.unseen())
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Response ready"));
    else if (session.problem() == P::accessibility)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Needs Accessibility"));
    else if (session.problem() == P::unreadable)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Show its window"));
    else if (session.problem() == P::notRunning)
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Not open"));
    else if (session.statusKnown())
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Last chat"));
    else
        content.status = tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Unavailable"));
    return content;
}

std::shared_ptr<const DockWidgetView::LiveBody> ChatGPTTile::make(DockStore& store, const DockApplication& application)
{
    const bool isChatGPT = ChatGPTAsk::bundleIdentifiers().contains(application.bundleIdentifier.value_or(QString()));
    // The callback outlives this call, so it holds the store's address and a copy of the id rather
    // than the references passed in. The store has to outlive the tile.
    DockStore* owner = &store;
    const QString id = application.id;
    return std::make_shared<ChatGPTTile>(ChatGPTTileContent::of(store.chatGPT(), application.name, isChatGPT),
                                         [owner, id] { owner->requestApplicationCard(id); });
}

// Only the content is compared. The callback is left out because functions cannot be compared, so
// two tiles with equal content count as the same even if they were made for different
// applications.
bool ChatGPTTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const ChatGPTTile*>(&other);
    return tile && tile->m_content == m_content;
}

// The one source of the mark's place for painting, hit testing, tool tip and control list, so
// these cannot drift apart. Without an error it returns a null rectangle, which contains no point.
// With a side of 13, a right edge at 200 and a centre at y 30, the square starts at (187, 23.5).
QRectF ChatGPTTile::errorRect(const QRectF& body, const DockWidgetView::Face& face) const
{
    if (!m_content.hasError)
        return {};
    const double side = DockWidgetView::metrics(face).textSize(13);
    return QRectF(body.right() - side, body.center().y() - side / 2, side, side);
}

void ChatGPTTile::paintBody(QPainter& painter, const QRectF& whole, const DockWidgetView::Face& face) const
{
    QRectF body = whole;
    if (const QRectF mark = errorRect(whole, face); !mark.isEmpty()) {
        // The error's mark: a click on it, as anywhere on the tile, shows the card.
        DeveloperTilePaint::drawSymbol(painter, QStringLiteral("exclamationmark.circle"), mark,
                                       DeveloperTilePaint::secondary(face.dark), DockWidgetView::metrics(face).displayScale);
        // Ends the text area 6 scaled units before the mark, so that a long title cannot run under
        // it.
        body.setRight(mark.left() - DockWidgetView::metrics(face).scaled(6));
    }
    AgentActivityPainter::TileContent content;
    content.title = m_content.title;
    content.status = m_content.status;
    content.flags = {m_content.working, m_content.needsAttention, m_content.completed};
    content.others = m_content.others;
    if (face.transition) {
        const double elapsed = face.transition->elapsed;
        // The earlier body may be absent or of another kind; the cast then gives null, the "from"
        // fields keep their defaults, and only the bounce on appearing can still play.
        const auto* earlier = dynamic_cast<const ChatGPTTile*>(face.transition->liveFrom.get());
        if (earlier) {
            content.statusFrom = earlier->m_content.status;
            content.flagsFrom = {earlier->m_content.working, earlier->m_content.needsAttention, earlier->m_content.completed};
            // Status text and glyph run on separate progress curves from the same elapsed time.
            // The glyph's curve also needs both sets of flags, because its pace depends on which
            // change it shows.
            content.progress = AgentActivityPainter::statusProgress(elapsed);
            content.glyphProgress = AgentActivityPainter::glyphProgress(content.flagsFrom, content.flags, elapsed);
        }
        // The bounce: coming into view finished, or the finished state changing.
        const bool bounces = face.transition->appearing ? m_content.completed
                                                        : earlier && earlier->m_content.completed != m_content.completed;
        if (bounces)
            content.glyphScale = AgentActivityPainter::bounceScale(elapsed);
    }
    AgentActivityPainter::paintTile(painter, body, DockWidgetView::metrics(face), content, {face.accent, face.dark});
}

// Tells how long the change from the earlier tile animates. It must cover what paintBody draws for
// the same pair, or the animation would be cut short. A change of title, count or error mark alone
// gives no duration, so it appears at once.
std::optional<double> ChatGPTTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const ChatGPTTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    const ChatGPTTileContent& before = tile->m_content;
    // Tested first because a change of completion plays both a bounce and a glyph swap, and
    // usually changes the status too; the longer of the two times lets both reach their end.
    if (before.completed != m_content.completed)
        return std::max(AgentActivityPainter::bounceSeconds, AgentActivityPainter::completionSwapSeconds);
    if (before.status != m_content.status || before.working != m_content.working
        || before.needsAttention != m_content.needsAttention)
        return AgentActivityPainter::statusSeconds;
    return std::nullopt;
}

// The counterpart of the appearing case in paintBody: only a completed tile bounces as it comes
// into view, so only that one asks for time.
std::optional<double> ChatGPTTile::appearanceTransition() const
{
    return m_content.completed ? std::optional(AgentActivityPainter::bounceSeconds) : std::nullopt;
}

void ChatGPTTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    QRectF glyph(0, 0, 0.42 * face.iconSize, 0.42 * face.iconSize);
    glyph.moveCenter(tile.center());
    const AgentActivityPainter::Flags flags{m_content.working, m_content.needsAttention, m_content.completed};
    // Passing the same flags as old and new, with progress 1, draws the glyph in its settled
    // state; the compact form has no transition. With an icon size of 50 the glyph is 21 wide.
    AgentActivityPainter::paintGlyphChange(painter, glyph, flags, flags, face.accent, 1);
}

QString ChatGPTTile::accessibilityValue() const
{
    return m_content.title + QStringLiteral(", ") + m_content.status;
}

QList<DockWidgetView::LiveBody::Action> ChatGPTTile::actions() const
{
    // The action mirrors the painted mark, for users who cannot click it. It is left out when
    // there is no callback, so no action is offered that would do nothing.
    if (!m_content.hasError || !m_showCard)
        return {};
    return {{QStringLiteral("ChatGPT.showControls"), tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Show Controls")), m_showCard}};
}

std::function<void()> ChatGPTTile::controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    // An empty function means that no control was hit, which leaves the click to whatever the
    // caller does for the rest of the tile.
    return errorRect(body, face).contains(point) ? m_showCard : std::function<void()>();
}

QList<std::pair<QString, QRectF>> ChatGPTTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const QRectF mark = errorRect(body, face);
    if (mark.isEmpty())
        return {};
    return {{QStringLiteral("showControls"), mark}};
}

QString ChatGPTTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    return errorRect(body, face).contains(point) ? tileText(QT_TRANSLATE_NOOP("ChatGPTTile", "Show Controls")) : QString();
}

// --- Card ---

ChatGPTCardContent ChatGPTCardContent::of(bool connected, bool remembersConversations, bool statusKnown,
                                          const QList<ChatGPTConversation>& listed, const QString& applicationName,
                                          bool isChatGPT)
{
    ChatGPTCardContent content;
    // Remembered chats keep the card useful while disconnected, so the connect page appears only
    // when there is neither a connection nor anything remembered. It returns before
    // opensApplication is set, so that page offers no second button.
    if (!connected && !remembersConversations) {
        content.main = Main::connect;
        return content;
    }
    content.opensApplication = !isChatGPT;
    if (listed.isEmpty()) {
        content.main = Main::nothing;
        // An empty list means "nothing in progress" only if the status could be read; otherwise
        // the card says that it does not know.
        content.emptyText = statusKnown ? chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "No chats in progress"))
                                        : chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Chat status unavailable"));
        return content;
    }
    content.main = Main::conversations;
    // Picks the chat for the large panel: the first that waits for the user, else the first that
    // is generating, else the first listed. For a list of finished A, generating B and waiting C
    // it picks C, and the others stay in the order A, B.
    auto featured = std::ranges::find_if(listed, &ChatGPTConversation::needsAttention);
    if (featured == listed.end())
        featured = std::ranges::find_if(listed, &ChatGPTConversation::isGenerating);
    if (featured == listed.end())
        featured = listed.begin();
    const ChatGPTConversation& c = *featured;
    content.featured = c;
    // Leaves out the featured chat by id, not by position, so a second entry with the same id is
    // dropped as well.
    for (const ChatGPTConversation& other : listed)
        if (other.id != c.id)
            content.others.append(other);
    if (c.needsAttention)
        content.headline = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "%1 is waiting for you")).arg(applicationName);
    else if (c.isGenerating)
        content.headline = isChatGPT ? chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Writing a response…"))
                                     : chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Working on it…"));
    else if (c.completed || c.responseReady)
        content.headline = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Response ready"));
    else
        content.headline = c.statusLabel();
    // The button's words follow what a click is for. A chat that is still being written, with no
    // answer ready, falls to the plain "Open chat".
    if (c.needsAttention)
        content.primaryTitle = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Answer in %1")).arg(applicationName);
    else if (c.completed || c.responseReady)
        content.primaryTitle = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Read the answer"));
    else
        content.primaryTitle = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Open chat"));
    return content;
}

// Takes the values from the session and leaves the decisions to the other overload, which depends
// on nothing but its arguments. Whether chats are remembered comes from the recent list, while the
// rows come from the card's own list.
ChatGPTCardContent ChatGPTCardContent::of(const ChatGPTSession& session, const QString& applicationName, bool isChatGPT)
{
    return of(session.connected(), !session.recentConversations().isEmpty(), session.statusKnown(),
              session.cardConversations(), applicationName, isChatGPT);
}

namespace {

// The prompt field: Return sends, Shift-Return starts a new line; it grows
// with its text from one line to four.
class ChatGPTPromptField final : public QPlainTextEdit {
public:
    explicit ChatGPTPromptField(std::function<void()> submit, QWidget* parent)
        : QPlainTextEdit(parent), m_submit(std::move(submit))
    {
        setFont(dockCardFont(12));
        // Without this, Tab would insert a tab character and the keyboard could not leave the
        // field for the send button.
        setTabChangesFocus(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        const QColor fill = DockCardEnvironment::of(parent).wash(DockCardEnvironment::cardFill);
        setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border-radius: 10px;"
                                     " padding: 2px 6px; }").arg(DeveloperCardParts::styleColour(fill)));
        connect(this, &QPlainTextEdit::textChanged, this, [this] { fit(); });
        // The field starts empty, so no text change arrives to set the first height; this call
        // does it.
        fit();
    }

protected:
    // Handles the main and the keypad Enter key alike. The event ends here even if the callback
    // decides not to send, for instance on a blank prompt, so a plain Return adds no line.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
            if (m_submit)
                m_submit();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        // A new width wraps the text differently and so changes the number of lines. Setting the
        // height causes another resize, but that one arrives at the same height and the loop ends.
        fit();
    }

private:
    void fit()
    {
        // The plain-text layout measures its document in lines.
        const int lines = std::clamp(int(std::ceil(document()->size().height())), 1, 4);
        // Adds the document's margin above and below and 8 for the style's padding and some slack.
        // With a line spacing of 15 and a margin of 4, one line gives 31, raised to the minimum of
        // 32, and four lines give 76. Longer text scrolls.
        const int height = lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) + 8;
        setFixedHeight(std::max(32, height));
    }

    std::function<void()> m_submit;
};

// The round send button: an arrow on the accent, faint while there is
// nothing to send, a turning arc while a send runs.
class ChatGPTSendButton final : public QAbstractButton {
public:
    explicit ChatGPTSendButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        const QString label = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Send to ChatGPT"));
        setToolTip(label);
        setAccessibleName(label);
        m_turn.setStartValue(0.0);
        m_turn.setEndValue(360.0);
        m_turn.setDuration(900);
        // Repeats until stopped. A full turn ends at the angle where it began, so the jump from
        // 360 back to 0 is not seen.
        m_turn.setLoopCount(-1);
        connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // The one place where the button's look, enabled state and animation change together. While
    // sending it is disabled, so a second click cannot start another send. Starting an animation
    // that already runs has no effect, so repeated calls do not make the arc jump.
    void setState(bool sending, bool empty)
    {
        m_sending = sending;
        m_empty = empty;
        setEnabled(!sending && !empty);
        if (sending)
            m_turn.start();
        else
            m_turn.stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = QColor::fromRgbF(0.12f, 0.09f, 0.035f);
        // Nothing to send: the whole button, arrow and circle, stands faint.
        if (m_empty && !m_sending)
            painter.setOpacity(0.35);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DockCardEnvironment::of(this).accent);
        painter.drawEllipse(QRectF(rect()));
        if (m_sending) {
            QPen pen(ink, 2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Qt measures arcs in sixteenths of a degree, counter-clockwise. The angle is negated
            // to turn clockwise: at 90 degrees the start is -1440, and the span of 4320 is three
            // quarters of the circle.
            const int start = int(m_turn.currentValue().toDouble() * 16);
            painter.drawArc(QRectF(rect()).adjusted(8, 8, -8, -8), -start, 270 * 16);
            return;
        }
        // A bold arrow pointing up, 12 points tall.
        QPen pen(ink, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The centre of the 28-point square is (14, 14) and y grows downwards, so the shaft runs
        // from (14, 20) up to (14, 8) and the head's ends lie at (9, 13) and (19, 13).
        const QPointF centre = QRectF(rect()).center();
        painter.drawLine(centre + QPointF(0, 6), centre + QPointF(0, -6));
        const QPointF head[3] = {centre + QPointF(-5, -1), centre + QPointF(0, -6), centre + QPointF(5, -1)};
        painter.drawPolyline(head, 3);
    }

private:
    QVariantAnimation m_turn;
    bool m_sending = false;
    bool m_empty = true;
};

// Makes a wrapping label in the card's font. Plain text is forced because titles and requests come
// from outside: Qt would otherwise guess the format and could render markup in them instead of
// showing its characters.
QLabel* chatCardLabel(const QString& text, double points, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(dockCardFont(points));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, DockCardEnvironment::of(parent).secondary());
        label->setPalette(palette);
    }
    return label;
}

} // namespace

// The card's state behind its pointer. The widgets belong to their Qt parents, so the raw pointers
// here own nothing. The prompt, send button, symbol and line below stay null unless isChatGPT is
// set, and code that uses them has to keep to that case.
struct ChatGPTCard::Parts {
    DockStore* store = nullptr;
    DockInteractionState* interaction = nullptr;
    DockApplication application;
    bool isChatGPT = false;
    ChatGPTPromptField* prompt = nullptr;
    ChatGPTSendButton* send = nullptr;
    QLabel* askSymbol = nullptr;
    QLabel* askLine = nullptr;
    QWidget* main = nullptr;
    QLabel* error = nullptr;
    // What the lower widgets were last built from; rebuild() compares new content with it.
    ChatGPTCardContent content;
    // What each conversation's glyph showed, so that the glyphs of the next
    // build go on from there (a swap or a bounce plays once, not on every build).
    QHash<QString, AgentActivityPainter::Flags> glyphs;
    // Makes the first rebuild go through even if the first content equals a default-constructed
    // one.
    bool built = false;
    bool sending = false;
    std::optional<QString> askError;
};

// Builds the fixed parts once: header, composer for ChatGPT only, an empty container for the
// changing part, and the error line. The connections use the card as context, so they end with it;
// the store and its session must outlive the card.
ChatGPTCard::ChatGPTCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                         QWidget* parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.store = &store;
    p.interaction = interaction;
    p.application = application;
    p.isChatGPT = ChatGPTAsk::bundleIdentifiers().contains(application.bundleIdentifier.value_or(QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const auto header = DeveloperCardParts::header(application.name, this);
    header.caption->hide();
    const QString reload = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Reload"));
    header.refresh->setToolTip(reload);
    header.refresh->setAccessibleName(reload);
    layout->addWidget(header.widget);
    ChatGPTSession* session = &store.chatGPT();
    connect(header.refresh, &QToolButton::clicked, this, [session] { session->refresh(); });

    if (p.isChatGPT) {
        auto* composer = new QVBoxLayout;
        composer->setSpacing(6);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        p.prompt = new ChatGPTPromptField([this] { send(); }, this);
        const QString ask = chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Ask ChatGPT…"));
        p.prompt->setObjectName(QStringLiteral("chatgpt-prompt"));
        p.prompt->setPlaceholderText(ask);
        p.prompt->setAccessibleName(ask);
        // The filter sees the field's focus events, which eventFilter() turns into the editing
        // state.
        p.prompt->installEventFilter(this);
        line->addWidget(p.prompt, 1, Qt::AlignBottom);
        p.send = new ChatGPTSendButton(this);
        connect(p.send, &QAbstractButton::clicked, this, [this] { send(); });
        line->addWidget(p.send, 0, Qt::AlignBottom);
        composer->addLayout(line);
        auto* below = new QHBoxLayout;
        below->setSpacing(4);
        p.askSymbol = new QLabel(this);
        p.askSymbol->setFixedSize(12, 12);
        DeveloperCardParts::setSymbol(p.askSymbol, QStringLiteral("exclamationmark.circle"), 11,
                                      DockCardEnvironment::of(this).secondary());
        below->addWidget(p.askSymbol, 0, Qt::AlignTop);
        p.askLine = chatCardLabel(QString(), 10, false, this);
        below->addWidget(p.askLine, 1);
        composer->addLayout(below);
        layout->addLayout(composer);
        // Typing changes whether there is something to send. The handler passes on the current
        // sending flag, so a text change during a send does not stop the arc.
        connect(p.prompt, &QPlainTextEdit::textChanged, this, [this] {
            m_parts->send->setState(m_parts->sending, m_parts->prompt->toPlainText().trimmed().isEmpty());
        });
        // A fresh button is enabled although its field says empty; this brings the two into line
        // before the first input.
        p.send->setState(false, true);
        showAskError(std::nullopt);
    }

    p.main = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(p.main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(10);
    layout->addWidget(p.main);
    p.error = chatCardLabel(QString(), 11, true, this);
    layout->addWidget(p.error);
    // Connected before the refresh below, so that a change it causes is not missed. The rebuild
    // between them fills the card at once from what the session already knows.
    connect(session, &Observable::changed, this, [this] { rebuild(); });
    rebuild();
    session->refresh();
}

// Defined here because Parts is complete only in this file, and destroying the unique pointer
// needs the complete type.
ChatGPTCard::~ChatGPTCard() = default;

QPlainTextEdit* ChatGPTCard::promptField() const { return m_parts->prompt; }
QAbstractButton* ChatGPTCard::sendButton() const { return m_parts->send; }
QString ChatGPTCard::failure() const { return m_parts->askError.value_or(QString()); }
const ChatGPTCardContent& ChatGPTCard::content() const { return m_parts->content; }

bool ChatGPTCard::eventFilter(QObject* watched, QEvent* event)
{
    // While the field is edited the dock panel keeps the keyboard.
    Parts& p = *m_parts;
    if (watched == p.prompt && p.interaction && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool composing = event->type() == QEvent::FocusIn;
        if (p.interaction->isEditing() != composing)
            p.interaction->setEditing(composing);
    }
    // The events are only watched, not consumed; passing them on lets the field show its cursor
    // and take focus as usual.
    return QWidget::eventFilter(watched, event);
}

// A card hidden during editing must not leave the editing state set, so it is cleared here without
// relying on a focus event from the field.
void ChatGPTCard::hideEvent(QHideEvent* event)
{
    if (m_parts->interaction && m_parts->interaction->isEditing())
        m_parts->interaction->setEditing(false);
    QWidget::hideEvent(event);
}

// Shows the failure with its symbol, or without one the hint about what sending does, in the same
// line. Needs the composer's widgets, so it may be called only on a ChatGPT card.
void ChatGPTCard::showAskError(const std::optional<QString>& failure)
{
    Parts& p = *m_parts;
    p.askError = failure;
    p.askSymbol->setVisible(failure.has_value());
    p.askLine->setText(failure.value_or(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Opens a new chat in ChatGPT and sends it."))));
    p.askLine->setFont(dockCardFont(failure ? 11 : 10));
    QPalette palette = p.askLine->palette();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    palette.setColor(QPalette::WindowText, failure ? environment.secondary() : environment.tertiary());
    p.askLine->setPalette(palette);
}

void ChatGPTCard::send()
{
    Parts& p = *m_parts;
    // Return in the field calls this directly and so bypasses the button's disabled state; the
    // checks for a running send and a blank prompt have to be repeated here.
    if (!p.prompt || p.sending || p.prompt->toPlainText().trimmed().isEmpty())
        return;
    p.sending = true;
    // Keeps the text as it was sent until the outcome is known, so that after a failure the user
    // retries the same prompt. The field is read-only rather than disabled, which lets it keep the
    // focus.
    p.prompt->setReadOnly(true);
    p.send->setState(true, false);
    showAskError(std::nullopt);
    if (p.store->willActivateExternalItem)
        p.store->willActivateExternalItem();
    // The card may be closed while the send runs. The guarded pointer becomes null then, and the
    // late answer is dropped instead of touching deleted widgets.
    QPointer<ChatGPTCard> self(this);
    ChatGPTAsk::send(p.store->chatGPT().askDependencies(), p.prompt->toPlainText(), p.application.url.toLocalFile(),
                     [self](std::optional<QString> failure) {
                         if (!self)
                             return;
                         Parts& parts = *self->m_parts;
                         // Reset before the field is cleared, because clearing fires the text
                         // handler, which reads this flag.
                         parts.sending = false;
                         parts.prompt->setReadOnly(false);
                         if (failure) {
                             // The prompt stays for another try.
                             self->showAskError(failure);
                         } else {
                             parts.prompt->clear();
                             parts.store->chatGPT().refresh();
                         }
                         // Takes the outcome from the text: after a failure the prompt is still
                         // there and the button is ready again, after a success the field is empty
                         // and the button faint.
                         parts.send->setState(false, parts.prompt->toPlainText().trimmed().isEmpty());
                     });
}

void ChatGPTCard::open(const ChatGPTConversation& conversation)
{
    Parts& p = *m_parts;
    // The dock gives up the keyboard before another application comes forward.
    if (p.store->willActivateExternalItem)
        p.store->willActivateExternalItem();
    // Without trust the system was asked for it; show where it is granted.
    if (!p.store->chatGPT().select(conversation))
        p.store->openLink(ApplicationActionFeedback::accessibilitySettingsAddress());
}

// Runs on each change the session reports. The error line is updated every time because it is not
// part of the content; the widgets below are replaced only if the content differs, so unchanged
// reports do not interrupt a press or a running glyph animation.
void ChatGPTCard::rebuild()
{
    Parts& p = *m_parts;
    const ChatGPTSession& session = p.store->chatGPT();
    p.error->setText(session.error().value_or(QString()));
    p.error->setVisible(session.error().has_value());
    const ChatGPTCardContent content = ChatGPTCardContent::of(session, p.application.name, p.isChatGPT);
    if (p.built && content == p.content)
        return;
    p.built = true;
    // Must be stored before rebuildMain(), which reads the content from here.
    p.content = content;
    rebuildMain();
}

void ChatGPTCard::rebuildMain()
{
    Parts& p = *m_parts;
    const ChatGPTCardContent& content = p.content;
    auto* layout = static_cast<QVBoxLayout*>(p.main->layout());
    // Taking an item out of the layout hands over the item but not its widget, so both need
    // deleting. The widget goes later because this rebuild can be started by a click on one of
    // these very buttons, whose handler is still running.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide(); // gone now, deleted once its events are done
            widget->deleteLater();
        }
        delete item;
    }
    DockStore* store = p.store;
    const DockApplication application = p.application;
    // Moves the old states aside and starts an empty table, so chats that left the card leave no
    // entry behind. One that comes back later begins without a transition from its old state.
    const QHash<QString, AgentActivityPainter::Flags> shown = std::exchange(p.glyphs, {});
    const bool motion = DeveloperCardParts::cardMoves(this, store->preferences().animationsEnabled);
    // A conversation's state glyph, going on from what it showed before.
    const auto glyphOf = [&](const ChatGPTConversation& c, int side, QWidget* parent) {
        const AgentActivityPainter::Flags flags{c.isGenerating, c.needsAttention, c.completed};
        auto* glyph = new AgentGlyphView(flags, side, DockCardEnvironment::of(this).accent,
                                         c.needsAttention ? 0.22 : 0.13, parent);
        // Lets clicks on the glyph reach the row's button beneath it.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The old state has to be set before the new one is presented, since the change between
        // the two is what animates. A chat not shown before has no entry and is presented
        // directly.
        if (const auto before = shown.constFind(c.id); before != shown.constEnd())
            glyph->continueFrom(*before, motion);
        glyph->present(flags, motion);
        p.glyphs.insert(c.id, flags);
        return glyph;
    };
    // Brings the application forward, or starts it.
    const auto launch = [store, application] {
        if (store->willActivateExternalItem)
            store->willActivateExternalItem();
        store->launchApplication(application);
    };
    if (content.main == ChatGPTCardContent::Main::connect) {
        layout->addWidget(chatCardLabel(
            chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Connect to the %1 app running on this computer.")).arg(application.name),
            11, true, p.main));
        auto* connectButton = new QPushButton(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Connect %1")).arg(application.name), p.main);
        connectButton->setObjectName(QStringLiteral("connect"));
        dockCardMakeProminent(connectButton);
        connect(connectButton, &QPushButton::clicked, this, [store] {
            if (store->willActivateExternalItem)
                store->willActivateExternalItem();
            if (!store->chatGPT().connectApplication())
                store->openLink(ApplicationActionFeedback::accessibilitySettingsAddress());
        });
        layout->addWidget(connectButton, 0, Qt::AlignLeft);
        return;
    }
    if (content.main == ChatGPTCardContent::Main::conversations && content.featured) {
        // A copy, because the click handler keeps it beyond this build, while the stored content
        // is replaced by the next one.
        const ChatGPTConversation featured = *content.featured;
        auto* hero = new QFrame(p.main);
        hero->setObjectName(QStringLiteral("hero"));
        const QColor fill = DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill);
        // The selector names this one frame. A bare QFrame rule would also match the labels
        // inside, since QLabel derives from QFrame, and give each its own background.
        hero->setStyleSheet(QStringLiteral("QFrame#hero { background: %1; border-radius: 14px; }").arg(DeveloperCardParts::styleColour(fill)));
        auto* heroLayout = new QVBoxLayout(hero);
        heroLayout->setContentsMargins(14, 14, 14, 14);
        heroLayout->setSpacing(12);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        AgentGlyphView* glyph = glyphOf(featured, 34, hero);
        glyph->setObjectName(QStringLiteral("heroGlyph"));
        top->addWidget(glyph, 0, Qt::AlignTop);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(chatCardLabel(content.headline, 11, true, hero));
        auto* title = chatCardLabel(featured.title, 13, false, hero);
        title->setFont(dockCardFont(13, QFont::DemiBold));
        titles->addWidget(title);
        if (featured.needsAttention && featured.pendingInput)
            titles->addWidget(chatCardLabel(*featured.pendingInput, 11, false, hero));
        top->addLayout(titles, 1);
        heroLayout->addLayout(top);
        auto* primary = new QPushButton(content.primaryTitle, hero);
        primary->setObjectName(QStringLiteral("heroPrimary"));
        dockCardMakeProminent(primary);
        connect(primary, &QPushButton::clicked, this, [this, featured] { open(featured); });
        heroLayout->addWidget(primary);
        layout->addWidget(hero);
        if (!content.others.isEmpty()) {
            auto* group = new DockCardGroup;
            for (qsizetype i = 0; i < content.others.size(); ++i) {
                // A divider goes before each row but the first, so three rows get two dividers and
                // none at the ends.
                if (i > 0)
                    group->addRow(new DockCardRowDivider(group));
                const ChatGPTConversation& c = content.others[i];
                auto* row = new QPushButton(group);
                row->setFlat(true);
                row->setCursor(Qt::PointingHandCursor);
                row->setObjectName(QStringLiteral("conversation:") + c.id);
                auto* rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(10, 6, 10, 6);
                rowLayout->setSpacing(8);
                rowLayout->addWidget(glyphOf(c, 20, row));
                auto* texts = new QVBoxLayout;
                texts->setSpacing(1);
                auto* rowTitle = chatCardLabel(c.title, 12, false, row);
                rowTitle->setFont(dockCardFont(12, QFont::Medium));
                rowTitle->setWordWrap(false);
                texts->addWidget(rowTitle);
                texts->addWidget(chatCardLabel(c.statusLabel(), 10, true, row));
                rowLayout->addLayout(texts, 1);
                // A push button works out its size from its own text and icon and ignores a layout
                // placed inside it. This row has neither, so without the minimum height it would
                // be squeezed; the layout is asked only after its labels are in.
                row->setMinimumHeight(rowLayout->sizeHint().height());
                // The visible texts are child labels and the button itself has none, so a screen
                // reader needs the title and status set here.
                row->setAccessibleName(c.title);
                row->setAccessibleDescription(c.statusLabel());
                // Captures the chat by value, as the loop's reference points into content that the
                // next rebuild overwrites.
                connect(row, &QPushButton::clicked, this, [this, c] { open(c); });
                group->addRow(row);
            }
            layout->addWidget(group);
        }
    } else {
        layout->addWidget(chatCardLabel(content.emptyText, 12, true, p.main));
    }
    // Reached by the chat list and the empty page alike, so an application other than ChatGPT,
    // which has no composer, can still be brought forward when no chat is listed.
    if (content.opensApplication) {
        // The full width, on a faint capsule.
        auto* openButton = new QPushButton(chatCardText(QT_TRANSLATE_NOOP("ChatGPTCard", "Open %1")).arg(application.name), p.main);
        openButton->setObjectName(QStringLiteral("openApplication"));
        openButton->setFont(dockCardFont(11, QFont::Medium));
        openButton->setCursor(Qt::PointingHandCursor);
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        openButton->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("arrow.up.forward.app"), 11, environment.primary(), openButton)));
        const QColor capsule = environment.wash(0.05);
        openButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none;"
                                                 " border-radius: 12px; padding: 6px 10px; }").arg(DeveloperCardParts::styleColour(capsule)));
        connect(openButton, &QPushButton::clicked, this, launch);
        layout->addWidget(openButton);
    }
}

} // namespace morvick
