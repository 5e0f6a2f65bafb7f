#include "integrations/calculator/CalculatorExpression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvick {
namespace {

using CalculatorExpression::Failure;

struct Case {
    QString text;
    std::expected<double, Failure> strict;
    bool lenient;
};

std::unexpected<Failure> fails(Failure failure) { return std::unexpected(failure); }

TEST(CalculatorExpression, EvaluatesStrictlyAndLeniently)
{
    const QString oneThen400Zeros = QString::fromUtf16(u"1") + QString(400, u'0');
    const Case cases[] = {
        {"2+3*4", 14, true},
        {"2-3-4", -5, true},
        {"8/2/2", 2, true},
        {"(2+3)*4", 20, true},
        {"2*-3", -6, true},
        {"--2", 2, true},
        {"+5", 5, true},
        {"-50%", -0.5, true},
        {"200*10%", 20, true},
        {"100+10%", 100.1, true}, // the percent divides its operand only
        {"(50)%", 0.5, true},
        {"50%%", fails(Failure::invalid), false},
        {"1,5*2", 3, true},
        {"1,000.5", fails(Failure::invalid), false},
        {QString::fromUtf16(u"3 × 4 − 2 ÷ 4"), 11.5, true},
        {"1 000 + 1", 1001, true},
        {QString::fromUtf16(u"1\u00A0000\t+\n1"), 1001, true}, // every kind of white space is dropped
        {QString::fromUtf16(u"1 \u0301+1"), fails(Failure::invalid), false}, // the mark on a space is not white space
        {"", fails(Failure::invalid), false},
        {"   ", fails(Failure::invalid), false},
        {"()", fails(Failure::invalid), false},
        {"(2", fails(Failure::invalid), false},
        {"2)", fails(Failure::invalid), false},
        {"2(3)", fails(Failure::invalid), false},
        {"2^3", fails(Failure::invalid), false},
        {"2=", fails(Failure::invalid), false},
        {"5.", 5, true},
        {".5", 0.5, true},
        {".", fails(Failure::invalid), false},
        {"1.2.3", fails(Failure::invalid), false},
        {"1/0", fails(Failure::divisionByZero), true},
        {"0/0", fails(Failure::divisionByZero), true},
        {"1/(1-1)", fails(Failure::divisionByZero), true},
        {"1/-0", fails(Failure::divisionByZero), true},
        {"5/0*3+1", fails(Failure::divisionByZero), true},
        {"(1/0", fails(Failure::divisionByZero), false}, // met before the missing parenthesis
        {oneThen400Zeros, fails(Failure::tooLong), false}, // the limit comes first
        // Numerals of other scripts, fractions and superscripts are numbers the
        // decimal literal does not read.
        {QString::fromUtf16(u"\u0663+1"), fails(Failure::invalid), false},
        {QString::fromUtf16(u"\u00BD"), fails(Failure::invalid), false},
        {QString::fromUtf16(u"2\u00B2"), fails(Failure::invalid), false},
        {QString::fromUtf16(u"1\u0301+1"), fails(Failure::invalid), false}, // a digit with a combining accent
        {"1e5", fails(Failure::invalid), false},
        {"inf", fails(Failure::invalid), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto value = CalculatorExpression::evaluate(c.text);
        ASSERT_EQ(value.has_value(), c.strict.has_value());
        if (value)
            EXPECT_DOUBLE_EQ(*value, *c.strict);
        else
            EXPECT_EQ(value.error(), c.strict.error());
        EXPECT_EQ(CalculatorExpression::evaluateLenient(c.text), c.lenient);
    }
}

TEST(CalculatorExpression, LimitIsCountedInUserPerceivedCharacters)
{
    // "1+" repeated, closed by "1": exactly 256 characters evaluate.
    QString atLimit = QString(QString::fromUtf16(u"1+")).repeated(127) + QString::fromUtf16(u"1") + QString::fromUtf16(u" ");
    ASSERT_EQ(atLimit.size(), 256);
    EXPECT_EQ(CalculatorExpression::evaluate(atLimit), 128);
    EXPECT_TRUE(CalculatorExpression::evaluateLenient(atLimit));

    // 257 characters fail even when most are spaces.
    const QString overLimit = QString::fromUtf16(u"1") + QString(256, u' ');
    EXPECT_EQ(CalculatorExpression::evaluate(overLimit), fails(Failure::tooLong));
    EXPECT_FALSE(CalculatorExpression::evaluateLenient(overLimit));

    // A flag is one character of four UTF-16 units: 200 of them are within
    // the limit (and invalid), 257 are too long.
    const QString flag = QString::fromUtf16(u"\U0001F1F5\U0001F1F9");
    EXPECT_EQ(CalculatorExpression::characterCount(flag.repeated(200)), 200);
    EXPECT_EQ(CalculatorExpression::evaluate(flag.repeated(200)), fails(Failure::invalid));
    EXPECT_EQ(CalculatorExpression::evaluate(flag.repeated(257)), fails(Failure::tooLong));
}

TEST(CalculatorExpression, LiteralsBeyondTheDoubleRange)
{
    // No text within the limit reaches them, but the parser reads any run:
    // too large a literal is infinite, too small a one is zero.
    CalculatorExpression::Parser large{CalculatorExpression::tokens(QString::fromUtf16(u"1") + QString(400, u'0'))};
    EXPECT_EQ(CalculatorExpression::parseFactor(large), std::numeric_limits<double>::infinity());
    EXPECT_EQ(large.position, 401);
    CalculatorExpression::Parser small{
        CalculatorExpression::tokens(QString::fromUtf16(u"0.") + QString(400, u'0') + QString::fromUtf16(u"1%"))};
    EXPECT_EQ(CalculatorExpression::parseFactor(small), 0.0);
    EXPECT_EQ(small.position, small.characters.size());
    // The largest product within the limit stays finite.
    const QString factor = QString::fromUtf16(u"9").repeated(127);
    EXPECT_TRUE(std::isfinite(*CalculatorExpression::evaluate(factor + u'*' + factor)));
}

TEST(CalculatorExpression, DeepestNestingWithinTheLimitEvaluates)
{
    // 127 opening parentheses, a digit and 127 closing ones: 255 characters.
    const QString nested = QString(127, u'(') + QString::fromUtf16(u"7") + QString(127, u')');
    EXPECT_EQ(CalculatorExpression::evaluate(nested), 7);
    // Signs nest too: 255 minus signs negate an odd number of times.
    EXPECT_EQ(CalculatorExpression::evaluate(QString(255, u'-') + QString::fromUtf16(u"1")), -1);
}

} // namespace
} // namespace morvick
