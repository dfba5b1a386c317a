#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// Tiny media files made on the spot with FFmpeg's lavfi sources, so the tests never depend
// on sample files.
namespace media {

struct ClipShape {
    int width = 160;
    int height = 120;
    double seconds = 1.0;
    int fps = 10;
    bool video = true;
    bool audio = true;
};

// The ffmpeg and ffprobe of the machine (from the PATH); empty when missing.
QString system_ffmpeg();
QString system_ffprobe();

// Writes a clip to path (the container follows the extension). Fails the calling test
// through QTest when ffmpeg does not succeed; returns whether it did.
bool make_clip(const QString& path, const ClipShape& clip = {});
// Clips made once and copied wherever a test wants one: FFmpeg runs once per name, not once per
// test case.
class ClipStock {
public:
    // Copies the clip `name` of that shape (made on first use) to `destination`; fails the
    // calling test through QTest and returns false when it cannot.
    bool copy_to(const QString& destination, const QString& name, const ClipShape& shape);

private:
    QTemporaryDir dir_;
};
// A clip of plain colour segments, each seconds_each long, in the given order (FFmpeg colour
// names such as "red"), 160x120 at 10 frames a second, without sound.
bool make_colour_clip(const QString& path, const QStringList& colours, double seconds_each);
// Moving colours under heavy grain, without sound, written at a high quality: a clip much
// larger than what it holds, for fitting under a size.
bool make_grain_clip(const QString& path, int width, int height, double seconds);
// A phone's motion photo as an MP4 holds it: a still of 1280x960 in one frame, first in the file
// and marked as the one to play, then the moving clip (320x240, 3 s at 30 frames a second, a
// moving test picture), then its sound. FFmpeg left to itself takes the still: the larger
// picture.
bool make_motion_photo(const QString& path);
inline constexpr int MOTION_PHOTO_STILL_STREAM = 0;
inline constexpr int MOTION_PHOTO_MOTION_STREAM = 1;
// A raw H.264 stream of 4 s at 320x240: no container, so no length before it has been read.
bool make_raw_h264(const QString& path);
// An empty file.
bool make_empty_file(const QString& path);
// The first bytes of a real clip, so the container header promises more than is there.
bool make_truncated_clip(const QString& path, const QString& scratch_dir);

struct ProbeInfo {
    bool ok = false;
    QString video_codec;
    QString audio_codec;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    QString format_name;
    int frames = 0; // video frames, counted (only when asked)
};
// What ffprobe says of a file (first video and audio stream, container duration).
ProbeInfo probe(const QString& path, bool count_frames = false);

// What a phone's clip carries besides its picture, as make_camera_clip writes it.
namespace camera {
inline constexpr char CREATION_TIME[] = "2021-06-05T14:30:15.000000Z";
// The same instant in Seoul's time, as QuickTime writes it.
inline constexpr char QUICKTIME_DATE[] = "2021-06-05T23:30:15+0900";
inline constexpr char TITLE[] = "Beach day";
inline constexpr char COMMENT[] = "first swim";
inline constexpr char MAKE[] = "Apple";
inline constexpr char MODEL[] = "iPhone 12";
inline constexpr char SOFTWARE[] = "16.1";
// ISO 6709, as phones write it.
inline constexpr char LOCATION[] = "+37.5665+126.9780+038.000/";
} // namespace camera

// A MOV clip as a phone writes it, 1 s with sound: the stored picture is 64x48, grainy grey with a
// white top-left quarter, and its display matrix turns it a quarter (shown 48x64); the
// container holds the creation time, QuickTime's creation date with its zone, title, comment,
// make, model, software and the location, both as plain and as QuickTime keys.
bool make_camera_clip(const QString& path);

// The tags ffprobe reads from a file, the keys in lower case (MKV writes them in upper case).
struct TagInfo {
    bool ok = false;
    QMap<QString, QString> format;
    QMap<QString, QString> video; // the first video stream's
    std::optional<int> rotation;  // the first video stream's display matrix, in degrees
    int width = 0;                // as stored, before any display matrix
    int height = 0;
};
TagInfo probe_tags(const QString& path);

// Which quarter of the first frame is the brightest, as ffmpeg decodes it (0 top left, 1 top
// right, 2 bottom left, 3 bottom right); with `autorotate` the display matrix turns it first,
// as a player does; without, as stored. -1 when it cannot be decoded.
int brightest_quarter(const QString& path, bool autorotate);

// An HDR phone clip as a test makes one: a moving test picture of 480x270, 2 s at 10 frames a
// second, turned from BT.709 into BT.2020 with the HLG or PQ transfer, 10-bit HEVC tagged as such;
// the PQ one also carries a mastering display (1000 nits) and a content light level (MaxCLL 1000).
enum class Hdr { Hlg, Pq };
bool make_hdr_clip(const QString& path, Hdr transfer);
// A black picture of 320x240 at 30 frames a second with a silent sound track, `seconds` long,
// coded as small as x264 and AAC go: a clip no conversion makes smaller.
bool make_black_clip(const QString& path, double seconds);
// A standard clip tagged BT.601 (SMPTE 170M), as old cameras write them.
bool make_bt601_clip(const QString& path);

// The reference of how an HDR frame looks in standard colour: FFmpeg's own tone mapping.
inline constexpr char TONE_MAP_REFERENCE[] =
    "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=hable:desat=0,"
    "zscale=t=bt709:m=bt709:r=tv,format=yuv420p";
// The mean saturation and luma (signalstats' SATAVG, YAVG) of the frame in the middle of a file,
// scaled to 640 pixels wide, after `chain` when one is given.
struct FrameColour {
    double saturation = 0.0;
    double luma = 0.0;
};
std::optional<FrameColour> middle_frame_colour(const QString& path, const QString& chain = {});

// What a file's first video stream says of its colours.
struct ColourInfo {
    QString pix_fmt;
    QString profile;
    QString primaries;
    QString transfer;
    QString matrix;
    QStringList side_data; // the types of its side data (mastering display, content light...)
};
ColourInfo probe_colour(const QString& path);

} // namespace media
