/*
 * Works out which seconds of a clip a GIF covers, and writes times as plain decimal text. A start
 * or length at or below GIF_SECONDS_UNSET_MAX counts as not set when the stretch is measured. The
 * functions keep no state: each answers from the options and clip facts it is given.
 */
#include "engine/gif/gif_stretch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace quarnel::engine {

namespace detail {

QString seconds_text(double seconds) {
    if (std::isnan(seconds)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(seconds)) {
        return seconds < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    // The shortest digits that read back as the same number, in scientific form:
    // "[-]d[.ddd]e(+|-)XX"; then written out around the point.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds,
                                      std::chars_format::scientific);
    // to_chars writes no terminating zero, so result.ptr marks where the text ends.
    const std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e_pos = sci.find('e');
    const int exponent = std::stoi(std::string(sci.substr(e_pos + 1)));

    const bool negative = sci.front() == '-';
    std::string digits;
    for (const char c : sci.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string text;
    if (exponent < 0) {
        // 0.00025 arrives as "2.5e-04": digits "25" and exponent -4 give three zeros after the
        // point, then "25".
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto int_digits = static_cast<std::size_t>(exponent) + 1;
        // Too few digits to reach the point: 10.0 is "1e+01", so "1" is padded to "10" and ".0"
        // added.
        if (digits.size() <= int_digits) {
            text = digits + std::string(int_digits - digits.size(), '0') + ".0";
        } else {
            // 12.5 is "1.25e+01": two of the digits "125" go before the point.
            text = digits.substr(0, int_digits) + '.' + digits.substr(int_digits);
        }
    }
    if (negative) {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

QString gif_seconds_arg(double seconds) {
    // Tested first because clamp compares, and every comparison with NaN is false, so NaN would
    // pass through it.
    if (std::isnan(seconds)) {
        return seconds_text(0.0);
    }
    return seconds_text(std::clamp(seconds, -GIF_SECONDS_MAX, GIF_SECONDS_MAX));
}

} // namespace detail

bool gif_has_start(const GifOptions& opts) {
    return opts.start_sec > GIF_SECONDS_UNSET_MAX;
}

bool gif_has_length(const GifOptions& opts) {
    return opts.duration_sec > GIF_SECONDS_UNSET_MAX;
}

std::optional<double> gif_stretch_seconds(const GifOptions& opts,
                                          std::optional<double> clip_seconds) {
    const double start = gif_has_start(opts) ? opts.start_sec : 0.0;
    // A clip length that is zero, negative or not finite counts as unknown. With a clip of 12 s, a
    // start of 5 and a length of 10, the rest is 7 and so is the result; a start of 15 gives 0.
    if (clip_seconds && std::isfinite(*clip_seconds) && *clip_seconds > 0.0) {
        const double rest = std::max(0.0, *clip_seconds - start);
        return gif_has_length(opts) ? std::min(opts.duration_sec, rest) : rest;
    }
    if (gif_has_length(opts)) {
        return opts.duration_sec;
    }
    return std::nullopt;
}

bool gif_start_past_end(const GifOptions& opts, std::optional<double> clip_seconds) {
    return clip_seconds && plausible_duration(*clip_seconds) && opts.start_sec >= *clip_seconds;
}

std::optional<double> gif_last_frame_start(const MediaFacts& facts) {
    const std::optional<double> end = facts.picture_end ? facts.picture_end : facts.seconds;
    if (!end || !plausible_duration(*end) || !facts.fps || *facts.fps <= 0.0) {
        return std::nullopt;
    }
    // Frames begin on the rate's ticks: the last one on the last tick before the end, which a
    // length rounded up by a millisecond does not move.
    const double ticks = std::ceil((*end - FRAME_TIME_SLACK_SEC) * *facts.fps);
    // At 25 fps and an end of 10.0, ticks is ceil(249.975) = 250, so the last frame begins at 249
    // / 25 = 9.96. The max keeps an end shorter than the slack from giving a negative time.
    return std::max(0.0, (ticks - 1.0) / *facts.fps);
}

bool gif_start_after_last_frame(const GifOptions& opts, const MediaFacts& facts) {
    const std::optional<double> last = gif_last_frame_start(facts);
    // The slack lets a start within a millisecond after the last frame's tick still count as
    // reaching that frame.
    return gif_has_start(opts) && last && opts.start_sec > *last + FRAME_TIME_SLACK_SEC;
}

} // namespace quarnel::engine
