#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// One kind of change in the release notes, with its items in order.
struct MorvickReleaseSection {
    enum class Kind { New, Improvements, Fixes, Other };

    // At most this many items are kept per section.
    static constexpr int maxItems = 60;

    Kind kind = Kind::Other;
    QStringList items;

    // "new", "improvements", "fixes" or "other": the section's identity.
    QString id() const { return rawValue(kind); }
    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& raw);
    // The kind a heading names, in English, Portuguese, Spanish or French,
    // whatever its case, accents and trailing colon; none when it names none.
    static std::optional<Kind> kindFromHeading(const QString& heading);

    bool operator==(const MorvickReleaseSection&) const = default;
};

// Release notes read from HTML or from plain text with "#" headings and "-"
// bullets: the prose before the first heading and one section per kind.
struct MorvickReleaseNotes {
    // Longer input is cut here before it is read: the notes come from the
    // network, and the element search must stay quick whatever they hold.
    static constexpr qsizetype maxInputLength = 64 * 1024;

    QString summary;
    QList<MorvickReleaseSection> sections;

    MorvickReleaseNotes() = default;
    explicit MorvickReleaseNotes(const QString& text);

    bool isEmpty() const { return summary.isEmpty() && sections.isEmpty(); }
    bool operator==(const MorvickReleaseNotes&) const = default;

    struct Block {
        QString text;
        bool heading = false;
        bool item = false;
    };
    static QList<Block> htmlBlocks(const QString& html);
    static QList<Block> plainLines(const QString& text);
};

// Whether `text` holds at least one element we know (headings, paragraphs,
// lists, line breaks, inline styles, links…). Plain text that merely contains
// "<" is not HTML.
bool looksLikeHTML(const QString& text);
// HTML as readable plain text: line breaks and ends of blocks become line
// feeds, other tags go, character references are decoded.
QString plainTextFromHTML(const QString& html);
// Release notes as plain text, whichever form they came in.
QString releaseNotesPlainText(const QString& text);
// Replaces numeric and a few named character references, in one pass.
QString decodeHTMLEntities(const QString& text);

} // namespace morvick
