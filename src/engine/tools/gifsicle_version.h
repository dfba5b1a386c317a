#pragma once

#include "engine/tools/stop_token.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <compare>
#include <optional>

// Which gifsicle is at hand, and what it must be told so that every version it might be packs a
// GIF alike: the "smallest" goal's figures were measured with 1.93's --lossy.

namespace quarnel::engine {

struct GifsicleVersion {
    int major = 0;
    int minor = 0;
    auto operator<=>(const GifsicleVersion&) const = default;
};

// The first version with --lossy; an older one cannot make the goal at all.
inline constexpr GifsicleVersion GIFSICLE_LOSSY_SINCE{1, 92};
// From this version --lossy measures colour errors through a gamma of 2.2 and so changes far
// fewer pixels at the same level; --gamma=1 gives back the behaviour of the versions before.
inline constexpr GifsicleVersion GIFSICLE_GAMMA_LOSSY_SINCE{1, 96};
// How long `gifsicle --version` may take before it counts as unreadable.
inline constexpr std::chrono::milliseconds GIFSICLE_VERSION_TIMEOUT{10'000};

namespace detail {

// The version in `gifsicle --version`'s first line, "LCDF Gifsicle 1.93"; nothing when the text
// names none.
std::optional<GifsicleVersion> parse_gifsicle_version(const QString& version_output);

} // namespace detail

// "1.93".
QString gifsicle_version_text(GifsicleVersion version);

// What this version needs on its command line for --lossy to act as 1.92 to 1.95's does; nothing
// for a version without --lossy.
std::optional<QStringList> gifsicle_lossy_options(GifsicleVersion version);

// The version of the gifsicle at `path`, asked afresh (it may have been replaced since); nothing
// when it does not run or does not tell. A stop requested meanwhile kills the question.
std::optional<GifsicleVersion> gifsicle_version(const QString& path,
                                                const StopToken& stop = StopToken());

} // namespace quarnel::engine
