#pragma once

#include "platform/MediaStreamPlayer.h"

namespace morvick {

// Players of the desktop's media backend, from the media module opened by the
// first player made. Without the module a player fails every item it is given.
class MediaBackendStreamPlayers final : public MediaStreamPlayers {
public:
    std::unique_ptr<MediaStreamPlayer> create() override;
};

} // namespace morvick
