#pragma once

#include <QString>

class QUrl;

namespace morvick {

// The lower-case extension of a URL's last path component, trailing slashes
// ignored ("Safari.app/" → "app").
QString urlPathExtension(const QUrl& url);
bool hasApplicationExtension(const QUrl& url);
bool isSpacerURL(const QUrl& url);

} // namespace morvick
