#include "engine/media/kept_metadata.h"

#include "engine/media/path_utils.h"
#include "engine/text/log_text.h"

namespace quarnel::engine {

namespace {

// The brands of the input's file type, which the MOV demuxer gives as tags; the result has its
// own file type.
const QStringList BRAND_KEYS{QStringLiteral("major_brand"), QStringLiteral("minor_version"),
                             QStringLiteral("compatible_brands")};

QStringList cleared(const QStringList& keys) {
    QStringList args;
    for (const QString& key : keys) {
        // An empty value removes the key (in any letter case: MKV's tags are upper case).
        args << QStringLiteral("-metadata") << key + QLatin1Char('=');
    }
    return args;
}

} // namespace

const QStringList LOCATION_KEYS{
    QStringLiteral("location"),
    QStringLiteral("location-eng"),
    QStringLiteral("com.apple.quicktime.location.ISO6709"),
    QStringLiteral("com.apple.quicktime.location.accuracy.horizontal"),
    QStringLiteral("com.apple.quicktime.location.name"),
    QStringLiteral("com.apple.quicktime.location.body"),
    QStringLiteral("com.apple.quicktime.location.note"),
    QStringLiteral("com.apple.quicktime.location.role"),
    QStringLiteral("com.apple.quicktime.location.date"),
};

MetadataRoom metadata_room(const QString& output_path) {
    const QString ext = file_extension(output_path).toLower();
    if (ext == QLatin1String(".gif")) {
        return MetadataRoom::None;
    }
    if (ext == QLatin1String(".avi")) {
        return MetadataRoom::TitleAndComment;
    }
    return MetadataRoom::Everything;
}

QStringList metadata_args(const QString& output_path, bool keep_location) {
    if (metadata_room(output_path) == MetadataRoom::None) {
        return {};
    }
    // Named explicitly, the input's tags come with their creation time, which ffmpeg leaves out
    // when it copies them on its own.
    QStringList args{QStringLiteral("-map_metadata"), QStringLiteral("0")};
    args << cleared(BRAND_KEYS);
    if (!keep_location) {
        args << cleared(LOCATION_KEYS);
    }
    return args;
}

QStringList with_metadata_tags(const QStringList& muxer_args) {
    QStringList args = muxer_args;
    const qsizetype flags = args.indexOf(QStringLiteral("-movflags"));
    if (flags >= 0 && flags + 1 < args.size()) {
        // One -movflags only: a second one would replace the first.
        args[flags + 1] += QStringLiteral("+use_metadata_tags");
    }
    return args;
}

QString kept_metadata_line(const QString& output_path, bool keep_location, const QString& lang) {
    using detail::LogText;
    switch (metadata_room(output_path)) {
    case MetadataRoom::Everything:
        return detail::log_line(LogText::MetadataKept, lang,
                                detail::log_text(keep_location ? LogText::MetadataLocationKept
                                                               : LogText::MetadataLocationDropped,
                                                 lang));
    case MetadataRoom::TitleAndComment:
        return detail::log_line(LogText::MetadataKeptAvi, lang);
    case MetadataRoom::None:
        break;
    }
    return detail::log_line(LogText::MetadataKeptGif, lang);
}

} // namespace quarnel::engine
