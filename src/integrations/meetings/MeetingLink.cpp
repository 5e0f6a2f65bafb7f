#include "integrations/meetings/MeetingLink.h"

#include "platform/Workspace.h"

#include <QList>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>

namespace morvick {

bool MeetingLink::open(const MeetingLink& link, Workspace& workspace)
{
    // The service's own application where one takes its address, else the web address.
    // Opening runs on after this returns: an address counts as opened once an
    // application is set to open it.
    for (const std::optional<QUrl>& address : {nativeURL(link), std::optional(link.url)}) {
        if (!address || !address->isValid() || address->scheme().isEmpty()
            || !workspace.defaultApplicationForURL(*address))
            continue;
        workspace.openURLs({*address}, QString(), OpenConfiguration{}, &workspace, [](const auto&) {});
        return true;
    }
    return false;
}

} // namespace morvick

namespace morvick {

namespace {

// How a row of the host table tests a host and the path.
enum class HostMatch { exact, exactOrSubdomain };

struct MeetingHostRow {
    const char* service;
    QList<const char*> hosts;
    HostMatch match;
    // The lower-cased, percent-decoded path.
    bool (*path)(const QString& path);
};

bool atLeastTwo(const QString& path) { return path.size() >= 2; }
bool zoomPath(const QString& path)
{
    for (const char* prefix : {"/j/", "/my/", "/w/", "/s/", "/wc/join/"})
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// Tried in order; the first row whose host matches decides.
const QList<MeetingHostRow>& meetingHostRows()
{
    using M = HostMatch;
    static const QList<MeetingHostRow> rows = {
        {"Google Meet", {"meet.google.com"}, M::exact, atLeastTwo},
        {"Zoom", {"zoom.us", "zoomgov.com"}, M::exactOrSubdomain, zoomPath},
        {"Microsoft Teams", {"teams.microsoft.com"}, M::exact,
            [](const QString& p) { return p.contains(QLatin1String("/l/meetup-join")) || p.startsWith(QLatin1String("/meet/")); }},
        {"Microsoft Teams", {"teams.live.com"}, M::exact, [](const QString& p) { return p.startsWith(QLatin1String("/meet")); }},
        {"Webex", {"webex.com"}, M::exactOrSubdomain, atLeastTwo},
        {"FaceTime", {"facetime.apple.com"}, M::exact, [](const QString& p) { return p.startsWith(QLatin1String("/join")); }},
        {"Slack", {"slack.com"}, M::exactOrSubdomain, [](const QString& p) { return p.contains(QLatin1String("/huddle")); }},
        {"Jitsi Meet", {"meet.jit.si"}, M::exact, atLeastTwo},
        {"Whereby", {"whereby.com"}, M::exactOrSubdomain, atLeastTwo},
        {"GoTo Meeting", {"meet.goto.com", "gotomeet.me"}, M::exact, atLeastTwo},
        {"GoTo Meeting", {"gotomeeting.com"}, M::exactOrSubdomain, [](const QString& p) { return p.contains(QLatin1String("/join")); }},
        {"Amazon Chime", {"chime.aws"}, M::exact, atLeastTwo},
        {"Skype", {"join.skype.com"}, M::exact, atLeastTwo},
        {"Discord", {"discord.gg"}, M::exact, atLeastTwo},
        {"Discord", {"discord.com"}, M::exactOrSubdomain,
            [](const QString& p) { return p.startsWith(QLatin1String("/invite/")) || p.startsWith(QLatin1String("/channels/")); }},
    };
    return rows;
}

const QString safeLinkHostSuffix = QStringLiteral("safelinks.protection.outlook.com");

// Fragments one of which a text must hold before it is searched for links.
const QStringList& textHints()
{
    static const QStringList hints = [] {
        QStringList list;
        for (const MeetingHostRow& row : meetingHostRows())
            for (const char* host : row.hosts)
                list.append(qstrcmp(host, "meet.goto.com") == 0 ? QStringLiteral("goto.com") : QString::fromLatin1(host));
        list << safeLinkHostSuffix << QStringLiteral("google.com/url");
        return list;
    }();
    return hints;
}

// One redirect wrapper taken off: a mail safe link ("url") or a search result ("q").
QUrl unwrapRedirect(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return url;
    QString key;
    if (host.endsWith(safeLinkHostSuffix))
        key = QStringLiteral("url");
    else if ((host == QLatin1String("google.com") || host == QLatin1String("www.google.com"))
        && url.path() == QLatin1String("/url"))
        key = QStringLiteral("q");
    else
        return url;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name != key)
            continue;
        const QUrl wrapped(value, QUrl::StrictMode);
        return value.isEmpty() || !wrapped.isValid() ? url : wrapped;
    }
    return url;
}

std::optional<QString> serviceForURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded).toLower();
    for (const MeetingHostRow& row : meetingHostRows()) {
        for (const char* entry : row.hosts) {
            const QString wanted = QString::fromLatin1(entry);
            const bool matches = host == wanted
                || (row.match == HostMatch::exactOrSubdomain && host.endsWith(QLatin1Char('.') + wanted));
            if (matches)
                return row.path(path) ? std::optional(QString::fromLatin1(row.service)) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<MeetingLink> recognise(const QUrl& url)
{
    const QUrl unwrapped = unwrapRedirect(url);
    if (auto service = serviceForURL(unwrapped))
        return MeetingLink{*service, unwrapped};
    return std::nullopt;
}

// The addresses written in a text, in order: with a scheme, or a bare host
// with a path ("zoom.us/j/1"), read as a web address.
QList<QUrl> linksInText(const QString& text)
{
    static const QRegularExpression addresses(
        QStringLiteral(R"((?:https?://[^\s<>"'()\[\]]+)|(?<![\w@./-])(?:[a-z0-9-]+\.)+[a-z]{2,}/[^\s<>"'()\[\]]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> links;
    for (auto it = addresses.globalMatch(text); it.hasNext();) {
        QString candidate = it.next().captured(0);
        // Sentence punctuation after an address is not part of it.
        while (!candidate.isEmpty() && QStringLiteral(".,;:!?").contains(candidate.back()))
            candidate.chop(1);
        if (!candidate.contains(QLatin1String("://")))
            candidate.prepend(QStringLiteral("http://"));
        const QUrl url(candidate, QUrl::StrictMode);
        if (url.isValid())
            links.append(url);
    }
    return links;
}

std::optional<MeetingLink> firstIn(const QString& text)
{
    if (text.size() < 10)
        return std::nullopt;
    const QString lower = text.toLower();
    if (std::none_of(textHints().begin(), textHints().end(), [&](const QString& hint) { return lower.contains(hint); }))
        return std::nullopt;
    for (const QUrl& url : linksInText(text))
        if (auto link = recognise(url))
            return link;
    return std::nullopt;
}

} // namespace

std::optional<QUrl> MeetingLink::nativeURL(const MeetingLink& link)
{
    if (link.service == QLatin1String("Microsoft Teams")) {
        QString text = QStringLiteral("msteams:") + link.url.path(QUrl::FullyEncoded);
        if (link.url.hasQuery())
            text += QLatin1Char('?') + link.url.query(QUrl::FullyEncoded);
        const QUrl native(text, QUrl::StrictMode);
        return native.isValid() ? std::optional(native) : std::nullopt;
    }
    if (link.service == QLatin1String("Zoom")) {
        if (link.url.host().isEmpty())
            return std::nullopt;
        const QStringList pieces = link.url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pieces.size() < 2 || (pieces[0] != QLatin1String("j") && pieces[0] != QLatin1String("w"))
            || !std::all_of(pieces[1].begin(), pieces[1].end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("action"), QStringLiteral("join"));
        query.addQueryItem(QStringLiteral("confno"), pieces[1]);
        for (const auto& [name, value] : QUrlQuery(link.url).queryItems(QUrl::FullyEncoded))
            if (name == QLatin1String("pwd") || name == QLatin1String("tk"))
                query.addQueryItem(name, value);
        QUrl native;
        native.setScheme(QStringLiteral("zoommtg"));
        native.setHost(link.url.host());
        native.setPath(QStringLiteral("/join"));
        native.setQuery(query);
        return native.isValid() ? std::optional(native) : std::nullopt;
    }
    return std::nullopt;
}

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
