#include "engine/estimate/picture_changes.h"

#include <cstdlib>

namespace quarnel::engine::detail {

namespace {

// The mean difference of a grey level (0 to 255) above which two thumbnails show different
// pictures. A moving pointer or a blinking caret stays near 0.1; a scrolled page or a new slide
// reaches several.
constexpr double CHANGE_LEVEL = 0.75;

double mean_difference(const uchar* a, const uchar* b) {
    long sum = 0;
    for (int i = 0; i < KEY_THUMB_BYTES; ++i) {
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    }
    return static_cast<double>(sum) / KEY_THUMB_BYTES;
}

} // namespace

KeyFrameChanges key_frame_changes(const QByteArray& thumbnails) {
    KeyFrameChanges found;
    found.key_frames = static_cast<int>(thumbnails.size() / KEY_THUMB_BYTES);
    const auto* bytes = reinterpret_cast<const uchar*>(thumbnails.constData());
    for (int k = 1; k < found.key_frames; ++k) {
        const uchar* current = bytes + static_cast<qsizetype>(k) * KEY_THUMB_BYTES;
        if (mean_difference(current - KEY_THUMB_BYTES, current) > CHANGE_LEVEL) {
            ++found.changes;
        }
    }
    return found;
}

} // namespace quarnel::engine::detail
