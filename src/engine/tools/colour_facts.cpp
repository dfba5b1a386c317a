/*
 * Turns the colour tags and side data of one ffprobe stream into ColourFacts and draws conclusions
 * from them. colour_facts_from copies the tags, then hands the stream's side data to
 * take_side_data, which can also be called on its own to add another list to existing facts. The
 * member functions compute their answers from the stored fields on each call, so side data taken
 * in later can change the Dolby Vision and peak brightness answers.
 */
#include "engine/tools/colour_facts.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace quarnel::engine {

namespace {

// "33899/50000" -> 0.67798; nothing for anything else.
std::optional<double> rational(const QJsonValue& value) {
    const QStringList parts = value.toString().split(QLatin1Char('/'));
    bool num_ok = false;
    bool den_ok = false;
    // value() gives empty text for a part that is not there, so "5" without a slash fails at the
    // denominator instead of reading out of range.
    const double num = parts.value(0).toDouble(&num_ok);
    const double den = parts.value(1).toDouble(&den_ok);
    if (!num_ok || !den_ok || den <= 0.0) {
        return std::nullopt;
    }
    return num / den;
}

// A chromaticity in x265's master-display units of 0.00002.
QString x265_units(const QJsonObject& side, const char* x, const char* y) {
    const auto unit = [&](const char* key) {
        // Dividing 0.67798 by 0.00002 should give 33899, but floating-point division can land just
        // beside it, so the result is rounded, not cut off. A coordinate that cannot be read
        // counts as 0.
        return QString::number(
            std::lround(rational(side.value(QLatin1String(key))).value_or(0.0) / 0.00002));
    };
    return QStringLiteral("(%1,%2)").arg(unit(x), unit(y));
}

// The two luminances are overwritten even when this entry lacks them, while the primaries are
// replaced only when red_x is present. That one key stands for the whole set of coordinates.
void take_mastering_display(const QJsonObject& side, ColourFacts& facts) {
    facts.mastering_max_nits = rational(side.value(QStringLiteral("max_luminance")));
    facts.mastering_min_nits = rational(side.value(QStringLiteral("min_luminance")));
    if (!side.value(QStringLiteral("red_x")).isUndefined()) {
        facts.mastering_primaries = QStringLiteral("G") + x265_units(side, "green_x", "green_y") +
                                    QStringLiteral("B") + x265_units(side, "blue_x", "blue_y") +
                                    QStringLiteral("R") + x265_units(side, "red_x", "red_y") +
                                    QStringLiteral("WP") +
                                    x265_units(side, "white_point_x", "white_point_y");
    }
}

// A missing, non-numeric or zero level becomes empty, which lets peak_nits() fall back to the
// mastering display.
std::optional<int> positive(const QJsonValue& value) {
    const int number = value.toInt();
    return number > 0 ? std::optional(number) : std::nullopt;
}

} // namespace

// Only the transfer tag counts; the names must match exactly, and an empty or unknown one gives
// nothing.
std::optional<HdrTransfer> ColourFacts::hdr() const {
    if (transfer == QLatin1String("smpte2084")) {
        return HdrTransfer::Pq;
    }
    if (transfer == QLatin1String("arib-std-b67")) {
        return HdrTransfer::Hlg;
    }
    return std::nullopt;
}

bool ColourFacts::dolby_vision_without_base() const {
    // 1: HDR10, 2: SDR, 4: HLG, 6: HDR10 of a Blu-ray's dual layer. 0 (profiles 5 and 10.0) is
    // Dolby Vision's own colour space, which only its decoder turns into a picture.
    constexpr int SHOWABLE_BASES[] = {1, 2, 4, 6};
    // The profile is checked first because dolby_vision_base is 0 by default, which would
    // otherwise mark streams without a configuration record. Profile 5 with base 0 gives true,
    // profile 8 with base 1 gives false.
    return dolby_vision_profile &&
           std::ranges::find(SHOWABLE_BASES, dolby_vision_base) == std::ranges::end(SHOWABLE_BASES);
}

std::optional<double> ColourFacts::peak_nits() const {
    if (max_content_light) {
        return *max_content_light;
    }
    // The zero check is needed here because rational() accepts "0/10000" as 0.0. With a MaxCLL of
    // 1000 and a display peak of 4000, the answer is 1000.
    if (mastering_max_nits && *mastering_max_nits > 0.0) {
        return mastering_max_nits;
    }
    return std::nullopt;
}

namespace detail {

ColourFacts colour_facts_from(const QJsonObject& stream) {
    ColourFacts facts;
    facts.pixel_format = stream.value(QStringLiteral("pix_fmt")).toString();
    facts.range = stream.value(QStringLiteral("color_range")).toString();
    facts.matrix = stream.value(QStringLiteral("color_space")).toString();
    facts.transfer = stream.value(QStringLiteral("color_transfer")).toString();
    facts.primaries = stream.value(QStringLiteral("color_primaries")).toString();
    take_side_data(stream.value(QStringLiteral("side_data_list")).toArray(), facts);
    return facts;
}

// Entries of other types are skipped and leave the facts as they were; when a type occurs twice,
// the later entry wins.
void take_side_data(const QJsonArray& list, ColourFacts& facts) {
    for (const QJsonValue& value : list) {
        const QJsonObject side = value.toObject();
        const QString type = side.value(QStringLiteral("side_data_type")).toString();
        if (type == QLatin1String("DOVI configuration record")) {
            // A missing key reads as 0 and still sets the optional, so the record's presence alone
            // marks the stream as Dolby Vision.
            facts.dolby_vision_profile = side.value(QStringLiteral("dv_profile")).toInt();
            facts.dolby_vision_base =
                side.value(QStringLiteral("dv_bl_signal_compatibility_id")).toInt();
        } else if (type == QLatin1String("Content light level metadata")) {
            facts.max_content_light = positive(side.value(QStringLiteral("max_content")));
            facts.max_frame_average_light = positive(side.value(QStringLiteral("max_average")));
        } else if (type == QLatin1String("Mastering display metadata")) {
            take_mastering_display(side, facts);
        }
    }
}

} // namespace detail

} // namespace quarnel::engine
