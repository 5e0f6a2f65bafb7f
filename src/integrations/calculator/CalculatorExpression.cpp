/*
 * Evaluates typed arithmetic by recursive descent over user-perceived characters. The text is
 * normalised and split first, then one Parser is handed by reference down the three parse levels,
 * sums to products to factors, and each level leaves the position just past what it consumed. A
 * level stops quietly at a token it does not know, so both entry points must also check that the
 * position reached the end. They check the length before parsing, which also bounds how deep
 * nested parentheses and signs can recurse.
 */
#include "integrations/calculator/CalculatorExpression.h"

#include <QTextBoundaryFinder>

#include <clocale>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace morvick::CalculatorExpression {
namespace {

// Works on cluster boundaries, so a letter followed by a combining accent yields one entry, not
// two. Empty text yields an empty list.
QStringList graphemes(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

} // namespace

QString withoutLastCharacter(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    // For "12+" the last boundary found is 2, leaving "12". A single character gives 0 and empty
    // text gives -1; both end as an empty string.
    return start > 0 ? text.left(start) : QString();
}

namespace {

char32_t firstCodePoint(const QString& character)
{
    const auto ucs4 = character.toUcs4();
    return ucs4.isEmpty() ? 0 : ucs4.front();
}

// Looks at the first code point only and accepts number characters of every script, so "½" or a
// digit carrying a mark joins the run. decimalLiteral then refuses the run, which makes the
// expression invalid.
bool isNumeric(const QString& character)
{
    if (character == u".")
        return true;
    return QChar::isNumber(firstCodePoint(character));
}

// The literal in the C locale whatever the user's locale is, so "1.5" is one
// and a half everywhere; too large a literal becomes infinity.
std::optional<double> decimalLiteral(const QString& run)
{
    // Created once, on first use, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const QByteArray bytes = run.toUtf8();
    // strtod would read "inf", hex and exponents; a run holds only digits and
    // points, so anything else in it is a numeral of another script.
    for (char c : bytes)
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // The whole run must be consumed: "1.2.3" stops at the second point and "." converts nothing,
    // so both are refused, while ".5" and "5." pass. An empty run needs its own check because its
    // start is also its end.
    if (end != bytes.constData() + bytes.size() || bytes.isEmpty())
        return std::nullopt;
    return value;
}

bool at(const Parser& parser, QStringView token)
{
    return parser.position < parser.characters.size() && parser.characters.at(parser.position) == token;
}

// Takes at most one percent sign, so "5%%" leaves a token over and fails in the caller. The
// percentage is a plain hundredth, not a share of the left operand: "200+10%" gives 200.1.
std::expected<double, Failure> withPercent(Parser& parser, double value)
{
    if (at(parser, u"%")) {
        ++parser.position;
        return value / 100.0;
    }
    return value;
}

} // namespace

qsizetype characterCount(const QString& text)
{
    return graphemes(text).size();
}

QStringList tokens(const QString& text)
{
    QString normalised = text;
    // There is no digit grouping on input: "1,234" becomes "1.234", a little over one.
    normalised.replace(u',', u'.');
    normalised.replace(QChar(0x2212), u'-');
    normalised.replace(QChar(0x00D7), u'*');
    normalised.replace(QChar(0x00F7), u'/');
    // White space goes, and only white space: a mark riding on a space stays
    // behind and makes the expression invalid rather than vanish with it.
    QStringList result;
    for (const QString& character : graphemes(normalised)) {
        if (!QChar::isSpace(firstCodePoint(character))) {
            result.append(character);
            continue;
        }
        // A cluster can hold several code points. Carriage return plus line feed is one cluster of
        // white space and leaves nothing to append.
        QString rest;
        for (const char32_t point : character.toUcs4())
            if (!QChar::isSpace(point))
                rest += QString::fromUcs4(&point, 1);
        if (!rest.isEmpty())
            result.append(rest);
    }
    return result;
}

// Folds from left to right, so "8-3-2" is 5-2 = 3. Each operand is a complete product, which gives
// "2+3*4" its 14.
std::expected<double, Failure> parseExpression(Parser& parser)
{
    auto value = parseTerm(parser);
    if (!value)
        return value;
    double running = *value;
    while (at(parser, u"+") || at(parser, u"-")) {
        const bool adding = at(parser, u"+");
        ++parser.position;
        const auto term = parseTerm(parser);
        if (!term)
            return term;
        running = adding ? running + *term : running - *term;
    }
    return running;
}

// Also folds from left to right: "8/4/2" is 2/2 = 1. In lenient mode "5/0+1" goes on with 0 and
// ends at 1.
std::expected<double, Failure> parseTerm(Parser& parser)
{
    auto value = parseFactor(parser);
    if (!value)
        return value;
    double running = *value;
    while (at(parser, u"*") || at(parser, u"/")) {
        const bool multiplying = at(parser, u"*");
        ++parser.position;
        const auto factor = parseFactor(parser);
        if (!factor)
            return factor;
        if (multiplying) {
            running *= *factor;
        } else if (*factor == 0.0) { // either zero; a NaN divides
            if (!parser.lenient)
                return std::unexpected(Failure::divisionByZero);
            running = 0.0;
        } else {
            running /= *factor;
        }
    }
    return running;
}

// Signs recurse into another factor, so "--5" is 5 and "2*-3" is -6. A percent sign is taken by
// the number or the closing parenthesis before the sign in front applies.
std::expected<double, Failure> parseFactor(Parser& parser)
{
    if (parser.position >= parser.characters.size())
        return std::unexpected(Failure::invalid);
    if (at(parser, u"-")) {
        ++parser.position;
        const auto factor = parseFactor(parser);
        if (!factor)
            return factor;
        return -*factor;
    }
    if (at(parser, u"+")) {
        ++parser.position;
        return parseFactor(parser);
    }
    if (at(parser, u"(")) {
        ++parser.position;
        const auto inner = parseExpression(parser);
        if (!inner)
            return inner;
        if (!at(parser, u")"))
            return std::unexpected(Failure::invalid);
        ++parser.position;
        return withPercent(parser, *inner);
    }
    QString run;
    while (parser.position < parser.characters.size() && isNumeric(parser.characters.at(parser.position)))
        run += parser.characters.at(parser.position++);
    if (run.isEmpty())
        return std::unexpected(Failure::invalid);
    const auto literal = decimalLiteral(run);
    if (!literal)
        return std::unexpected(Failure::invalid);
    return withPercent(parser, *literal);
}

std::expected<double, Failure> evaluate(const QString& text)
{
    if (characterCount(text) > maximumLength)
        return std::unexpected(Failure::tooLong);
    Parser parser{tokens(text), 0, false};
    const auto value = parseExpression(parser);
    if (!value)
        return value;
    // Catches leftovers such as the ")" in "2)", where parsing itself succeeded with 2, and
    // results that overflowed to infinity.
    if (parser.position != parser.characters.size() || !std::isfinite(*value))
        return std::unexpected(Failure::invalid);
    return value;
}

bool evaluateLenient(const QString& text)
{
    if (characterCount(text) > maximumLength)
        return false;
    Parser parser{tokens(text), 0, true};
    return parseExpression(parser).has_value() && parser.position == parser.characters.size();
}

} // namespace morvick::CalculatorExpression
