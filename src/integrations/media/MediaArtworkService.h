#pragma once

#include <QUrl>
#include <optional>

namespace morvick {

// Artwork addresses of the streaming service's image hosts only.
class MediaArtworkService {
public:
    // http or https without user or password, rewritten to https, on an allowed
    // host; none otherwise.
    static std::optional<QUrl> validatedArtworkURL(const QUrl& url);
    static bool isAllowedArtworkURL(const QUrl& url);
};

} // namespace morvick
