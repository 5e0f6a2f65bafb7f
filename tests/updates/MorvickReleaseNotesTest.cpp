/*
 * Pins down how raw release-note text becomes a summary and typed sections, comparing literal
 * inputs with whole results. The first test runs from input to finished notes; the others take
 * heading matching, size limits, character references and HTML detection separately. The tests
 * share no state, and a failing table row leaves the later rows running.
 */
#include "updates/MorvickReleaseNotes.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

using Kind = MorvickReleaseSection::Kind;

// Fills the expected value field by field, so the parser under test has no part in building what
// it is compared with.
MorvickReleaseNotes releaseNotesOf(QString summary, QList<MorvickReleaseSection> sections)
{
    MorvickReleaseNotes notes;
    notes.summary = std::move(summary);
    notes.sections = std::move(sections);
    return notes;
}

TEST(MorvickReleaseNotes, PlainAndHTMLNotesBecomeASummaryAndSections)
{
    // Items met before a heading count as New, and an unknown heading such as "Misc" gives Other.
    // Sections stand in the order their headings first appear: with Fixes, New, "a", Fixes, "b",
    // the result lists Fixes before New although "a" is read before "b".
    const struct {
        const char* name;
        QString text;
        MorvickReleaseNotes expected;
    } cases[] = {
        {"empty", "", {}},
        {"blank lines", "\n  \n\t\r\n", {}},
        {"prose then a fixes heading", "This release polishes the dock.\n## Bug Fixes\n- Tiles keep their order\n* Cards close on Escape",
         releaseNotesOf("This release polishes the dock.", {{Kind::Fixes, {"Tiles keep their order", "Cards close on Escape"}}})},
        // A "<" alone does not make HTML: the prose and items survive.
        {"plain text with a less-than sign", "Sorting uses a < b now.\n- Faster when 3 < 4 > 2",
         releaseNotesOf("Sorting uses a < b now.", {{Kind::New, {"Faster when 3 < 4 > 2"}}})},
        {"nested HTML",
         "<div><h2>What&#39;s New</h2><ul><li>Tiles <b>glow</b> on <a href=\"#\">hover</a></li>"
         "<li><p>A nested paragraph</p></li></ul><h3>Corrections:</h3><p>Fixed a crash &amp; a leak</p>"
         "<script>alert('<li>no</li>')</script></div>",
         releaseNotesOf({}, {{Kind::New, {"Tiles glow on hover", "A nested paragraph"}},
                             {Kind::Fixes, {"Fixed a crash & a leak"}}})},
        {"list without headings", "<ul><li>One</li><li>Two</li></ul>", releaseNotesOf({}, {{Kind::New, {"One", "Two"}}})},
        {"item before a heading keeps the summary open", "- Early item\nStill the summary\n# Misc\n- Odd one",
         releaseNotesOf("Still the summary", {{Kind::New, {"Early item"}}, {Kind::Other, {"Odd one"}}})},
        {"short keyword paragraph is a heading, a long one never",
         "<p>Fixes:</p><p>Fixes that were long awaited by many users</p>",
         releaseNotesOf({}, {{Kind::Fixes, {"Fixes that were long awaited by many users"}}})},
        {"a heading without items gives no section; a later one continues", "# Fixes\n# New\n- a\n# Fixes\n- b",
         releaseNotesOf({}, {{Kind::Fixes, {"b"}}, {Kind::New, {"a"}}})},
        {"line break in a paragraph", "<h2>Improvements</h2><p>first<br>second</p>",
         releaseNotesOf({}, {{Kind::Improvements, {"first second"}}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MorvickReleaseNotes(c.text), c.expected) << c.name;
}

TEST(MorvickReleaseNotes, HeadingsAreMatchedWithoutCaseAccentsOrColon)
{
    EXPECT_EQ(MorvickReleaseSection::kindFromHeading("  NOUVEAUTÉS : "), Kind::New);
    EXPECT_EQ(MorvickReleaseSection::kindFromHeading("Correções"), Kind::Fixes);
    EXPECT_EQ(MorvickReleaseSection::kindFromHeading("What's new:"), Kind::New);
    EXPECT_EQ(MorvickReleaseSection::kindFromHeading("Mejoras"), Kind::Improvements);
    // The whole heading has to match; a known word at its start is not enough. Raw values, below,
    // are compared with their case as well.
    EXPECT_EQ(MorvickReleaseSection::kindFromHeading("Fixes and more"), std::nullopt);
    EXPECT_EQ(MorvickReleaseSection::kindFromRawValue("fixes"), Kind::Fixes);
    EXPECT_EQ(MorvickReleaseSection::kindFromRawValue("Fixes"), std::nullopt);
}

TEST(MorvickReleaseNotes, SectionsAndInputAreCapped)
{
    QString many = "# Fixes\n";
    // 75 items go in and the first 60 stay, numbered 0 to 59.
    for (int i = 0; i < 75; ++i)
        many += QStringLiteral("- fix %1\n").arg(i);
    const MorvickReleaseNotes notes(many);
    ASSERT_EQ(notes.sections.size(), 1);
    EXPECT_EQ(notes.sections[0].items.size(), 60);
    EXPECT_EQ(notes.sections[0].items.last(), "fix 59");

    // Whatever comes past the cap is never read.
    QString huge = "<ul>" + QString("<li>x</li>").repeated(MorvickReleaseNotes::maxInputLength / 10) + "</ul>";
    // One repeated item is 10 characters, so the repeats fall at most 9 short of the limit, and
    // the 9 characters of the list tags make that up. This heading therefore starts at or past the
    // cap.
    huge += "<h2>Fixes</h2><li>late</li>";
    const MorvickReleaseNotes capped(huge);
    ASSERT_EQ(capped.sections.size(), 1);
    EXPECT_EQ(capped.sections[0].kind, Kind::New);
    EXPECT_LE(plainTextFromHTML(huge).size(), MorvickReleaseNotes::maxInputLength);
    EXPECT_FALSE(plainTextFromHTML(huge).contains("late"));
}

TEST(MorvickReleaseNotes, CharacterReferencesDecodeOnce)
{
    // Zero, even written as "-0", becomes U+FFFD, while other negative numbers, surrogates such as
    // D800 and values above 10FFFF stay as typed. Names are case-sensitive, and unknown ones are
    // left alone too.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"no references", "no references"},
        {"&amp;lt;", "&lt;"},
        {"&#65;&#x41;&#X41;&#+65;", "AAAA"},
        {"&#0;", QString(QChar(0xFFFD))},
        {"&#x0;&#-0;", QString(QChar(0xFFFD)) + QChar(0xFFFD)},
        {"&#xD800;", "&#xD800;"},
        {"&#-65;", "&#-65;"},
        {"&#x110000;", "&#x110000;"},
        {"&bogus;", "&bogus;"},
        {"AT&T and R&D", "AT&T and R&D"},
        {"&amp no semicolon near here", "&amp no semicolon near here"},
        {"&#x1F600;", QString::fromUcs4(U"\U0001F600")},
        {"&quot;&apos;&nbsp;&hellip;&mdash;&ndash;&lsquo;&rsquo;&ldquo;&rdquo;",
         QString::fromUtf8("\"' …—–‘’“”")},
        {"&AMP;", "&AMP;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeHTMLEntities(c.in), c.out) << c.in.toStdString();
}

TEST(MorvickReleaseNotes, PlainTextKeepsLineBreaksAndOnlyRecognisedMarkupCountsAsHTML)
{
    EXPECT_EQ(plainTextFromHTML("<p>first<br/>second</p><style>p{}</style><li>third</li>"), "first\nsecond\nthird");
    EXPECT_TRUE(looksLikeHTML("Intro <B>bold</B>"));
    EXPECT_TRUE(looksLikeHTML("<br/>"));
    EXPECT_FALSE(looksLikeHTML("x < y and y > z"));
    EXPECT_FALSE(looksLikeHTML("<not a tag>"));
    // The tag goes but the spaces on both its sides stay, hence two between a and c; just the
    // outer ends are trimmed.
    EXPECT_EQ(releaseNotesPlainText("  a <b> c  "), "a  c");
    EXPECT_EQ(releaseNotesPlainText("  a < b > c  "), "a < b > c");
}

} // namespace
} // namespace morvick
