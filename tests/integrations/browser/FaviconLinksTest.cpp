/*
 * Checks how icon addresses are found in a page's HTML, resolved against the page or its base, and
 * put in order of preference. The remaining cases cover the helpers around that: character
 * references, images held in data URLs, the test for public addresses and the fallback icon
 * address. All of them work on values passed in, so nothing is fetched.
 */
#include "integrations/browser/FaviconLinks.h"

#include <gtest/gtest.h>


namespace morvick::favicon_links_test {

using namespace FaviconLinks;

// Keeps the given order, which matters because comparing two lists also compares their order.
QList<QUrl> urls(std::initializer_list<const char*> texts)
{
    QList<QUrl> list;
    for (const char* text : texts)
        list.append(QUrl(QString::fromUtf8(text)));
    return list;
}

TEST(FaviconLinks, ThePagesIconLinksComeBestFirst)
{
    const QUrl page("https://x.test/dir/page?q=1");
    // The touch icon stands second in the first row's source but comes last in the result. The
    // first usable base wins: a second one is ignored, a javascript one is passed over. Duplicates
    // are judged after resolving, so "/a.png" and its full address count once.
    const struct {
        const char* html;
        QList<QUrl> links;
    } cases[] = {
        {R"H(<link rel="icon" href="/a.png"><LINK REL="apple-touch-icon" HREF='t.png'><link rel="shortcut icon" href=b.ico>)H",
         urls({"https://x.test/a.png", "https://x.test/dir/b.ico", "https://x.test/dir/t.png"})},
        {R"H(<base href="https://cdn.test/s/"><base href="https://other.test/"><link rel=icon href=i.png>)H",
         urls({"https://cdn.test/s/i.png"})},
        {R"H(<base href="javascript:void(0)"><base href="/b/"><link rel=icon href=i.png>)H", urls({"https://x.test/b/i.png"})},
        {R"H(<!-- <link rel=icon href=c.png> --><link rel=icon href=d.png>)H", urls({"https://x.test/dir/d.png"})},
        {R"H(<script type="x">var s = "<link rel=icon href=s.png>";</script ><style>a{}</style><link rel="icon" href="e.png">)H",
         urls({"https://x.test/dir/e.png"})},
        {R"H(<link rel="icon" href="/a.png?x=1&amp;y=2">)H", urls({"https://x.test/a.png?x=1&y=2"})},
        {R"H(<link rel="icon" href="javascript:alert(1)"><link rel="icon" href="data:image/png;base64,AAAA"><link rel=icon href="  ">)H",
         urls({"data:image/png;base64,AAAA"})},
        {R"H(<link rel="icon" href="/a.png"><link rel="icon" href="https://x.test/a.png"><link rel="stylesheet" href="s.css">)H",
         urls({"https://x.test/a.png"})},
        {R"H(<link rel="icon" title='a > b' href="/q.png">)H", urls({"https://x.test/q.png"})},
        // Broken pages: an unclosed tag or comment ends the scan, what came before stays.
        {R"H(<link rel="icon" href="a.png"><link rel="icon" href="b.png)H", urls({"https://x.test/dir/a.png"})},
        {R"H(<link rel="icon" href="a.png"><!-- <link rel=icon href=c.png>)H", urls({"https://x.test/dir/a.png"})},
        {R"H(<script><link rel=icon href=s.png>)H", {}},
        {R"H(<link rel="icon" href="a.png")H", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iconLinks(QString::fromUtf8(c.html), page), c.links) << c.html;
}

TEST(FaviconLinks, HugeAndHostilePagesCostOnlyTheirLength)
{
    const QUrl page("https://x.test/");
    // A huge attribute, thousands of unclosed quotes and tags.
    const QString huge = QStringLiteral("<link title=\"") + QString(4'000'000, QLatin1Char('a'))
        + QStringLiteral("\" rel=icon href=/h.png>");
    // No ">" ever comes, so no tag is complete. A scan that started over at each "<" would reread
    // the rest of 1.4 million characters 200,000 times.
    QString quotes;
    for (int i = 0; i < 200'000; ++i)
        quotes += QStringLiteral("<link '");
    // "</scrip" never closes the first script, so all that follows is script text up to the end.
    QString tags;
    for (int i = 0; i < 200'000; ++i)
        tags += QStringLiteral("<script><style></scrip");
    EXPECT_EQ(iconLinks(huge, page), urls({"https://x.test/h.png"}));
    EXPECT_TRUE(iconLinks(quotes, page).isEmpty());
    EXPECT_TRUE(iconLinks(tags, page).isEmpty());
    EXPECT_TRUE(iconLinks(QString(1'000'000, QLatin1Char('<')), page).isEmpty());
}

TEST(FaviconLinks, ReferencesAddressesAndHosts)
{
    // 0x41 is 65, the letter A, and 66 is B. An unknown name, a lone surrogate, a number above
    // 0x10FFFF and a reference without digits all stay as written.
    EXPECT_EQ(decodeEntities(QStringLiteral("&#x41;&#66;&AMP;&lt;&bogus;&#xD800;&#x110000;&#;&quot;&apos;&gt;")),
              QStringLiteral("AB&<&bogus;&#xD800;&#x110000;&#;\"'>"));
    // A character above 0xFFFF takes two UTF-16 units in a QString, so it must become a surrogate
    // pair.
    EXPECT_EQ(decodeEntities(QStringLiteral("&#x1F600;")), QString::fromUtf8("\xF0\x9F\x98\x80"));

    EXPECT_EQ(dataURLBytes(QUrl("data:image/png;base64,aGk=")), QByteArray("hi"));
    EXPECT_EQ(dataURLBytes(QUrl("data:image/svg+xml,%3Csvg%3E")), QByteArray("<svg>"));
    // Refused in turn: a space inside base64, a type that is no image, a missing comma and a body
    // that is too long.
    EXPECT_EQ(dataURLBytes(QUrl("data:image/png;base64,a Gk=")), std::nullopt);
    EXPECT_EQ(dataURLBytes(QUrl("data:text/html,hi")), std::nullopt);
    EXPECT_EQ(dataURLBytes(QUrl("data:image/png")), std::nullopt);
    EXPECT_EQ(dataURLBytes(QUrl("data:image/png," + QString(700'000, QLatin1Char('a')))), std::nullopt);

    const struct {
        const char* address;
        bool isPublic;
    } hosts[] = {{"8.8.8.8", true},       {"2606:4700::1111", true}, {"127.0.0.1", false}, {"10.1.2.3", false},
                 {"172.20.0.1", false},   {"192.168.1.1", false},    {"169.254.1.1", false}, {"100.64.0.1", false},
                 {"0.0.0.0", false},      {"224.0.0.1", false},      {"::1", false},       {"fe80::1", false},
                 {"fd12::1", false},      {"::ffff:127.0.0.1", false}, {"::ffff:8.8.8.8", true}, {"::", false}};
    for (const auto& h : hosts)
        EXPECT_EQ(isPublicAddress(QHostAddress(QString::fromLatin1(h.address))), h.isPublic) << h.address;

    // Scheme, host and port 8443 are kept, while path, query and fragment are replaced by
    // /favicon.ico. The ftp and file schemes have no fallback.
    EXPECT_EQ(fallbackIconURL(QUrl("https://x.test:8443/a/b?c=1#d")), QUrl("https://x.test:8443/favicon.ico"));
    EXPECT_EQ(fallbackIconURL(QUrl("ftp://x.test/")), std::nullopt);
    EXPECT_EQ(fallbackIconURL(QUrl("file:///tmp/a.html")), std::nullopt);
}

} // namespace morvick::favicon_links_test
