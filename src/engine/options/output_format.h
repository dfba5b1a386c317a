#pragma once

#include "engine/options/choice_ids.h"

#include <QString>

#include <array>

// The container a video is written in: the input's own, or one chosen.

namespace quarnel::engine {

enum class OutputFormat { Same, Mp4, Mov, Mkv, M4v, Avi };

template <> struct ChoiceIds<OutputFormat> {
    static constexpr std::array<ChoiceId<OutputFormat>, 6> rows{{
        {OutputFormat::Same, QLatin1StringView("same")},
        {OutputFormat::Mp4, QLatin1StringView("mp4")},
        {OutputFormat::Mov, QLatin1StringView("mov")},
        {OutputFormat::Mkv, QLatin1StringView("mkv")},
        {OutputFormat::M4v, QLatin1StringView("m4v")},
        {OutputFormat::Avi, QLatin1StringView("avi")},
    }};
};

// The extension with its dot (".mp4"); empty for Same, which takes the input's.
QString format_extension(OutputFormat format);

} // namespace quarnel::engine
