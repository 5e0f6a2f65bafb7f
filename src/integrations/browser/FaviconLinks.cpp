/*
 * Finds icon addresses in a page's HTML and helps judge and decode them, without fetching
 * anything. For a page, iconLinks runs Scanner once over the text, gathers the link tags and the
 * base address, and only then resolves, filters and orders the candidates. Scanner passes its
 * attribute values through decodeEntities, so callers see decoded text. The remaining functions
 * stand alone: one unpacks data addresses, one sorts host addresses into public and not public,
 * and one builds the site's default icon address.
 */
#include "integrations/browser/FaviconLinks.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cctype>

namespace morvick::FaviconLinks {

namespace {

// Counted in characters of the encoded address, header included, not in decoded bytes. An address
// of exactly this length is still accepted.
constexpr qsizetype longestDataURL = 699'999;

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || c == QLatin1Char('-');
}

// Whether `text` holds `word` at `at`, ignoring case (ASCII).
bool startsAt(const QString& text, qsizetype at, QLatin1StringView word)
{
    // The length test must come first, because slicing beyond the end of the text is not allowed.
    return at + word.size() <= text.size()
        && QStringView(text).sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// A scan over the page, always moving forward.
class Scanner {
public:
    // Keeps only a reference, so the text must outlive the scanner.
    explicit Scanner(const QString& html)
        : m_html(html)
    {
    }

    // Calls `tag(name, attributes)` for each <link> and <base> tag.
    template <class Tag>
    void run(Tag tag)
    {
        const qsizetype n = m_html.size();
        qsizetype i = 0;
        while (i < n) {
            const qsizetype open = m_html.indexOf(QLatin1Char('<'), i);
            if (open < 0)
                return;
            // From here the position is just past "<", where a tag name would begin. When nothing
            // below matches, the search for the next "<" goes on from here, and closing tags match
            // nothing because of their slash.
            i = open + 1;
            if (startsAt(m_html, i, QLatin1StringView("!--"))) {
                const qsizetype end = m_html.indexOf(QLatin1StringView("-->"), i + 3);
                if (end < 0)
                    return; // an unclosed comment hides the rest
                i = end + 3;
                continue;
            }
            bool skipped = false;
            for (const QLatin1StringView raw : {QLatin1StringView("script"), QLatin1StringView("style")}) {
                // The character after the name must not continue it, so "<scripted>" is not taken
                // for a script. At the end of the text a null character stands in and counts as
                // the end of the name.
                if (startsAt(m_html, i, raw) && !isNameChar(i + raw.size() < n ? m_html[i + raw.size()] : QChar())) {
                    // Jumping over the whole element keeps markup written inside script strings or
                    // style text from being reported as real tags.
                    i = skipElement(i, raw);
                    skipped = true;
                    break;
                }
            }
            if (skipped)
                continue;
            for (const QLatin1StringView name : {QLatin1StringView("link"), QLatin1StringView("base")}) {
                const qsizetype after = i + name.size();
                if (startsAt(m_html, i, name) && (after >= n || !isNameChar(m_html[after]))) {
                    QHash<QString, QString> attributes;
                    const qsizetype end = readAttributes(after, attributes);
                    if (end < 0)
                        return; // an unclosed tag ends the scan
                    // The attributes live only for this turn of the loop, so the callback must
                    // copy what it wants to keep.
                    tag(QString(name), attributes);
                    i = end + 1;
                    break;
                }
            }
        }
    }

private:
    // Past the end of a script or style element opened at `at` (its name);
    // the end of the text when it never closes.
    qsizetype skipElement(qsizetype at, QLatin1StringView name)
    {
        const qsizetype n = m_html.size();
        // The opening tag first (quoted text may hold ">").
        qsizetype i = at + name.size();
        // Null means outside quotes; otherwise it holds the quote character that must come next to
        // close the text. In data-x="a>b" the inner ">" therefore does not end the tag.
        QChar quote;
        for (; i < n; ++i) {
            const QChar c = m_html[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        // Then its closing tag: "</name" with optional spaces before ">".
        while (i < n) {
            const qsizetype close = m_html.indexOf(QLatin1StringView("</"), i);
            if (close < 0)
                return n;
            qsizetype j = close + 2;
            // Only whitespace may stand between the name and ">", so "</scripts>" does not close a
            // script.
            if (startsAt(m_html, j, name)) {
                j += name.size();
                while (j < n && isSpace(m_html[j]))
                    ++j;
                if (j < n && m_html[j] == QLatin1Char('>'))
                    return j + 1;
            }
            // Not the wanted closing tag: the search resumes after this "</", which guarantees
            // progress.
            i = close + 2;
        }
        return n;
    }

    // Reads attributes from `at` to the tag's ">"; its position, or -1 when
    // the tag never closes.
    qsizetype readAttributes(qsizetype at, QHash<QString, QString>& attributes)
    {
        const qsizetype n = m_html.size();
        qsizetype i = at;
        while (i < n) {
            const QChar c = m_html[i];
            if (c == QLatin1Char('>'))
                return i;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // Stray quoted text belongs to no attribute.
                const qsizetype end = m_html.indexOf(c, i + 1);
                if (end < 0)
                    return -1;
                i = end + 1;
                continue;
            }
            // A name starts only at the beginning or after whitespace. In 1href="x" the letters
            // after the digit are passed over one by one instead of being read as href.
            if (!isNameChar(c) || (i > at && !isSpace(m_html[i - 1]))) {
                ++i;
                continue;
            }
            const qsizetype nameStart = i;
            while (i < n && isNameChar(m_html[i]))
                ++i;
            const QString name = m_html.sliced(nameStart, i - nameStart).toLower();
            qsizetype j = i;
            while (j < n && isSpace(m_html[j]))
                ++j;
            // The position still stands right after the name, so in "crossorigin href=x" the
            // search for a value has consumed nothing of href.
            if (j >= n || m_html[j] != QLatin1Char('='))
                continue; // no value: not an attribute we read
            ++j;
            while (j < n && isSpace(m_html[j]))
                ++j;
            if (j >= n)
                return -1;
            const QChar quote = m_html[j];
            QString value;
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const qsizetype end = m_html.indexOf(quote, j + 1);
                if (end < 0)
                    return -1;
                // The value lies between the quotes and may hold ">" or whitespace. Reading
                // resumes after the closing quote.
                value = m_html.sliced(j + 1, end - j - 1);
                i = end + 1;
            } else {
                qsizetype end = j;
                while (end < n && !isSpace(m_html[end]) && m_html[end] != QLatin1Char('>'))
                    ++end;
                // The value is empty because ">" follows directly, as in "href=>". Nothing is
                // stored, and the next turn of the loop sees the ">" and ends the tag.
                if (end == j) {
                    i = j;
                    continue;
                }
                value = m_html.sliced(j, end - j);
                i = end;
            }
            // Decoding waits until the value has been cut out, so a "&quot;" inside it cannot be
            // mistaken for the closing quote.
            attributes.insert(name, decodeEntities(value));
        }
        return -1;
    }

    const QString& m_html;
};

// Applied to resolved addresses, so a relative link is judged by the scheme it takes from its
// base. Other schemes, and data addresses that are not images, are dropped.
bool isIconCandidate(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || url.toString().toLower().startsWith(QLatin1String("data:image/"));
}

} // namespace

QString decodeEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i + 1);
        // References are short: a far semicolon ends no reference here.
        if (semicolon < 0 || semicolon - i > 12) {
            out += text[i++];
            continue;
        }
        // Lower case makes "&AMP;" and "&#X41;" work like their usual spellings.
        const QString name = text.sliced(i + 1, semicolon - i - 1).toLower();
        std::optional<char32_t> decoded;
        static const QHash<QString, char32_t> named{{QStringLiteral("amp"), U'&'}, {QStringLiteral("quot"), U'"'},
                                                    {QStringLiteral("apos"), U'\''}, {QStringLiteral("lt"), U'<'},
                                                    {QStringLiteral("gt"), U'>'}};
        if (const auto found = named.constFind(name); found != named.constEnd()) {
            decoded = *found;
        } else if (name.startsWith(QLatin1String("#"))) {
            const bool hex = name.startsWith(QLatin1String("#x"));
            const QString digits = name.mid(hex ? 2 : 1);
            // A reference without digits, such as "&#;", is refused here and stays as written.
            bool ok = !digits.isEmpty();
            for (const QChar c : digits)
                ok = ok && (hex ? std::isxdigit(c.toLatin1()) : std::isdigit(c.toLatin1())) && c.unicode() < 128;
            const qulonglong value = ok ? digits.toULongLong(&ok, hex ? 16 : 10) : 0;
            // Surrogates and values beyond the Unicode range are no characters of their own:
            // "&#65;" gives "A", while "&#xD800;" stays as written.
            if (ok && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                decoded = char32_t(value);
        }
        // Only the "&" is copied, so the text behind it is examined again: "&foo&lt;" becomes
        // "&foo<".
        if (!decoded) {
            out += text[i++];
            continue;
        }
        out += QString::fromUcs4(&*decoded, 1);
        // Continuing behind the semicolon means decoded text is not decoded again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = semicolon + 1;
    }
    return out;
}

QList<QUrl> iconLinks(const QString& html, const QUrl& page)
{
    std::optional<QUrl> base;
    // Links are kept until the scan is over, because a base tag further down also applies to the
    // links before it.
    QList<QHash<QString, QString>> links;
    Scanner(html).run([&](const QString& name, const QHash<QString, QString>& attributes) {
        if (name == QLatin1String("base")) {
            // The first base that resolves to a valid http or https address wins. An unusable one
            // leaves the place free for a later one.
            if (base || !attributes.contains(QStringLiteral("href")))
                return;
            const QUrl resolved = page.resolved(QUrl(attributes.value(QStringLiteral("href"))));
            const QString scheme = resolved.scheme().toLower();
            if (resolved.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
                base = resolved;
            return;
        }
        links.append(attributes);
    });
    QList<QUrl> groups[2];
    for (const QHash<QString, QString>& link : std::as_const(links)) {
        // The relation is compared by whole words: "shortcut icon" counts as an icon, "mask-icon"
        // does not.
        const QStringList tokens = link.value(QStringLiteral("rel")).toLower().split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const bool icon = tokens.contains(QLatin1String("icon"));
        const bool touch = tokens.contains(QLatin1String("apple-touch-icon"))
            || tokens.contains(QLatin1String("apple-touch-icon-precomposed"));
        const QString href = link.value(QStringLiteral("href")).trimmed();
        if ((!icon && !touch) || href.isEmpty())
            continue;
        const QUrl relative(href);
        if (!relative.isValid())
            continue;
        const QUrl candidate = base.value_or(page).resolved(relative);
        // A link that is both kinds goes into the first group, with the ordinary icons.
        if (candidate.isValid() && isIconCandidate(candidate))
            groups[icon ? 0 : 1].append(candidate);
    }
    QList<QUrl> ordered;
    // Shared by both groups, so an address declared as icon and as touch icon appears once, at its
    // place among the icons.
    QSet<QUrl> seen;
    for (const QList<QUrl>& group : groups)
        for (const QUrl& url : group)
            if (!seen.contains(url)) {
                seen.insert(url);
                ordered.append(url);
            }
    return ordered;
}

std::optional<QByteArray> dataURLBytes(const QUrl& address)
{
    const QString text = address.toString(QUrl::FullyEncoded);
    // The length is tested first, so an oversized address is refused before a lower-case copy of
    // it is made.
    if (text.size() > longestDataURL || !text.toLower().startsWith(QLatin1String("data:image/")))
        return std::nullopt;
    // The first comma ends the header; later ones belong to the payload.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QString header = text.left(comma);
    const QByteArray payload = text.mid(comma + 1).toUtf8();
    if (header.toLower().contains(QLatin1String(";base64"))) {
        // With this option one invalid character rejects the whole payload instead of being
        // skipped, which could yield damaged bytes.
        const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return decoded.decoded;
    }
    // Percent escapes must be whole.
    for (qsizetype i = 0; i < payload.size(); ++i)
        if (payload[i] == '%'
            && (i + 2 >= payload.size() || !std::isxdigit(uchar(payload[i + 1])) || !std::isxdigit(uchar(payload[i + 2]))))
            return std::nullopt;
    // Reached only when each "%" is followed by two hex digits; a payload ending in "%2" has been
    // refused above.
    return QByteArray::fromPercentEncoding(payload);
}

bool isPublicAddress(const QHostAddress& raw)
{
    if (raw.isNull())
        return false;
    bool mapped = false;
    // An IPv4 address wrapped in IPv6 is unwrapped and judged by the IPv4 ranges, so a private one
    // does not pass in its IPv6 form.
    const quint32 v4 = raw.toIPv4Address(&mapped);
    if (raw.protocol() == QAbstractSocket::IPv4Protocol || mapped) {
        const QHostAddress address(v4);
        const auto in = [&](const char* subnet) { return address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet))); };
        return !(in("0.0.0.0/8") || in("10.0.0.0/8") || in("100.64.0.0/10") || in("127.0.0.0/8") || in("169.254.0.0/16")
                 || in("172.16.0.0/12") || in("192.0.0.0/24") || in("192.0.2.0/24") || in("192.168.0.0/16")
                 || in("198.18.0.0/15") || in("198.51.100.0/24") || in("203.0.113.0/24") || in("224.0.0.0/4")
                 || in("240.0.0.0/4"));
    }
    const auto in = [&](const char* subnet) { return raw.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet))); };
    // Some of these ranges carry an IPv4 address inside an IPv6 one, such as 64:ff9b::/96 and
    // 2002::/16. They are refused whole, whatever address they carry.
    return !(raw.isLoopback() || in("::/128") || in("fc00::/7") || in("fe80::/10") || in("ff00::/8") || in("2001:db8::/32")
             || in("64:ff9b::/96") || in("::/96") || in("2002::/16"));
}

std::optional<QUrl> fallbackIconURL(const QUrl& page)
{
    if ((page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http")) || page.host().isEmpty())
        return std::nullopt;
    // Starting from a copy keeps the scheme, host and port of the page.
    QUrl icon = page;
    icon.setPath(QStringLiteral("/favicon.ico"));
    // A null string removes the query altogether, "?" included, and the fragment likewise:
    // "/a/b?x=1#top" ends up as "/favicon.ico".
    icon.setQuery(QString());
    icon.setFragment(QString());
    if (!icon.isValid())
        return std::nullopt;
    return icon;
}

} // namespace morvick::FaviconLinks
