#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

// What a page says of its icons, read without running anything of it.
namespace FaviconLinks {

// The icon addresses a page's HTML declares, best first: its "icon" links in
// document order, then its touch-icon links, relative ones resolved against
// the first usable <base> (else `page`), http(s) or data:image only, no
// address twice. Comments, scripts and styles are skipped. One pass over the
// text: no input, however malformed or large, costs more than its length.
QList<QUrl> iconLinks(const QString& html, const QUrl& page);

// Character references of an attribute value: numeric ones that name a
// Unicode scalar value, and amp, quot, apos, lt and gt; others stay as written.
QString decodeEntities(const QString& text);

// The bytes of a data:image address (base64 or percent-encoded); none for
// any other address, a malformed payload or an address over 699,999
// characters.
std::optional<QByteArray> dataURLBytes(const QUrl& address);

// Whether an address is on the public internet: never loopback, link-local,
// private, unique-local, multicast, unspecified or reserved.
bool isPublicAddress(const QHostAddress& address);

// The icon of the site itself ("/favicon.ico" of the page's origin); none
// for a page without a host or of another scheme than http(s).
std::optional<QUrl> fallbackIconURL(const QUrl& page);

} // namespace FaviconLinks

} // namespace morvick
