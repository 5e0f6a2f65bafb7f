/*
 * Follows chats through repeated snapshots and works out which are busy, waiting for the user or
 * finished. ChatText reduces on-screen words to a form that can be compared, and the tracker uses
 * it to match chats by title. The tracker's merge carries state between snapshots in three maps
 * keyed by conversation id and returns the chats that have just finished; it measures ages against
 * the time it is given, so snapshots must arrive in time order. ChatGPTHistory keeps a short list
 * of recent chats, whose stored form is the JSON written by encode and read by decode.
 */
#include "integrations/chatgpt/ChatGPTConversation.h"

#include "integrations/claude_code/ClaudeCodeActivity.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace morvick {

namespace {

QString chatText(const char* source) { return QCoreApplication::translate("ChatActivity", source); }

} // namespace

QString ChatGPTConversation::statusLabel() const
{
    // The order decides when several flags are set: a chat that is generating and also waits for
    // the user reads as needing attention.
    if (completed)
        return chatText(QT_TRANSLATE_NOOP("ChatActivity", "Completed"));
    if (needsAttention)
        return chatText(QT_TRANSLATE_NOOP("ChatActivity", "Needs your attention"));
    if (isGenerating)
        return chatText(QT_TRANSLATE_NOOP("ChatActivity", "In progress"));
    return chatText(QT_TRANSLATE_NOOP("ChatActivity", "Recent chat"));
}

QByteArray ChatGPTConversation::encode(const QList<ChatGPTConversation>& conversations)
{
    QJsonArray array;
    for (const ChatGPTConversation& c : conversations) {
        // These keys are the stored format. Renaming one here alone would make decode reject the
        // whole list.
        QJsonObject object{{QStringLiteral("id"), c.id},
                           {QStringLiteral("title"), c.title},
                           {QStringLiteral("isCurrent"), c.isCurrent},
                           {QStringLiteral("isGenerating"), c.isGenerating},
                           {QStringLiteral("needsAttention"), c.needsAttention},
                           {QStringLiteral("completed"), c.completed},
                           {QStringLiteral("responseReady"), c.responseReady}};
        // Left out when there is none; decode reads a missing key and a null alike as no pending
        // input.
        if (c.pendingInput)
            object.insert(QStringLiteral("pendingInput"), *c.pendingInput);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<ChatGPTConversation>> ChatGPTConversation::decode(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Decoding is all or nothing: one malformed entry gives nullopt for the whole list, while an
    // empty array is valid and gives an empty list.
    if (!document.isArray())
        return std::nullopt;
    QList<ChatGPTConversation> list;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject o = value.toObject();
        if (!value.isObject())
            return std::nullopt;
        // Returns the raw value of any type. A missing key comes back undefined and so fails the
        // string and bool tests below.
        const auto text = [&o](const char* key) { return o.value(QLatin1String(key)); };
        for (const char* key : {"id", "title"})
            if (!text(key).isString())
                return std::nullopt;
        for (const char* key : {"isCurrent", "isGenerating", "needsAttention", "completed", "responseReady"})
            if (!text(key).isBool())
                return std::nullopt;
        const QJsonValue pending = text("pendingInput");
        if (!pending.isUndefined() && !pending.isNull() && !pending.isString())
            return std::nullopt;
        // The values are given by position, so they must follow the order of the struct's fields,
        // with pendingInput before responseReady.
        list.append({text("id").toString(), text("title").toString(), text("isCurrent").toBool(),
                     text("isGenerating").toBool(), text("needsAttention").toBool(), text("completed").toBool(),
                     pending.isString() ? std::optional<QString>(pending.toString()) : std::nullopt,
                     text("responseReady").toBool()});
    }
    return list;
}

// --- Words and tests ---

QString ChatText::fold(const QString& text)
{
    // Decomposition splits an accented letter into its base and a combining mark, and the loop
    // drops the mark: "Atenção" becomes "atencao". It also replaces compatibility characters, such
    // as the single ellipsis character with three dots.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.toCaseFolded();
}

QString ChatText::trimmed(const QString& text, bool punctuation)
{
    // Only the ends are stripped, so punctuation inside the text stays: with `punctuation` set, "
    // Done! " gives "Done". Text made up only of such characters gives an empty string.
    const auto strip = [punctuation](QChar c) { return c.isSpace() || (punctuation && c.isPunct()); };
    qsizetype start = 0, end = text.size();
    while (start < end && strip(text.at(start)))
        ++start;
    while (end > start && strip(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

const QStringList& ChatText::workingPhrases()
{
    // Compared as they stand with folded text, so entries must be lower case and without accents;
    // "Em Andamento" on screen still matches. The same holds for the attention, completed,
    // approval and stop lists.
    static const QStringList list = {"in progress", "responding", "working", "thinking", "running", "em andamento",
                                     "em progresso", "respondendo", "trabalhando", "pensando", "executando"};
    return list;
}

const QStringList& ChatText::attentionPhrases()
{
    // A phrase must equal a whole comma- or line-separated part, so the short "allow" does not
    // match "allowed files".
    static const QStringList list = {"needs your attention", "waiting for approval", "approval required",
                                     "awaiting approval", "waiting for your input", "waiting for input",
                                     "requires your input", "precisa da sua atencao", "aguardando aprovacao",
                                     "aguardando sua resposta", "aguardando sua entrada", "approve", "allow once",
                                     "allow this session", "aprovar", "permitir uma vez", "allow", "permitir",
                                     "submit answers", "send answers", "enviar respostas", "responder",
                                     "waiting for you", "aguardando voce", "needs input"};
    return list;
}

const QStringList& ChatText::completedPhrases()
{
    static const QStringList list = {"completed", "finished", "response complete", "task complete", "done",
                                     "concluido", "finalizado", "resposta concluida", "tarefa concluida"};
    return list;
}

const QStringList& ChatText::navigationLabels()
{
    // Accents are fine in this list because isNavigationLabel folds both sides.
    static const QStringList list = {"back", "forward", "go back", "go forward", "voltar", QString::fromUtf8("avançar"),
                                     "atras", QString::fromUtf8("atrás"), "adelante", "retour", "suivant",
                                     QString::fromUtf8("précédent")};
    return list;
}

const QStringList& ChatText::approvalTitles()
{
    // "run command" is here but not among the attention phrases: it marks a control to approve,
    // not a status text.
    static const QStringList list = {"allow", "allow once", "allow this session", "approve", "run command",
                                     "submit answers", "send answers", "permitir", "permitir uma vez", "aprovar",
                                     "enviar respostas"};
    return list;
}

const QStringList& ChatText::stopTitles()
{
    static const QStringList list = {"stop generating", "stop streaming", "stop response", "stop responding",
                                     "parar de gerar", "parar resposta", "interromper resposta"};
    return list;
}

bool ChatText::matchesPhrase(const QString& text, const QStringList& phrases)
{
    // Line breaks are turned into commas so that one split handles both. "Fix build, Thinking…"
    // gives the parts "fix build" and "thinking...", and the second matches once its dots are
    // stripped. A phrase with a comma in it could not match.
    QString folded = fold(text);
    folded.replace(QLatin1Char('\n'), QLatin1Char(','));
    for (const QString& part : folded.split(QLatin1Char(',')))
        if (phrases.contains(trimmed(part, true)))
            return true;
    return false;
}

bool ChatText::isApprovalTitle(const QString& title)
{
    return approvalTitles().contains(trimmed(fold(title), true));
}

bool ChatText::isStopControl(const QString& title, const QString& identifier, bool acceptBareWords)
{
    // The bare words are ambiguous on their own, so they count only when the caller accepts them;
    // the longer titles and the identifiers count either way.
    const QString bare = trimmed(title.toLower());
    if (acceptBareWords && (bare == QLatin1String("stop") || bare == QLatin1String("parar")))
        return true;
    if (stopTitles().contains(trimmed(fold(title))))
        return true;
    // The marker may sit anywhere in the identifier, so "composer-stop-button" matches as well.
    const QString id = identifier.toLower();
    for (const char* marker : {"stop-generating", "stop-response", "stop-streaming", "stop-button"})
        if (id.contains(QLatin1String(marker)))
            return true;
    return false;
}

QString ChatText::normalizedTitle(const QString& text)
{
    // The application suffix has to go before the status is looked for, or the status would not
    // stand at the end. "Trip plan, In progress - ChatGPT" first becomes "Trip plan, In progress"
    // and then "Trip plan".
    QString title = trimmed(text);
    static const QString emDash = QString::fromUtf8(" \u2014 ChatGPT");
    if (title.endsWith(emDash))
        title.chop(emDash.size());
    if (title.endsWith(QLatin1String(" - ChatGPT")))
        title.chop(10);
    // Only the part after the last comma is tested, and it is cut only when it is a known status,
    // so "Paris, Rome" stays whole.
    const qsizetype comma = title.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString tail = trimmed(title.mid(comma + 1));
        if (matchesPhrase(tail, workingPhrases()) || matchesPhrase(tail, attentionPhrases())
            || matchesPhrase(tail, completedPhrases()))
            title = title.left(comma);
    }
    return cutToCharacters(title, 160);
}

bool ChatText::isNavigationLabel(const QString& text)
{
    // Labels pass through the same normalizing and folding as the text, so "Atrás" and "atras" are
    // one label.
    const QString key = fold(normalizedTitle(text));
    return std::any_of(navigationLabels().cbegin(), navigationLabels().cend(),
                       [&key](const QString& label) { return fold(normalizedTitle(label)) == key; });
}

// Different chats can share a key, so merge acts on a title match only when it points to a single
// id.
QString ChatText::titleKey(const QString& text) { return fold(normalizedTitle(text)); }

QString ChatText::currentChatTitle()
{
    return QCoreApplication::translate("ActiveChat", "Current chat");
}

// --- Tracker ---

QList<ChatGPTConversation> ChatGPTActivityTracker::merge(QList<ChatGPTConversation> conversations,
                                                         const QDateTime& now, bool allowCompletion)
{
    using namespace ChatText;
    // A snapshot that may not complete chats also breaks any confirmation under way; the waiting
    // time starts over at the next ready look.
    if (!allowCompletion)
        m_readySince.clear();
    const QString chatgptKey = titleKey(QStringLiteral("ChatGPT"));
    const QString currentKey = titleKey(currentChatTitle());
    // Generic titles are refused as well as placeholders and empty ones: matching by the
    // application's name or "Current chat" would join unrelated conversations.
    const auto usableKey = [&](const ChatGPTConversation& c, QString& key) {
        if (c.isPlaceholder())
            return false;
        key = titleKey(c.title);
        return !key.isEmpty() && key != chatgptKey && key != currentKey;
    };
    // The loop rewrites ids and titles in `conversations`, so candidates come from this unchanged
    // copy.
    const QList<ChatGPTConversation> snapshot = conversations;
    QSet<QString> seen;
    QList<ChatGPTConversation> completions;
    for (ChatGPTConversation& x : conversations) {
        // A placeholder for the open chat takes the id of the one real
        // conversation with its title.
        if (x.isPlaceholder()) {
            const QString wanted = titleKey(x.title);
            QList<ChatGPTConversation> candidates = m_active.values();
            std::sort(candidates.begin(), candidates.end(),
                      [](const ChatGPTConversation& a, const ChatGPTConversation& b) { return a.id < b.id; });
            // Tracked chats come before those of the snapshot, so when both hold the same
            // conversation, the tracked title is the one adopted.
            candidates += snapshot;
            QStringList ids;
            std::optional<ChatGPTConversation> first;
            for (const ChatGPTConversation& candidate : std::as_const(candidates)) {
                QString key;
                if (!usableKey(candidate, key) || key != wanted)
                    continue;
                if (!first)
                    first = candidate;
                if (!ids.contains(candidate.id))
                    ids.append(candidate.id);
            }
            // The same id found twice counts once. Two chats "a" and "b" that are both titled
            // "Trip" leave the placeholder as it is, since nothing tells which one is open.
            if (ids.size() == 1) {
                x.id = first->id;
                x.title = first->title;
            }
        }
        // The real conversation found in front takes over a tracked placeholder.
        if (x.isCurrent && !x.isPlaceholder()) {
            const QString wanted = titleKey(x.title);
            QStringList matches;
            for (auto it = m_active.cbegin(); it != m_active.cend(); ++it)
                if (it.value().isPlaceholder() && titleKey(it.value().title) == wanted)
                    matches.append(it.key());
            // Two tracked placeholders with this title would be ambiguous, so then neither is
            // taken over.
            if (matches.size() == 1) {
                const ChatGPTConversation m = m_active.value(matches.first());
                // An entry already tracked under the real id is kept; otherwise the placeholder's
                // state moves over, with the completed and ready flags off.
                if (!m_active.contains(x.id))
                    m_active.insert(x.id, {x.id, x.title, true, m.isGenerating, m.needsAttention, false, m.pendingInput, false});
                // The confirmation time moves too, so that changing the id does not by itself
                // extend the chat's life. Without one, the entry expires at the end of this merge
                // unless this snapshot confirms it.
                if (m_confirmedAt.contains(m.id))
                    m_confirmedAt.insert(x.id, m_confirmedAt.value(m.id));
                else
                    m_confirmedAt.remove(x.id);
                m_active.remove(m.id);
                m_confirmedAt.remove(m.id);
            }
        }
        seen.insert(x.id);
        if (x.completed) {
            // Reported only when the chat was being tracked, so one that is already complete when
            // first seen is not announced, and one that stays complete is announced once.
            if (m_active.remove(x.id))
                completions.append(x);
            m_confirmedAt.remove(x.id);
            m_readySince.remove(x.id);
        } else if (x.isGenerating || x.needsAttention) {
            ChatGPTConversation kept = x;
            // A look that shows the request but not its text keeps the text known from before.
            // This also matters below, where a waiting chat with a text does not expire.
            if (x.needsAttention && !x.pendingInput)
                kept.pendingInput = m_active.value(x.id).pendingInput;
            m_active.insert(x.id, kept);
            m_confirmedAt.insert(x.id, now);
            m_readySince.remove(x.id);
        } else if (const auto waiting = m_active.constFind(x.id); allowCompletion && x.isCurrent
                   && waiting != m_active.constEnd() && waiting->needsAttention && !waiting->isGenerating) {
            // The open chat no longer shows its request: it was answered
            // (or dismissed) and the conversation is idle again.
            m_active.remove(x.id);
            // The chat leaves without being added to the completions, since an answered request is
            // not a finished response.
            m_confirmedAt.remove(x.id);
            m_readySince.remove(x.id);
        } else if (x.isCurrent && allowCompletion && x.responseReady) {
            const auto old = m_active.constFind(x.id);
            // Only a chat tracked as generating can finish this way; an idle chat that shows a
            // ready response is nothing new.
            if (old == m_active.constEnd() || !old->isGenerating) {
                m_readySince.remove(x.id);
                continue;
            }
            const auto since = m_readySince.constFind(x.id);
            // One ready look is not enough. The first starts the clock, looks before
            // readyConfirmation seconds have passed change nothing, and the first one at or after
            // that time completes the chat.
            if (since != m_readySince.constEnd() && since->msecsTo(now) >= qint64(readyConfirmation * 1000)) {
                ChatGPTConversation done = x;
                done.completed = true;
                completions.append(done);
                m_active.remove(x.id);
                m_confirmedAt.remove(x.id);
                m_readySince.remove(x.id);
            } else if (since == m_readySince.constEnd()) {
                m_readySince.insert(x.id, now);
            }
        } else {
            // Neither busy nor ready: the ready clock starts over, but a tracked chat stays in
            // m_active until it is confirmed again or expires.
            m_readySince.remove(x.id);
        }
    }
    // Confirmation needs the chat in each snapshot, so a chat missing from this one loses its
    // ready clock.
    for (auto it = m_readySince.begin(); it != m_readySince.end();)
        it = seen.contains(it.key()) ? std::next(it) : m_readySince.erase(it);
    const double limit = allowCompletion ? expiry : uncertainExpiry;
    // The keys are copied because entries are removed during the loop.
    const QList<QString> ids = m_active.keys();
    for (const QString& id : ids) {
        const ChatGPTConversation& e = m_active[id];
        // A request whose text is known does not expire with time; it stays until a later snapshot
        // changes its state or reset is called.
        if (e.needsAttention && e.pendingInput)
            continue;
        const auto last = m_confirmedAt.constFind(id);
        // An entry without a confirmation time goes at once. One whose age is exactly the limit
        // stays.
        if (last == m_confirmedAt.constEnd() || last->msecsTo(now) > qint64(limit * 1000)) {
            m_active.remove(id);
            m_confirmedAt.remove(id);
            m_readySince.remove(id);
        }
    }
    return completions;
}

QList<ChatGPTConversation> ChatGPTActivityTracker::tracked() const
{
    QList<ChatGPTConversation> list = m_active.values();
    std::sort(list.begin(), list.end(), [](const ChatGPTConversation& a, const ChatGPTConversation& b) {
        // Waiting chats come first, then the current one. The id settles ties, so the same entries
        // are listed in the same order on each call.
        if (a.needsAttention != b.needsAttention)
            return a.needsAttention;
        if (a.isCurrent != b.isCurrent)
            return a.isCurrent;
        return a.id < b.id;
    });
    return list;
}

void ChatGPTActivityTracker::reset()
{
    // The three maps are emptied together, so an old time cannot apply to a chat that is tracked
    // again later.
    m_active.clear();
    m_confirmedAt.clear();
    m_readySince.clear();
}

// --- History ---

QList<ChatGPTConversation> ChatGPTHistory::restore(const std::optional<QByteArray>& stored)
{
    if (!stored)
        return {};
    const auto decoded = ChatGPTConversation::decode(*stored);
    // Unreadable data is treated like no data: the history starts empty.
    if (!decoded)
        return {};
    QList<ChatGPTConversation> history;
    for (const ChatGPTConversation& c : *decoded) {
        // Navigation labels in a stored list are dropped here as well, and do not count towards
        // the size limit.
        if (ChatText::isNavigationLabel(c.title))
            continue;
        history.append(c.reduced());
        if (history.size() == size)
            break;
    }
    return history;
}

QList<ChatGPTConversation> ChatGPTHistory::remember(const QList<ChatGPTConversation>& snapshot,
                                                    const QList<ChatGPTConversation>& history)
{
    // Priority is the current chat, then the rest of the snapshot, then the old history. With A
    // and the current B in the snapshot and B, C in the history, the result is B, A, C.
    QList<ChatGPTConversation> order;
    for (const ChatGPTConversation& c : snapshot)
        if (c.isCurrent)
            order.append(c);
    for (const ChatGPTConversation& c : snapshot)
        if (!c.isCurrent)
            order.append(c);
    order += history;
    QList<ChatGPTConversation> kept;
    QSet<QString> ids;
    for (const ChatGPTConversation& c : std::as_const(order)) {
        // The first entry with an id wins, so a chat seen now replaces its stored copy and moves
        // up. Skipped entries take no place in the list.
        if (c.title.isEmpty() || ChatText::isNavigationLabel(c.title) || ids.contains(c.id))
            continue;
        ids.insert(c.id);
        kept.append(c.reduced());
        if (kept.size() == size)
            break;
    }
    return kept;
}

} // namespace morvick
