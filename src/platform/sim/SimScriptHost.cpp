/*
 * Checks and runs script text without a real interpreter. The source is cut into lines of tokens,
 * block openers are matched with their ends, and the first application named becomes the target.
 * compile() keeps that target as the payload of the compiled script; execute() hands it with the
 * source to the world, which decides the answer. Both take an armed fault for their operation
 * first, so either can be made to fail on demand.
 */
#include "platform/sim/SimScriptHost.h"

#include "platform/sim/SimFaults.h"

namespace morvick {

namespace {

// Only words are lower-cased, so keywords match in any case while strings, such as application
// names, keep theirs.
struct Token {
    enum Kind { word, string, symbol } kind;
    QString text; // words lower-cased; strings unescaped
};
using Line = QList<Token>;

std::unexpected<Error> syntaxError(int number, const QString& message)
{
    return fail(ScriptHost::scriptError(number, message));
}

std::unexpected<Error> expected(const QString& what, const QString& found)
{
    return syntaxError(ScriptHost::expectedButFound,
                       QStringLiteral("Expected %1 but found %2.").arg(what, found));
}

// Splits the source into logical lines of tokens; strings, comments and raw
// codes are read whole so that words inside them never count.
Result<QList<Line>> tokenize(const QString& source)
{
    // There is a current line to append to from the start. newLine() adds another only when that
    // one holds tokens, so blank lines and CR LF pairs leave no empty lines between others.
    QList<Line> lines{Line()};
    const qsizetype n = source.size();
    qsizetype i = 0;
    auto newLine = [&] {
        if (!lines.last().isEmpty())
            lines.append(Line());
    };
    while (i < n) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            newLine();
            ++i;
        } else if (c == QChar(0x00AC)) { // continuation: the line goes on
            // The loop also eats the line break, so "tell app ¬" followed by "to quit" on the next
            // line is read as one line and opens no block.
            ++i;
            while (i < n && source[i].isSpace())
                ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                QChar d = source[i++];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // The escaped character is taken together with its backslash, so an escaped quote
                // does not close the string. Characters other than n, r and t stand for
                // themselves.
                if (d == QLatin1Char('\\') && i < n) {
                    const QChar e = source[i++];
                    d = e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                        : e == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                        : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                                : e;
                }
                text.append(d);
            }
            if (!closed)
                return expected(QStringLiteral("“\"”"), QStringLiteral("end of script"));
            lines.last().append({Token::string, text});
        } else if (c == QLatin1Char('-') && i + 1 < n && source[i + 1] == QLatin1Char('-')) {
            // The line break itself is left for the main loop, which must still end the line
            // there.
            while (i < n && source[i] != QLatin1Char('\n') && source[i] != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('#')) {
            while (i < n && source[i] != QLatin1Char('\n') && source[i] != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('(') && i + 1 < n && source[i + 1] == QLatin1Char('*')) {
            // Comments nest: "(* a (* b *) c *)" goes to depth 2 and ends only when back at 0.
            // Line breaks inside are swallowed, so code before and after the comment shares one
            // line.
            int depth = 0;
            while (i < n) {
                if (source.mid(i, 2) == QLatin1String("(*")) {
                    ++depth;
                    i += 2;
                } else if (source.mid(i, 2) == QLatin1String("*)")) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            if (depth != 0)
                return expected(QStringLiteral("“*)”"), QStringLiteral("end of script"));
        } else if (c == QChar(0x00AB)) { // «raw code»
            const qsizetype end = source.indexOf(QChar(0x00BB), i);
            if (end < 0)
                return expected(QStringLiteral("“»”"), QStringLiteral("end of script"));
            // Kept whole as a symbol, so a word such as "end" inside it is not taken for a
            // keyword.
            lines.last().append({Token::symbol, source.mid(i, end - i + 1)});
            i = end + 1;
        } else if (c == QLatin1Char('|')) {
            const qsizetype end = source.indexOf(QLatin1Char('|'), i + 1);
            if (end < 0)
                return expected(QStringLiteral("“|”"), QStringLiteral("end of script"));
            // A name between bars is a symbol too, so |end| cannot close a block.
            lines.last().append({Token::symbol, source.mid(i, end - i + 1)});
            i = end + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n && (source[i].isLetterOrNumber() || source[i] == QLatin1Char('_')))
                ++i;
            lines.last().append({Token::word, source.mid(start, i - start).toLower()});
        } else {
            // Digits that do not continue a word land here one at a time, so 10 gives two symbols.
            lines.last().append({Token::symbol, QString(c)});
            ++i;
        }
    }
    // The line left open at the end may have no tokens; an empty source thus gives an empty list.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// An index past the end answers false, so callers can look ahead without checking the size. A
// string or symbol with the same text does not match.
bool isWord(const Line& line, qsizetype index, const char* word)
{
    return index < line.size() && line[index].kind == Token::word && line[index].text == QLatin1String(word);
}

// The block a line opens, or an empty text.
QString opens(const Line& line, const QStringList& stack)
{
    if (isWord(line, 0, "tell")) {
        for (qsizetype i = 1; i < line.size(); ++i)
            if (isWord(line, i, "to"))
                return {}; // tell … to …: one line, no block
        return QStringLiteral("tell");
    }
    // Only a final "then" opens a block: "if x then" waits for an end, "if x then beep" is
    // complete. A line beginning with "else if" opens nothing, as its first word is "else".
    if (isWord(line, 0, "if"))
        return isWord(line, line.size() - 1, "then") ? QStringLiteral("if") : QString();
    for (const char* keyword : {"repeat", "try", "considering", "ignoring", "script"})
        if (isWord(line, 0, keyword))
            return QString::fromLatin1(keyword);
    if (isWord(line, 0, "using") && isWord(line, 1, "terms"))
        return QStringLiteral("using");
    if (isWord(line, 0, "with") && (isWord(line, 1, "timeout") || isWord(line, 1, "transaction")))
        return line[1].text;
    // Must come before the handler test below, which would take "on error" for a new handler and
    // demand one more end.
    if (isWord(line, 0, "on") && isWord(line, 1, "error") && !stack.isEmpty() && stack.last() == QLatin1String("try"))
        return {}; // the handler clause of a try block
    if ((isWord(line, 0, "on") || isWord(line, 0, "to")) && line.size() > 1 && line[1].kind == Token::word)
        return QStringLiteral("handler");
    return {};
}

// Open blocks are kept on a stack, innermost last. An "end" pops one and must be bare or name that
// block; a handler may be closed by any word that is not a block word, since its own name is not
// kept. With tell and if open, "end tell" pops "if", does not match it, and the error asks for
// “end” or “end if”.
Result<void> checkBlocks(const QList<Line>& lines)
{
    static const QStringList blockWords{QStringLiteral("tell"),        QStringLiteral("if"),
                                        QStringLiteral("repeat"),      QStringLiteral("try"),
                                        QStringLiteral("considering"), QStringLiteral("ignoring"),
                                        QStringLiteral("script"),      QStringLiteral("using"),
                                        QStringLiteral("timeout"),     QStringLiteral("transaction")};
    QStringList stack;
    for (const Line& line : lines) {
        if (isWord(line, 0, "end")) {
            const QString named = line.size() > 1 && line[1].kind == Token::word ? line[1].text : QString();
            const QString found = named.isEmpty() ? QStringLiteral("“end”") : QStringLiteral("“end %1”").arg(named);
            // Has to be tested before takeLast(), which needs a non-empty list.
            if (stack.isEmpty())
                return expected(QStringLiteral("end of line, etc."), found);
            const QString open = stack.takeLast();
            const bool matches = named.isEmpty() || named == open
                                 || (open == QLatin1String("handler") && !blockWords.contains(named));
            if (!matches) {
                const QString endOf = open == QLatin1String("handler") ? QStringLiteral("“end”")
                                                                       : QStringLiteral("“end” or “end %1”").arg(open);
                return expected(endOf, found);
            }
            continue;
        }
        const QString block = opens(line, stack);
        if (!block.isEmpty())
            stack.append(block);
    }
    if (!stack.isEmpty())
        return expected(QStringLiteral("“end”"), QStringLiteral("end of script"));
    return {};
}

// The first match in source order wins and fills either the identifier or the name, not both. An
// "application" followed by something else, such as a variable, is passed over and the search goes
// on. Without a match the target stays empty, which the world treats as a script that addresses no
// application.
ScriptTarget findTarget(const QList<Line>& lines)
{
    for (const Line& line : lines) {
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            if (!isWord(line, i, "application") && !isWord(line, i, "app"))
                continue;
            if (isWord(line, i + 1, "id") && i + 2 < line.size() && line[i + 2].kind == Token::string)
                return ScriptTarget{line[i + 2].text, {}};
            if (line[i + 1].kind == Token::string)
                return ScriptTarget{{}, line[i + 1].text};
        }
    }
    return {};
}

// Turns an armed fault into the error a script would have met.
std::optional<Error> faultError(SimFaults& faults, const QString& operation)
{
    auto fault = faults.take(operation);
    if (!fault)
        return std::nullopt;
    switch (fault->kind) {
    // The fault has been taken but gives no error, so the operation goes on.
    case SimFault::Kind::Late: return std::nullopt;
    case SimFault::Kind::Timeout:
        return ScriptHost::scriptError(ScriptHost::eventTimedOut, QStringLiteral("AppleEvent timed out."));
    case SimFault::Kind::Refuse:
        // An error supplied with the fault wins; the stock refusal is used only when its domain is
        // empty.
        if (!fault->error.domain.isEmpty())
            return fault->error;
        return ScriptHost::scriptError(ScriptHost::eventNotPermitted,
                                       QStringLiteral("Not authorized to send Apple events to this application."));
    case SimFault::Kind::Fail:
        if (!fault->error.domain.isEmpty())
            return fault->error;
        // Without a domain, the fault's code and message are still used, wrapped as a script
        // error.
        return ScriptHost::scriptError(fault->error.code, fault->error.message);
    }
    return std::nullopt;
}

} // namespace

SimScriptHost::SimScriptHost(SimScriptWorld& world) : m_world(world) {}

SimScriptHost::~SimScriptHost() = default;

Result<ScriptTarget> SimScriptHost::analyse(const QString& source)
{
    auto lines = tokenize(source);
    if (!lines)
        return fail(lines.error());
    if (auto blocks = checkBlocks(*lines); !blocks)
        return fail(blocks.error());
    return findTarget(*lines);
}

Result<CompiledScript> SimScriptHost::compile(const QString& source)
{
    // Coming first, a fault keeps the compile out of the world's records, while a script with a
    // syntax error is still noted.
    if (auto error = faultError(m_world.faults(), QStringLiteral("script.compile")))
        return fail(*error);
    m_world.noteCompile(source);
    auto target = analyse(source);
    if (!target)
        return fail(target.error());
    // The payload loses its type here and execute() casts it back to ScriptTarget, so the two must
    // change together.
    return CompiledScript(source, std::make_shared<const ScriptTarget>(std::move(*target)));
}

Result<ScriptDescriptor> SimScriptHost::execute(const CompiledScript& script)
{
    // Stops an invalid script before a fault is taken or the payload is dereferenced.
    if (!script.isValid())
        return fail(scriptError(syntaxError, QStringLiteral("The script was not compiled.")));
    if (auto error = faultError(m_world.faults(), QStringLiteral("script.execute")))
        return fail(*error);
    const auto& target = *static_cast<const ScriptTarget*>(script.payload().get());
    return m_world.run(script.source(), target);
}

} // namespace morvick
