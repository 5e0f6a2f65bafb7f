#pragma once

#include <QList>
#include <QString>
#include <optional>

class QJsonValue;
class QUrl;

namespace morvick {

// The lower-case extension of a URL's last path component, trailing slashes
// ignored ("Safari.app/" → "app").
QString urlPathExtension(const QUrl& url);
// Whether the URL names an application: a bundle or a desktop entry.
bool hasApplicationExtension(const QUrl& url);
bool isSpacerURL(const QUrl& url);

// A stored JSON array of URL strings; one bad element spoils the whole list.
std::optional<QList<QUrl>> urlListFromJson(const QJsonValue& value);

} // namespace morvick
