#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// The compose form's message: kept as JSON in the dock item's note and handed
// to the mail application as a mailto address.
struct EmailDraft {
    QString recipient;
    QString subject;
    QString body;

    QString jsonString() const;
    // The draft a note holds; none when the note holds anything else (the
    // empty note is the empty draft).
    static std::optional<EmailDraft> fromNote(const QString& note);
    // The empty draft for anything that is not a draft.
    static EmailDraft decodeConfiguration(const QString& text);
    // mailto:?to=…&subject=…&body=…, all three always present.
    std::optional<QUrl> mailtoURL() const;
    bool operator==(const EmailDraft&) const = default;
};

} // namespace morvick
