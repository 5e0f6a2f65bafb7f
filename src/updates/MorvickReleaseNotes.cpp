/*
 * Reads release notes, as HTML or plain text, into a summary and one section per kind of change.
 * The constructor caps the input and lets looksLikeHTML() choose between htmlBlocks() and
 * plainLines(); both give the same flat list of blocks, which a single pass sorts under the
 * section currently open. The free functions at the end turn either form into plain text and
 * decode character references, and htmlBlocks() relies on them for the text inside each element.
 * The functions that scan whole notes cap the input themselves, as they can be called on their
 * own; capping twice changes nothing.
 */
#include "updates/MorvickReleaseNotes.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <array>
#include <utility>

namespace morvick {

namespace {

// Cuts network input to a bounded length without splitting a surrogate pair.
QString cappedReleaseText(const QString& text)
{
    if (text.size() <= MorvickReleaseNotes::maxInputLength)
        return text;
    qsizetype end = MorvickReleaseNotes::maxInputLength;
    // If the last unit kept is a high surrogate, its other half lies beyond the cut, so it is
    // dropped too and 65535 units remain instead of 65536.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// The back reference makes a script end at its own closing tag and not at a style's. The content
// goes along with the tags, since removing tags alone would leave the code behind as text.
const QRegularExpression& scriptAndStyleElements()
{
    static const QRegularExpression expression(QStringLiteral("(?is)<(script|style)[^>]*>.*?</\\1>"));
    return expression;
}

// Each character counts by itself, so a CR LF pair ends two lines, the second of them empty.
bool isReleaseNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isReleaseBlank(QChar c) { return !isReleaseNewline(c) && c.isSpace(); }

// Strips from both ends; text made up wholly of stripped characters gives an empty string.
template <class Predicate> QString trimmedWhere(const QString& text, Predicate strip)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text.at(begin)))
        ++begin;
    while (end > begin && strip(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Lower case without accents, so "Correções" meets "correcoes".
QString foldedForMatching(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString plain;
    plain.reserve(decomposed.size());
    for (QChar c : decomposed) {
        // Decomposition has split "ç" into "c" and a combining cedilla; dropping the nonspacing
        // marks leaves the bare letter.
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

// Counts grapheme clusters, so a letter with a combining accent is one. The finder returns -1 at
// the end, which also makes empty text count as 0.
int perceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<char32_t> parseReferenceNumber(QStringView digits, int base)
{
    // An optional sign, then digits only; a negative value only as zero.
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        // digitValue() also accepts the digits of other scripts, hence the ASCII check first.
        const int digit = c.unicode() < 128 ? QChar(c).digitValue() : -1;
        int v = digit;
        if (base == 16 && v < 0) {
            const char16_t u = c.unicode();
            if (u >= 'a' && u <= 'f')
                v = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                v = u - 'A' + 10;
        }
        if (v < 0 || v >= base)
            return std::nullopt;
        value = value * quint64(base) + quint64(v);
        // Checked after each digit, so the value never exceeds 32 bits before the next
        // multiplication and the 64-bit arithmetic cannot overflow.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return char32_t(value);
}

// Names come without "&" and ";" and are matched by exact case; an unknown one gives nothing, so
// the caller leaves the text as it was.
std::optional<QString> namedReference(QStringView name)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("hellip"), QString(QChar(0x2026))},
        {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("ndash"), QString(QChar(0x2013))},
        {QStringLiteral("lsquo"), QString(QChar(0x2018))},
        {QStringLiteral("rsquo"), QString(QChar(0x2019))},
        {QStringLiteral("ldquo"), QString(QChar(0x201C))},
        {QStringLiteral("rdquo"), QString(QChar(0x201D))},
    };
    const auto found = table.constFind(name.toString());
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

// For example "#233" and "#xE9" both give "é". A number that fails to parse, is a surrogate or
// lies above 0x10FFFF falls through to the name table, where no name starts with "#", and so gives
// nothing.
std::optional<QString> referenceReplacement(QStringView name)
{
    std::optional<char32_t> number;
    if (name.size() > 2 && name.front() == u'#' && (name.at(1) == u'x' || name.at(1) == u'X'))
        number = parseReferenceNumber(name.mid(2), 16);
    else if (name.size() > 1 && name.front() == u'#')
        number = parseReferenceNumber(name.mid(1), 10);
    if (number && *number <= 0x10FFFF && !(*number >= 0xD800 && *number <= 0xDFFF)) {
        // A reference to NUL would put a string terminator into the text.
        if (*number == 0)
            return QString(QChar(QChar::ReplacementCharacter));
        // A code point above 0xFFFF becomes two UTF-16 units here, which a single QChar could not
        // hold.
        return QString::fromUcs4(&*number, 1);
    }
    return namedReference(name);
}

} // namespace

QString MorvickReleaseSection::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::New:
        return QStringLiteral("new");
    case Kind::Improvements:
        return QStringLiteral("improvements");
    case Kind::Fixes:
        return QStringLiteral("fixes");
    case Kind::Other:
        break;
    }
    return QStringLiteral("other");
}

// Compares with rawValue(), so the two directions agree, and case matters. A new kind has to be
// added to this list as well.
std::optional<MorvickReleaseSection::Kind> MorvickReleaseSection::kindFromRawValue(const QString& raw)
{
    for (Kind kind : {Kind::New, Kind::Improvements, Kind::Fixes, Kind::Other}) {
        if (raw == rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

std::optional<MorvickReleaseSection::Kind> MorvickReleaseSection::kindFromHeading(const QString& heading)
{
    // The words must be written as foldedForMatching() leaves them, in lower case and without
    // accents, because the comparison below is exact.
    static const std::array<std::pair<Kind, QStringList>, 4> keywords = {{
        {Kind::New,
         {"new", "new features", "features", "what's new", "whats new", "novidades", "novo", "novos recursos", "nuevo",
          "novedades", "nouveautes", "nouveau", "nouvelles fonctionnalites"}},
        {Kind::Improvements, {"improvements", "improved", "melhorias", "mejoras", "ameliorations"}},
        {Kind::Fixes, {"fixes", "fixed", "bug fixes", "correcoes", "correcciones", "corrections", "correctifs"}},
        {Kind::Other,
         {"other", "other changes", "changes", "outros", "outras mudancas", "otros cambios", "autres",
          "autres changements"}},
    }};
    // " Bug Fixes: " becomes "bug fixes" and matches. The whole heading has to match: "New in 2.0"
    // names no kind.
    const QString folded =
        foldedForMatching(trimmedWhere(heading, [](QChar c) { return c == u':' || c.isSpace() || isReleaseNewline(c); }));
    for (const auto& [kind, words] : keywords) {
        if (words.contains(folded))
            return kind;
    }
    return std::nullopt;
}

MorvickReleaseNotes::MorvickReleaseNotes(const QString& text)
{
    const QString input = cappedReleaseText(text);
    const QList<Block> blocks = looksLikeHTML(input) ? htmlBlocks(input) : plainLines(input);

    // Stays empty until the first heading, which is how prose before it is told apart from prose
    // within a section.
    std::optional<MorvickReleaseSection::Kind> current;
    QList<MorvickReleaseSection::Kind> order;
    // Keyed by kind, so two headings of the same kind feed one section, placed where the kind
    // first appeared.
    QHash<int, QStringList> items;
    const auto addItem = [&](MorvickReleaseSection::Kind kind, const QString& item) {
        if (!order.contains(kind))
            order.append(kind);
        items[int(kind)].append(item);
    };
    const auto startSection = [&](MorvickReleaseSection::Kind kind) {
        current = kind;
        if (!order.contains(kind))
            order.append(kind);
    };

    for (const Block& block : blocks) {
        if (block.text.isEmpty())
            continue;
        if (block.heading) {
            // A heading that names no known kind still opens a section, so what follows it goes
            // under Other and not into the section before.
            startSection(MorvickReleaseSection::kindFromHeading(block.text).value_or(MorvickReleaseSection::Kind::Other));
        } else if (block.item) {
            // Items before any heading count as New but do not open that section, so prose after
            // them still goes to the summary.
            addItem(current.value_or(MorvickReleaseSection::Kind::New), block.text);
        } else if (const auto kind = perceivedLength(block.text) < 40 ? MorvickReleaseSection::kindFromHeading(block.text)
                                                                        : std::nullopt) {
            // A plain line of fewer than 40 perceived characters that matches a heading word, such
            // as "Bug fixes:", opens a section without any "#".
            startSection(*kind);
        } else if (!current) {
            if (!summary.isEmpty())
                summary.append(QLatin1Char('\n'));
            summary.append(block.text);
        } else {
            addItem(*current, block.text);
        }
    }

    for (MorvickReleaseSection::Kind kind : std::as_const(order)) {
        // Keeps the first items: of 75, the last 15 go. A heading that gathered no items leaves no
        // section.
        const QStringList kept = items.value(int(kind)).mid(0, MorvickReleaseSection::maxItems);
        if (!kept.isEmpty())
            sections.append(MorvickReleaseSection{kind, kept});
    }
}

QList<MorvickReleaseNotes::Block> MorvickReleaseNotes::htmlBlocks(const QString& html)
{
    // The word boundary keeps "<pre>" from being read as "<p>". Text outside headings, paragraphs
    // and list items is not read. In "<li><p>Faster</p></li>" the outer element matches first and
    // the search resumes after it, giving one item.
    static const QRegularExpression elements(QStringLiteral("(?is)<(h[1-6]|p|li)\\b[^>]*>(.*?)</\\1\\s*>"));
    QList<Block> blocks;
    if (!elements.isValid())
        return blocks;
    QString text = cappedReleaseText(html);
    // Done before the search, so that markup inside a script is not taken for a block.
    text.remove(scriptAndStyleElements());
    auto matches = elements.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart(1) < 0 || match.capturedStart(2) < 0)
            continue;
        const QString tag = match.captured(1).toLower();
        QString content = plainTextFromHTML(match.captured(2));
        // Makes each block a single line, since the summary uses line feeds to separate its
        // blocks.
        content.replace(QLatin1Char('\n'), QLatin1Char(' '));
        blocks.append(Block{content, tag.startsWith(QLatin1Char('h')), tag == QLatin1String("li")});
    }
    return blocks;
}

// Gives one block per line, with empty text for blank lines, which the constructor skips.
QList<MorvickReleaseNotes::Block> MorvickReleaseNotes::plainLines(const QString& text)
{
    QList<Block> blocks;
    QString line;
    const auto finishLine = [&blocks](const QString& raw) {
        const QString trimmed = trimmedWhere(raw, isReleaseBlank);
        if (trimmed.startsWith(QLatin1Char('#'))) {
            // Strips both ends, so "## Fixes ##" becomes the heading "Fixes".
            blocks.append(Block{trimmedWhere(trimmed, [](QChar c) { return c == u'#' || c == u' '; }), true, false});
        } else if (!trimmed.isEmpty()
                   && (trimmed.front() == u'-' || trimmed.front() == u'*' || trimmed.front() == QChar(0x2022))) {
            blocks.append(Block{trimmedWhere(trimmed.mid(1), [](QChar c) { return c.isSpace(); }), false, true});
        } else {
            blocks.append(Block{trimmed, false, false});
        }
    };
    const QString input = cappedReleaseText(text);
    for (QChar c : input) {
        if (isReleaseNewline(c)) {
            finishLine(line);
            line.clear();
        } else {
            line.append(c);
        }
    }
    // The last line has no newline after it to finish it.
    finishLine(line);
    return blocks;
}

// The name must be followed by white space, "/" or ">", so "List<int>" does not pass for an "<i>"
// tag. The search for "<" spares most plain text the expression.
bool looksLikeHTML(const QString& text)
{
    static const QRegularExpression knownTag(QStringLiteral(
        "(?i)</?(h[1-6]|p|li|ul|ol|br|div|span|b|i|u|em|strong|a|code|pre|blockquote|hr|img|table|tr|td|th|"
        "section|article|header|footer|body|html|head|title|script|style|dl|dt|dd|small|sup|sub)(\\s[^<>]*)?/?>"));
    return text.contains(QLatin1Char('<')) && knownTag.match(text).hasMatch();
}

QString plainTextFromHTML(const QString& html)
{
    static const QRegularExpression breaks(QStringLiteral("(?i)<br\\s*/?>|</(?:p|div|li|h[1-6])>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    QString text = cappedReleaseText(html);
    text.remove(scriptAndStyleElements());
    // Has to run before the tags are removed, as the tags are what marks the breaks:
    // "<p>A</p><p>B</p>" becomes "A", a line feed and "B".
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    // Decoding comes last, so "&lt;b&gt;" ends up as the visible text "<b>" and is not removed as
    // a tag.
    return decodeHTMLEntities(text).trimmed();
}

QString releaseNotesPlainText(const QString& text)
{
    const QString input = cappedReleaseText(text);
    // Plain notes lose just their outer white space; the "#" and "-" marks stay.
    return looksLikeHTML(input) ? plainTextFromHTML(input) : input.trimmed();
}

QString decodeHTMLEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), at);
        if (amp < 0) {
            out.append(QStringView(text).mid(at));
            break;
        }
        out.append(QStringView(text).mid(at, amp - at));
        // The semicolon must be among the ten characters after "&", which leaves room for the
        // longest code point, "#x10FFFF;", and keeps the search short at each stray "&".
        const qsizetype semicolon = QStringView(text).mid(amp + 1, 10).indexOf(QLatin1Char(';'));
        if (semicolon >= 0) {
            if (const auto replacement = referenceReplacement(QStringView(text).mid(amp + 1, semicolon))) {
                out.append(*replacement);
                // Continues after the reference, so its replacement is not read again: "&amp;lt;"
                // gives "&lt;" and not "<".
                at = amp + 1 + semicolon + 1;
                continue;
            }
        }
        // Not a reference, so just the "&" is copied and the scan goes on right behind it: "AT&T"
        // stays as it is, and in "&&lt;" the second "&" is still decoded.
        out.append(QLatin1Char('&'));
        at = amp + 1;
    }
    return out;
}

} // namespace morvick
