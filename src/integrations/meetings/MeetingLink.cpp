/*
 * Recognises meeting links in a calendar-like set of address, location and notes, and opens them.
 * detect tries the address first and then the two texts; each candidate loses one redirect wrapper
 * and is checked against an ordered table of hosts and path tests. A match pairs a service with
 * its web address, from which nativeURL derives an application address for Teams and Zoom. open
 * tries that one first and falls back to the web address. The tables and text hints are built once
 * and then only read.
 */
#include "integrations/meetings/MeetingLink.h"

#include "platform/Workspace.h"

#include <QHashFunctions>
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
        // An address is passed over when the service has no native form or when no application is
        // registered for it. If both addresses are passed over, the caller gets false and nothing
        // has been started.
        if (!address || !address->isValid() || address->scheme().isEmpty()
            || !workspace.defaultApplicationForURL(*address))
            continue;
        workspace.openURLs({*address}, QString(), OpenConfiguration{}, &workspace, [](const auto&) {});
        return true;
    }
    return false;
}

namespace {

struct ServiceNames {
    MeetingLink::Service service;
    const char* raw;
    const char* display;
};

// namesOf uses the enumerator's value as an index, so the rows must stand in the order of the
// Service enumerators and leave none out. A row out of place would give a service another one's
// names.
constexpr ServiceNames serviceNames[] = {
    {MeetingLink::Service::meet, "meet", "Google Meet"},
    {MeetingLink::Service::zoom, "zoom", "Zoom"},
    {MeetingLink::Service::teams, "teams", "Microsoft Teams"},
    {MeetingLink::Service::webex, "webex", "Webex"},
    {MeetingLink::Service::facetime, "facetime", "FaceTime"},
    {MeetingLink::Service::slack, "slack", "Slack"},
    {MeetingLink::Service::jitsi, "jitsi", "Jitsi Meet"},
    {MeetingLink::Service::whereby, "whereby", "Whereby"},
    {MeetingLink::Service::gotoMeeting, "gotoMeeting", "GoTo Meeting"},
    {MeetingLink::Service::chime, "chime", "Amazon Chime"},
    {MeetingLink::Service::skype, "skype", "Skype"},
    {MeetingLink::Service::discord, "discord", "Discord"},
};

const ServiceNames& namesOf(MeetingLink::Service service) { return serviceNames[int(service)]; }

} // namespace

const QList<MeetingLink::Service>& MeetingLink::allServices()
{
    // Taken from the name table, so a service added there appears here as well, in the same order.
    static const QList<Service> all = [] {
        QList<Service> list;
        for (const ServiceNames& names : serviceNames)
            list.append(names.service);
        return list;
    }();
    return all;
}

QString MeetingLink::rawValue(Service service) { return QLatin1String(namesOf(service).raw); }

// The comparison is exact and case-sensitive: "zoom" is found, "Zoom" is not. An unknown name
// gives no service instead of a default.
std::optional<MeetingLink::Service> MeetingLink::serviceFromRawValue(const QString& raw)
{
    for (const ServiceNames& names : serviceNames)
        if (raw == QLatin1String(names.raw))
            return names.service;
    return std::nullopt;
}

QString MeetingLink::displayName(Service service) { return QLatin1String(namesOf(service).display); }

size_t qHash(const MeetingLink& link, size_t seed) noexcept
{
    return qHashMulti(seed, MeetingLink::rawValue(link.service), link.url);
}

namespace {

// How a row of the host table tests a host and the path.
enum class HostMatch { exact, exactOrSubdomain };

// A row is chosen by its host alone. Its path test then accepts or refuses the link, and after a
// refusal no later row is tried.
struct MeetingHostRow {
    MeetingLink::Service service;
    QList<const char*> hosts;
    HostMatch match;
    // The lower-cased, percent-decoded path.
    bool (*path)(const QString& path);
};

// Refuses a bare host, whose path is empty or "/", because that is a service's front page and not
// a meeting.
bool atLeastTwo(const QString& path) { return path.size() >= 2; }
// Tells meeting addresses from the other pages on the same host: "/j/123" passes, "/pricing" does
// not.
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
    using S = MeetingLink::Service;
    // A host should appear in one row only, because a second row for it would never be reached;
    // different paths on one host belong in one test, as with the two discord.com prefixes.
    // Entries and path fragments must be lower case, since they are compared with lowered text.
    static const QList<MeetingHostRow> rows = {
        {S::meet, {"meet.google.com"}, M::exact, atLeastTwo},
        {S::zoom, {"zoom.us", "zoomgov.com"}, M::exactOrSubdomain, zoomPath},
        {S::teams, {"teams.microsoft.com"}, M::exact,
            [](const QString& p) { return p.contains(QLatin1String("/l/meetup-join")) || p.startsWith(QLatin1String("/meet/")); }},
        {S::teams, {"teams.live.com"}, M::exact, [](const QString& p) { return p.startsWith(QLatin1String("/meet")); }},
        {S::webex, {"webex.com"}, M::exactOrSubdomain, atLeastTwo},
        {S::facetime, {"facetime.apple.com"}, M::exact, [](const QString& p) { return p.startsWith(QLatin1String("/join")); }},
        {S::slack, {"slack.com"}, M::exactOrSubdomain, [](const QString& p) { return p.contains(QLatin1String("/huddle")); }},
        {S::jitsi, {"meet.jit.si"}, M::exact, atLeastTwo},
        {S::whereby, {"whereby.com"}, M::exactOrSubdomain, atLeastTwo},
        {S::gotoMeeting, {"meet.goto.com", "gotomeet.me"}, M::exact, atLeastTwo},
        {S::gotoMeeting, {"gotomeeting.com"}, M::exactOrSubdomain, [](const QString& p) { return p.contains(QLatin1String("/join")); }},
        {S::chime, {"chime.aws"}, M::exact, atLeastTwo},
        {S::skype, {"join.skype.com"}, M::exact, atLeastTwo},
        {S::discord, {"discord.gg"}, M::exact, atLeastTwo},
        {S::discord, {"discord.com"}, M::exactOrSubdomain,
            [](const QString& p) { return p.startsWith(QLatin1String("/invite/")) || p.startsWith(QLatin1String("/channels/")); }},
    };
    return rows;
}

const QString safeLinkHostSuffix = QStringLiteral("safelinks.protection.outlook.com");

// Fragments one of which a text must hold before it is searched for links.
const QStringList& textHints()
{
    // Derived from the host rows, so a new host is searched for in texts without a further entry.
    // The wrapper hosts are added because a wrapped link may show its target only in encoded form.
    // A hint merely lets the search begin; the host table still decides.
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

} // namespace

// One redirect wrapper taken off: a mail safe link ("url") or a search result ("q").
QUrl MeetingLink::unwrapRedirect(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return url;
    QString key;
    // Compared by ending, because these wrappers sit on varying subdomains. The search host must
    // match exactly and have the path "/url", so its other pages are left as they are.
    if (host.endsWith(safeLinkHostSuffix))
        key = QStringLiteral("url");
    else if ((host == QLatin1String("google.com") || host == QLatin1String("www.google.com"))
        && url.path() == QLatin1String("/url"))
        key = QStringLiteral("q");
    else
        return url;
    // The value is decoded once, which turns the escaped "%3A%2F%2F" back into "://" and lets it
    // parse as an address of its own.
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name != key)
            continue;
        const QUrl wrapped(value, QUrl::StrictMode);
        // The first parameter with the right name decides. If it is empty or malformed the wrapper
        // itself is returned, so the caller always has an address to go on with.
        return value.isEmpty() || !wrapped.isValid() ? url : wrapped;
    }
    return url;
}

std::optional<MeetingLink::Service> MeetingLink::serviceForURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Other schemes stop here, so an application address such as one made by nativeURL is not
    // recognised as a web link.
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    // Lowered and decoded for the comparison alone. The link keeps its address as written, because
    // meeting codes and passwords may depend on case.
    const QString path = url.path(QUrl::FullyDecoded).toLower();
    for (const MeetingHostRow& row : meetingHostRows()) {
        for (const char* entry : row.hosts) {
            const QString wanted = QString::fromLatin1(entry);
            // The dot in front of the entry makes the match end at a label boundary; without it, a
            // longer name that merely ends in the same letters would pass as a subdomain.
            const bool matches = host == wanted
                || (row.match == HostMatch::exactOrSubdomain && host.endsWith(QLatin1Char('.') + wanted));
            if (matches)
                return row.path(path) ? std::optional(row.service) : std::nullopt;
        }
    }
    return std::nullopt;
}

namespace {

// The link stores the unwrapped address, so opening it leads straight to the meeting and nativeURL
// sees the real path and query.
std::optional<MeetingLink> recognise(const QUrl& url)
{
    const QUrl unwrapped = MeetingLink::unwrapRedirect(url);
    if (auto service = MeetingLink::serviceForURL(unwrapped))
        return MeetingLink{*service, unwrapped};
    return std::nullopt;
}

// The addresses written in a text, in order: with a scheme, or a bare host
// with a path ("zoom.us/j/1"), read as a web address.
QList<QUrl> linksInText(const QString& text)
{
    // The second form needs a slash after the host, so a plain domain name in a sentence is not
    // taken. The look-behind stops a match from starting inside a word, a mail address or a longer
    // path. Quotes, brackets and angle brackets end an address, which frees links wrapped in them.
    static const QRegularExpression addresses(
        QStringLiteral(R"((?:https?://[^\s<>"'()\[\]]+)|(?<![\w@./-])(?:[a-z0-9-]+\.)+[a-z]{2,}/[^\s<>"'()\[\]]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> links;
    for (auto it = addresses.globalMatch(text); it.hasNext();) {
        QString candidate = it.next().captured(0);
        // Sentence punctuation after an address is not part of it.
        while (!candidate.isEmpty() && QStringLiteral(".,;:!?").contains(candidate.back()))
            candidate.chop(1);
        // Without a scheme QUrl would read the host as part of a path, and serviceForURL would
        // then refuse the address.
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
    // The tests run from cheap to costly: length, then plain substrings, then the regular
    // expression. Most notes hold no meeting link and so never reach the last.
    if (text.size() < 10)
        return std::nullopt;
    const QString lower = text.toLower();
    if (std::none_of(textHints().begin(), textHints().end(), [&](const QString& hint) { return lower.contains(hint); }))
        return std::nullopt;
    // Addresses that belong to no service are passed over, so a map or agenda link before the
    // meeting link does no harm.
    for (const QUrl& url : linksInText(text))
        if (auto link = recognise(url))
            return link;
    return std::nullopt;
}

} // namespace

std::optional<QUrl> MeetingLink::nativeURL(const MeetingLink& link)
{
    if (link.service == Service::teams) {
        // Path and query are carried over still encoded, since decoding could turn an escaped "?"
        // or "&" into a separator. Path "/l/meetup-join/x" with query "a=b" becomes
        // "msteams:/l/meetup-join/x?a=b"; the host is dropped.
        QString text = QStringLiteral("msteams:") + link.url.path(QUrl::FullyEncoded);
        if (link.url.hasQuery())
            text += QLatin1Char('?') + link.url.query(QUrl::FullyEncoded);
        const QUrl native(text, QUrl::StrictMode);
        return native.isValid() ? std::optional(native) : std::nullopt;
    }
    if (link.service == Service::zoom) {
        if (link.url.host().isEmpty())
            return std::nullopt;
        // Skipping empty parts removes the leading slash and means the second piece is never
        // empty, so the digit test below cannot pass on nothing. "/j/123" splits into "j" and
        // "123".
        const QStringList pieces = link.url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Personal rooms and the other accepted Zoom paths carry no number in this place; they get
        // no native address and open on the web.
        if (pieces.size() < 2 || (pieces[0] != QLatin1String("j") && pieces[0] != QLatin1String("w"))
            || !std::all_of(pieces[1].begin(), pieces[1].end(), [](QChar c) { return c.isNumber(); }))
            return std::nullopt;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("action"), QStringLiteral("join"));
        query.addQueryItem(QStringLiteral("confno"), pieces[1]);
        // Copies the two join parameters and drops the rest. "/j/123" with "pwd=x" gives the query
        // "action=join&confno=123&pwd=x". Values stay encoded so that escaped characters survive
        // the move.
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
    // An address that is no meeting link does not end the search, so an event whose address is an
    // ordinary page can still yield the link in its location or notes.
    if (address)
        if (auto link = recognise(*address))
            return link;
    if (auto link = firstIn(location))
        return link;
    return firstIn(notes);
}

} // namespace morvick
