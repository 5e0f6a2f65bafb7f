#pragma once

#include <QString>
#include <QStringList>

#include <expected>

namespace morvick {

// The calculator's arithmetic: the four operations, parentheses, unary signs
// and a percent suffix over doubles. Pure; any thread may call it.
namespace CalculatorExpression {

enum class Failure {
    invalid,        // not a complete, well-formed expression, or not finite
    divisionByZero, // a divisor of exactly zero in strict evaluation
    tooLong,        // more than maximumLength user-perceived characters
};

inline constexpr qsizetype maximumLength = 256;

struct Parser {
    QStringList characters;
    qsizetype position = 0;
    // A zero divisor turns the running product into 0 instead of failing.
    bool lenient = false;
};

// Strict: the value, or the first failure met from left to right.
std::expected<double, Failure> evaluate(const QString& text);
// Whether the text is a complete expression; a zero divisor counts as 0 and
// an infinite value is accepted. Never fails.
bool evaluateLenient(const QString& text);

// The normalised text split into user-perceived characters: "," is a decimal
// point, the typographic minus, times and division signs become "-", "*" and
// "/", and white space is dropped wherever it stands.
QStringList tokens(const QString& text);

// User-perceived characters (extended grapheme clusters) of a text.
qsizetype characterCount(const QString& text);
// `text` less its last user-perceived character (an emoji, a letter with its
// marks), never half of one.
QString withoutLastCharacter(const QString& text);

std::expected<double, Failure> parseExpression(Parser& parser);
std::expected<double, Failure> parseTerm(Parser& parser);
std::expected<double, Failure> parseFactor(Parser& parser);

} // namespace CalculatorExpression

} // namespace morvick
