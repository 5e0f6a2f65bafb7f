#include "integrations/meetings/MeetingLink.h"

#include "platform/Workspace.h"

#include <QList>
#include <QRegularExpression>

namespace morvick {

bool MeetingLink::open(const MeetingLink& link, Workspace& workspace)
{
    if (!link.url.isValid() || link.url.scheme().isEmpty())
        return false;
    workspace.openURLs({link.url}, QString(), OpenConfiguration{}, &workspace, [](const auto&) {});
    return true;
}

} // namespace morvick

namespace morvick {

namespace {

struct KnownMeetingService {
    const char* name;
    // Host suffixes ("." marks a whole label) and an optional path prefix.
    QList<const char*> hosts;
    const char* path = "";
};

const QList<KnownMeetingService>& meetingServices()
{
    static const QList<KnownMeetingService> services = {
        {"Google Meet", {"meet.google.com"}},
        {"Zoom", {"zoom.us", "zoomgov.com"}},
        {"Microsoft Teams", {"teams.microsoft.com", "teams.live.com"}},
        {"Webex", {"webex.com"}},
        {"FaceTime", {"facetime.apple.com"}},
        {"Slack", {"slack.com"}, "/huddle"},
        {"Jitsi Meet", {"meet.jit.si"}},
        {"Whereby", {"whereby.com"}},
        {"GoTo Meeting", {"gotomeeting.com", "gotomeet.me", "meet.goto.com"}},
        {"Amazon Chime", {"chime.aws"}},
        {"Skype", {"join.skype.com"}},
        {"Discord", {"discord.gg", "discord.com"}},
    };
    return services;
}

std::optional<MeetingLink> recognise(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    const QString host = url.host().toLower();
    for (const KnownMeetingService& service : meetingServices()) {
        for (const char* suffix : service.hosts) {
            const QString wanted = QString::fromLatin1(suffix);
            if (host != wanted && !host.endsWith(QLatin1Char('.') + wanted))
                continue;
            if (!url.path().startsWith(QString::fromLatin1(service.path)))
                continue;
            return MeetingLink{QString::fromLatin1(service.name), url};
        }
    }
    return std::nullopt;
}

std::optional<MeetingLink> firstIn(const QString& text)
{
    static const QRegularExpression addresses(QStringLiteral(R"(https?://[^\s<>"'()\[\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = addresses.globalMatch(text); it.hasNext();) {
        QString candidate = it.next().captured(0);
        // Sentence punctuation after an address is not part of it.
        while (!candidate.isEmpty() && QStringLiteral(".,;:!?").contains(candidate.back()))
            candidate.chop(1);
        if (auto link = recognise(QUrl(candidate, QUrl::StrictMode)))
            return link;
    }
    return std::nullopt;
}

} // namespace

std::optional<MeetingLink> MeetingLink::detect(
    const std::optional<QUrl>& address, const QString& location, const QString& notes)
{
    if (address)
        if (auto link = recognise(*address))
            return link;
    if (auto link = firstIn(location))
        return link;
    return firstIn(notes);
}

} // namespace morvick
