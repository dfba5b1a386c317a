#pragma once

#include <QByteArray>

// Where a clip's picture changes, told from its key frames alone: a key frame is a whole picture
// the decoder makes without the frames around it, so a look at every one of them over a long
// clip costs a fraction of decoding the clip. What changes between two key frames shows as a
// difference between their thumbnails.

namespace quarnel::engine::detail {

// The thumbnails' size: enough to see lines of text move or a slide change, too small to see a
// pointer move.
inline constexpr int KEY_THUMB_WIDTH = 32;
inline constexpr int KEY_THUMB_HEIGHT = 18;
inline constexpr int KEY_THUMB_BYTES = KEY_THUMB_WIDTH * KEY_THUMB_HEIGHT;

struct KeyFrameChanges {
    int key_frames = 0;
    int changes = 0; // key frames whose picture differs from the one before
};

// `thumbnails`: grey thumbnails of KEY_THUMB_BYTES each, one after the other (a last partial one
// is ignored).
KeyFrameChanges key_frame_changes(const QByteArray& thumbnails);

} // namespace quarnel::engine::detail
