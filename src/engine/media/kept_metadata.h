#pragma once

#include <QString>
#include <QStringList>

// What a result keeps of its input's metadata, container by container. Galleries sort a clip
// by the creation time its container holds, not by the file's date, so a result that lost it
// would land at the day it was converted. The picture's rotation needs nothing here: ffmpeg
// turns the frames upright as it decodes them, so every container (AVI and GIF have no place
// for a display matrix) shows them the right way up, and the scale filter sees the upright
// frame.

namespace quarnel::engine {

// The tags a container can take over from its input.
enum class MetadataRoom {
    // MP4, MOV, M4V and MKV: creation time, QuickTime's creation date with its zone, title,
    // comment, make, model and software (and the location, when it is kept).
    Everything,
    // AVI: its INFO list holds a title and a comment, but no creation time and no camera tags.
    TitleAndComment,
    // GIF: no tags at all; only the file's own date carries over.
    None,
};

// By the output path's extension, in any letter case; a name the program does not write counts
// as a container of everything, as ffmpeg's own muxer for it decides.
MetadataRoom metadata_room(const QString& output_path);

// The keys under which FFmpeg's demuxers hand over where a clip was filmed: the ISO 6709 text
// that phones write ("+37.5665+126.9780+038.000/") and QuickTime's location keys.
extern const QStringList LOCATION_KEYS;

// The arguments of a video result's metadata, after the input: the input's global and stream
// tags, without the input's file-type brands (the MP4 muxer would otherwise write them as tags
// of their own) and, unless kept, without the location. Empty for a GIF.
QStringList metadata_args(const QString& output_path, bool keep_location);

// The muxer's flags with QuickTime's key list added ("+use_metadata_tags"), the only way MP4
// and MOV keep arbitrary keys such as make, model and com.apple.quicktime.creationdate;
// other flags are left as they are.
QStringList with_metadata_tags(const QStringList& muxer_args);

// The log line that tells what the result keeps, in the language "ko" or "en".
QString kept_metadata_line(const QString& output_path, bool keep_location, const QString& lang);

} // namespace quarnel::engine
