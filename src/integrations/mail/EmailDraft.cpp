/*
 * Turns a compose draft into a compact JSON note or a mailto URL, and reads the note back.
 * jsonString() writes the three keys that fromNote() requires, so a written draft can be read
 * again; decodeConfiguration() wraps fromNote() for callers that want a draft in any case.
 */
#include "integrations/mail/EmailDraft.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace morvick {

QString EmailDraft::jsonString() const
{
    const QJsonObject object{{QStringLiteral("recipient"), recipient}, {QStringLiteral("subject"), subject},
        {QStringLiteral("body"), body}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<EmailDraft> EmailDraft::fromNote(const QString& note)
{
    if (note.isEmpty())
        return EmailDraft{};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(note.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue recipient = object.value(QStringLiteral("recipient"));
    const QJsonValue subject = object.value(QStringLiteral("subject"));
    const QJsonValue body = object.value(QStringLiteral("body"));
    // Each key has to be there and hold a string: a note with just a recipient is no draft, while
    // extra keys are ignored.
    if (!recipient.isString() || !subject.isString() || !body.isString())
        return std::nullopt;
    return EmailDraft{recipient.toString(), subject.toString(), body.toString()};
}

EmailDraft EmailDraft::decodeConfiguration(const QString& text) { return fromNote(text).value_or(EmailDraft{}); }

std::optional<QUrl> EmailDraft::mailtoURL() const
{
    const auto encoded = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    QString to = recipient;
    // Line breaks vanish from the address but become spaces in the subject; the body keeps its
    // own, percent-encoded.
    to.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QString line = subject;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Values are encoded before they are joined, so a subject of A&B travels as A%26B and does not
    // start a new field.
    url.setQuery(QStringLiteral("to=") + encoded(to) + QStringLiteral("&subject=") + encoded(line)
            + QStringLiteral("&body=") + encoded(body),
        QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace morvick
