/*
 * Pins down which web addresses count as online meetings, which service each belongs to, and which
 * address opens the meeting in its own application. Three tests walk tables of cases through
 * MeetingLink::detect, which takes an event's address, location and notes and answers with a
 * service and a URL, or with nothing. The first two tables fill in the address alone, to test
 * recognition and unwrapping by themselves; the third sets the three sources against each other.
 * The last two tests leave detect out and check the services' names and nativeURL directly.
 */
#include "integrations/meetings/MeetingLink.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

using Service = MeetingLink::Service;

// Location and notes stay null, so the answer rests on the address alone. No link becomes nullopt,
// which a table row can state as its expected result.
std::optional<Service> serviceOf(const char* address)
{
    const auto link = MeetingLink::detect(QUrl(QString::fromUtf8(address)), QString(), QString());
    return link ? std::optional(link->service) : std::nullopt;
}

// Many accepted addresses have a near miss beside them, so a rule widened by accident fails here:
// discord.com/invite/abc is a meeting, while discord.com/app on the same host is not.
TEST(MeetingLinkRecognition, EveryServiceByItsHostsAndPaths)
{
    struct Case {
        const char* address;
        std::optional<Service> service;
    };
    const Case cases[] = {
        // Google Meet: one exact host, any path of two characters or more.
        {"https://meet.google.com/abc-defg-hij", Service::meet},
        {"https://MEET.Google.com/ab", Service::meet},
        {"https://meet.google.com/a", Service::meet}, // "/a": two characters
        {"https://meet.google.com", std::nullopt},
        {"https://x.meet.google.com/abc", std::nullopt},
        // Zoom: both domains and their sub-domains, five path prefixes.
        {"https://zoom.us/j/123", Service::zoom},
        {"https://acme.zoom.us/my/room", Service::zoom},
        {"https://zoomgov.com/w/1", Service::zoom},
        {"https://a.b.zoomgov.com/s/1", Service::zoom},
        {"https://zoom.us/wc/join/1", Service::zoom},
        {"HTTPS://ZOOM.US/J/123", Service::zoom},
        {"https://zoom.us/webinar/1", std::nullopt},
        // Teams: the first host's meetup-join or /meet/, the second host's /meet.
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting/0", Service::teams},
        {"https://teams.microsoft.com/meet/1", Service::teams},
        {"https://teams.microsoft.com/meet", std::nullopt},
        {"https://teams.live.com/meet", Service::teams},
        {"https://gov.teams.microsoft.com/meet/1", std::nullopt},
        {"https://webex.com/x", Service::webex},
        {"https://acme.webex.com/meet/x", Service::webex},
        {"https://webex.com/", std::nullopt},
        {"https://facetime.apple.com/join#v=1", Service::facetime},
        {"https://facetime.apple.com/", std::nullopt},
        {"https://acme.slack.com/huddle/T1/C1", Service::slack},
        {"https://app.slack.com/client/T1", std::nullopt},
        {"https://meet.jit.si/Room", Service::jitsi},
        {"https://meet.jit.si/", std::nullopt},
        {"https://whereby.com/room", Service::whereby},
        {"https://team.whereby.com/room", Service::whereby},
        {"https://meet.goto.com/123", Service::gotoMeeting},
        {"https://gotomeet.me/name", Service::gotoMeeting},
        {"https://gotomeet.me/", std::nullopt},
        {"https://global.gotomeeting.com/join/123", Service::gotoMeeting},
        {"https://gotomeeting.com/pricing", std::nullopt},
        {"https://chime.aws/123", Service::chime},
        {"https://chime.aws/", std::nullopt},
        {"https://join.skype.com/abc", Service::skype},
        {"https://join.skype.com", std::nullopt},
        {"https://discord.gg/abc", Service::discord},
        {"https://discord.gg/", std::nullopt},
        {"https://discord.com/invite/abc", Service::discord},
        {"https://ptb.discord.com/channels/1/2", Service::discord},
        {"https://discord.com/app", std::nullopt},
        // Look-alikes: a host that only ends or begins like a service's is none.
        {"https://notzoom.us/j/1", std::nullopt},
        {"https://zoom.us.evil.example/j/1", std::nullopt},
        {"https://meet.google.com.evil.example/abc", std::nullopt},
        {"https://evilwebex.com/x", std::nullopt},
        {"https://notdiscord.gg/abc", std::nullopt},
        {"https://evil.example/zoom.us/j/1", std::nullopt},
        // Only web addresses; an application's own address is none.
        {"zoommtg://zoom.us/join?confno=1", std::nullopt},
        {"ftp://meet.google.com/abc", std::nullopt},
        {"msteams:/l/meetup-join/1", std::nullopt},
    };
    for (const Case& c : cases) {
        // The comparison below prints only the two services; the trace adds the address that gave
        // them.
        SCOPED_TRACE(c.address);
        EXPECT_EQ(serviceOf(c.address), c.service);
    }
}

// The link found is the inner one, and the wrapper's other parameters go with the wrapper. In the
// first row the value of url is percent-decoded into the plain Teams address, and data=0 is
// dropped.
TEST(MeetingLinkRecognition, OneRedirectWrapperComesOff)
{
    struct Case {
        const char* address;
        const char* recognised; // empty: none
    };
    const Case cases[] = {
        {"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fteams.microsoft.com%2Fl%2Fmeetup-join%2F1&data=0",
         "https://teams.microsoft.com/l/meetup-join/1"},
        {"https://google.com/url?q=https://meet.google.com/abc&sa=D", "https://meet.google.com/abc"},
        {"https://www.google.com/url?sa=D&q=https%3A%2F%2Fzoom.us%2Fj%2F9", "https://zoom.us/j/9"},
        // The path must be "/url" exactly; the key is case-sensitive.
        {"https://www.google.com/URL?q=https://meet.google.com/abc", ""},
        {"https://www.google.com/url?Q=https://meet.google.com/abc", ""},
        {"https://mail.google.com/url?q=https://meet.google.com/abc", ""},
        // A wrapper inside a wrapper stays wrapped once.
        {"https://www.google.com/url?q=https%3A%2F%2Fwww.google.com%2Furl%3Fq%3Dhttps%3A%2F%2Fmeet.google.com%2Fabc", ""},
        // A wrapper without its link is the wrapper itself.
        {"https://eur01.safelinks.protection.outlook.com/?data=0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto link = MeetingLink::detect(QUrl(QString::fromUtf8(c.address)), QString(), QString());
        // Comparing the URL rather than the service proves that the wrapper is gone. A null
        // QString equals an empty one, so a missing link matches the rows that expect none.
        EXPECT_EQ(link ? link->url.toString() : QString(), QString::fromUtf8(c.recognised));
    }
}

// The first source that holds a meeting wins. An event address that is no meeting, as in the
// second row, does not end the search: the notes are still read.
TEST(MeetingLinkRecognition, TheEventsAddressThenTheLocationThenTheNotes)
{
    struct Case {
        const char* address;
        const char* location;
        const char* notes;
        const char* found; // empty: none
    };
    // The length limit shows in two rows: chime.aws has nine characters and is not searched,
    // zoom.us/j/1 has eleven and is found. That one is written without a scheme, and the link
    // comes back with http in front.
    const Case cases[] = {
        {"https://meet.google.com/abc", "", "https://zoom.us/j/1", "https://meet.google.com/abc"},
        {"https://example.com/page", "", "Join https://zoom.us/j/1 now", "https://zoom.us/j/1"},
        {"", "https://whereby.com/room", "https://zoom.us/j/1", "https://whereby.com/room"},
        // Earlier addresses that are no meeting are passed over.
        {"", "", "See https://example.com/a then https://teams.live.com/meet/1", "https://teams.live.com/meet/1"},
        {"", "", "https://zoom.us/j/1 or https://meet.google.com/abc", "https://zoom.us/j/1"},
        // A text under ten characters is never searched.
        {"", "chime.aws", "", ""},
        {"", "zoom.us/j/1", "", "http://zoom.us/j/1"},
        // Without a known host in it, a text is not searched either.
        {"", "", "https://example.com/meeting/very-long-text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        const QString address = QString::fromUtf8(c.address);
        // An event without an address is passed as nullopt, not as an empty QUrl.
        const auto link = MeetingLink::detect(address.isEmpty() ? std::nullopt : std::optional(QUrl(address)),
                                              QString::fromUtf8(c.location), QString::fromUtf8(c.notes));
        EXPECT_EQ(link ? link->url.toString() : QString(), QString::fromUtf8(c.found));
    }
}

// Raw values must survive a round trip and are matched exactly; display names are separate texts.
TEST(MeetingLinkRecognition, RawValuesAndNames)
{
    // Asserted, because front() and back() below need a list that is not empty.
    ASSERT_EQ(MeetingLink::allServices().size(), 12);
    EXPECT_EQ(MeetingLink::allServices().front(), Service::meet);
    EXPECT_EQ(MeetingLink::allServices().back(), Service::discord);
    // Two services sharing a raw value would fail here, as it can lead back to only one of them.
    for (Service service : MeetingLink::allServices())
        EXPECT_EQ(MeetingLink::serviceFromRawValue(MeetingLink::rawValue(service)), service);
    EXPECT_EQ(MeetingLink::rawValue(Service::gotoMeeting), "gotoMeeting");
    EXPECT_EQ(MeetingLink::displayName(Service::gotoMeeting), "GoTo Meeting");
    EXPECT_EQ(MeetingLink::displayName(Service::chime), "Amazon Chime");
    // Case counts: "gotomeeting" differs from the accepted "gotoMeeting" by one capital. A null
    // string names no service.
    EXPECT_FALSE(MeetingLink::serviceFromRawValue(QStringLiteral("Zoom")));
    EXPECT_FALSE(MeetingLink::serviceFromRawValue(QStringLiteral("gotomeeting")));
    EXPECT_FALSE(MeetingLink::serviceFromRawValue(QString()));
}

// A Zoom address converts only when its path is j or w followed by digits alone; 12a3 already
// rules it out. Otherwise the result is nullopt, even for addresses that detect recognises.
TEST(MeetingLinkRecognition, NativeAddressesOnlyForMeetingNumbersAndTeams)
{
    struct Case {
        Service service;
        const char* web;
        const char* native; // empty: none
    };
    // In the first row the host stays acme.zoom.us, 123 moves from the path into confno, x=1 is
    // dropped, and pwd, tk and the second pwd follow in their old order. For Teams the scheme
    // changes and the host goes, while path and query stay, down to the bare question mark of an
    // empty query.
    const Case cases[] = {
        {Service::zoom, "https://acme.zoom.us/j/123?x=1&pwd=abc&tk=t&pwd=d",
         "zoommtg://acme.zoom.us/join?action=join&confno=123&pwd=abc&tk=t&pwd=d"},
        {Service::zoom, "https://zoom.us/w/55", "zoommtg://zoom.us/join?action=join&confno=55"},
        // Upper case is recognised but the native rule compares "j" exactly.
        {Service::zoom, "https://ZOOM.US/J/123", ""},
        {Service::zoom, "https://zoom.us/j/12a3", ""},
        {Service::zoom, "https://zoom.us/s/123", ""},
        {Service::zoom, "https://zoom.us/wc/join/123", ""},
        {Service::teams, "https://teams.live.com/meet/9", "msteams:/meet/9"},
        {Service::teams, "https://teams.microsoft.com/meet/9?", "msteams:/meet/9?"},
        {Service::meet, "https://meet.google.com/abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web);
        // The link is put together by hand, so the service comes from the row and detect has no
        // part in the result.
        const auto native = MeetingLink::nativeURL({c.service, QUrl(QString::fromUtf8(c.web))});
        EXPECT_EQ(native ? native->toString(QUrl::FullyEncoded) : QString(), QString::fromUtf8(c.native));
    }
}

} // namespace
} // namespace morvick
