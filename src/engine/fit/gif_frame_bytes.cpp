/*
 * Walks a GIF's blocks to find the bytes and showing time of its frames, then judges the size of a
 * whole GIF from one made of samples. GifReader holds the place in the data and a failure flag
 * that stays set; read_gif_layout moves it on block by block and cuts at the end of each image, so
 * head, frames and tail add up to the data's size. whole_gif_bytes needs only that layout and
 * tells lead-ins apart by the summed delays.
 */
#include "engine/fit/gif_frame_bytes.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

constexpr char EXTENSION = 0x21;
constexpr char IMAGE = 0x2C;
constexpr char TRAILER = 0x3B;
constexpr unsigned char GRAPHIC_CONTROL = 0xF9;
constexpr qsizetype SCREEN_DESCRIPTOR_END = 13;
// Counts the separator byte too, so the flags are the last byte, at offset 9.
constexpr qsizetype IMAGE_DESCRIPTOR_SIZE = 10;
constexpr int READ_LIMIT = 512 * 1024 * 1024;

// Reads a GIF's blocks in order; every read is checked against the data's end.
class GifReader {
public:
    explicit GifReader(const QByteArray& data) : data_(data) {}

    qsizetype at() const { return at_; }
    bool ended() const { return at_ >= data_.size(); }
    bool ok() const { return ok_; }
    // Past the end this reads 0 and leaves ok_ alone; only skip() records a failure.
    unsigned char byte(qsizetype offset = 0) const {
        const qsizetype where = at_ + offset;
        return where < data_.size() ? static_cast<unsigned char>(data_.at(where)) : 0;
    }
    void skip(qsizetype count) {
        at_ += count;
        ok_ = ok_ && at_ <= data_.size();
    }
    // A colour table of 2^(size+1) entries when the flags hold one.
    void skip_colour_table(unsigned char flags) {
        // The low three bits give the size: flags 0xF7 mean 2 << 7 = 256 entries of 3 bytes, 768
        // in all.
        if ((flags & 0x80) != 0) {
            skip(3 * (qsizetype{2} << (flags & 0x07)));
        }
    }
    // Data sub-blocks up to and with their zero-length end.
    void skip_sub_blocks() {
        while (ok_ && !ended() && byte() != 0) {
            skip(1 + byte());
        }
        // Steps over the zero length; when the data ended before it, this passes the end and
        // clears ok_.
        skip(1);
    }

private:
    const QByteArray& data_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// A graphic control extension's delay; at the reader's place after the introducer and label.
int delay_of(const GifReader& reader) {
    // Byte 0 is the sub-block's length and bytes 2 and 3 the delay, low byte first: 0x2C 0x01 is
    // 300 hundredths, 3 seconds.
    return reader.byte(0) >= 4 ? reader.byte(2) | (reader.byte(3) << 8) : 0;
}

} // namespace

std::optional<GifLayout> read_gif_layout(const QByteArray& gif) {
    if (gif.size() < SCREEN_DESCRIPTOR_END ||
        (!gif.startsWith("GIF87a") && !gif.startsWith("GIF89a"))) {
        return std::nullopt;
    }
    GifReader reader(gif);
    reader.skip(SCREEN_DESCRIPTOR_END);
    reader.skip_colour_table(static_cast<unsigned char>(gif.at(10)));
    GifLayout layout;
    layout.head = reader.at();
    // Moves only when an image ends, so extensions count towards the image after them.
    qsizetype frame_start = reader.at();
    int delay = 0;
    while (reader.ok() && !reader.ended() && reader.byte() != TRAILER) {
        const auto kind = static_cast<char>(reader.byte());
        if (kind == EXTENSION) {
            const bool control = reader.byte(1) == GRAPHIC_CONTROL;
            reader.skip(2);
            if (control) {
                delay = delay_of(reader);
            }
            reader.skip_sub_blocks();
        } else if (kind == IMAGE) {
            const unsigned char flags = reader.byte(IMAGE_DESCRIPTOR_SIZE - 1);
            reader.skip(IMAGE_DESCRIPTOR_SIZE);
            reader.skip_colour_table(flags);
            reader.skip(1); // the LZW code size
            reader.skip_sub_blocks();
            layout.frames << GifFrameBytes{reader.at() - frame_start, delay};
            frame_start = reader.at();
            // A delay holds for one image; without this a frame lacking its own control extension
            // would inherit it.
            delay = 0;
        } else {
            return std::nullopt;
        }
    }
    // Running out of data before the trailer means a cut-off GIF, even when whole frames were
    // read.
    if (!reader.ok() || reader.ended() || layout.frames.isEmpty()) {
        return std::nullopt;
    }
    layout.tail = gif.size() - frame_start;
    return layout;
}

std::optional<GifLayout> read_gif_layout_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > READ_LIMIT) {
        return std::nullopt;
    }
    return read_gif_layout(file.readAll());
}

std::optional<double> whole_gif_bytes(const GifLayout& samples, const GifSampleTiming& timing,
                                      double whole_frames) {
    if (samples.frames.isEmpty() || timing.sample_seconds <= 0.0) {
        return std::nullopt;
    }
    // A frame belongs to the sample its time falls in; a frame shown up to half a lead-in before a
    // sample's start already shows that sample's lead-in.
    const auto sample_of = [&timing](double seconds) {
        // At 10 fps with 0.5 second samples, a frame at 0.46 gives (0.46 + 0.05) / 0.5 = 1.02, so
        // sample 1, though delays in whole hundredths put it early.
        return static_cast<qint64>(
            std::floor((seconds + timing.lead_seconds / 2.0) / timing.sample_seconds));
    };
    double seconds = 0.0;
    qint64 sample = -1;
    double kept = 0.0;
    qsizetype kept_count = 0;
    for (const GifFrameBytes& frame : samples.frames) {
        const qint64 now = sample_of(seconds);
        // The first frame seen in a sample is its lead-in and is not counted; starting from -1
        // leaves out the GIF's first frame too.
        if (now == sample) {
            kept += static_cast<double>(frame.bytes);
            ++kept_count;
        }
        sample = now;
        seconds += frame.delay_cs / 100.0;
    }
    if (kept_count == 0) {
        return std::nullopt;
    }
    const double others = std::max(0.0, whole_frames - 1.0);
    // With a head of 800, a first frame of 20000, a tail of 1 and a mean of 3000, 101 frames come
    // to 20801 + 3000 * 100 = 320801 bytes.
    return static_cast<double>(samples.head + samples.frames.first().bytes + samples.tail) +
           kept / static_cast<double>(kept_count) * others;
}

} // namespace quarnel::engine
