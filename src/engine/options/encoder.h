#pragma once

#include "common/os.h"
#include "engine/options/choice_ids.h"

#include <array>

// The video encoders, and what the rest of the program needs to know of each: what it writes
// and where it runs. How each is driven (its quality table, its command-line tokens) lives with
// the video conversion (engine/video/encoders).

namespace quarnel::engine {

enum class Encoder { CpuH264, CpuH265, VtbH264, VtbHevc, NvencH264, NvencHevc };

// What an encoder writes.
enum class Codec { H264, Hevc };

// Where an encoder runs: the processor, Apple's media engine, or an NVIDIA GPU. A device needs a
// check before it is trusted, keeps no two-pass statistics and gets advice of its own when it
// fails.
enum class EncoderFamily { Processor, VideoToolbox, Nvenc };

struct EncoderTraits {
    Encoder encoder;
    QLatin1StringView id;          // as the catalogue and the command line name it
    QLatin1StringView ffmpeg_name; // FFmpeg's name of the encoder
    Codec codec;
    EncoderFamily family;
};

inline constexpr std::array<EncoderTraits, 6> ENCODERS{{
    {Encoder::CpuH264, QLatin1StringView("cpu_h264"), QLatin1StringView("libx264"), Codec::H264,
     EncoderFamily::Processor},
    {Encoder::CpuH265, QLatin1StringView("cpu_h265"), QLatin1StringView("libx265"), Codec::Hevc,
     EncoderFamily::Processor},
    {Encoder::VtbH264, QLatin1StringView("vtb_h264"), QLatin1StringView("h264_videotoolbox"),
     Codec::H264, EncoderFamily::VideoToolbox},
    {Encoder::VtbHevc, QLatin1StringView("vtb_hevc"), QLatin1StringView("hevc_videotoolbox"),
     Codec::Hevc, EncoderFamily::VideoToolbox},
    {Encoder::NvencH264, QLatin1StringView("nvenc_h264"), QLatin1StringView("h264_nvenc"),
     Codec::H264, EncoderFamily::Nvenc},
    {Encoder::NvencHevc, QLatin1StringView("nvenc_hevc"), QLatin1StringView("hevc_nvenc"),
     Codec::Hevc, EncoderFamily::Nvenc},
}};

template <> struct ChoiceIds<Encoder> {
    static constexpr std::array<ChoiceId<Encoder>, ENCODERS.size()> rows = [] {
        std::array<ChoiceId<Encoder>, ENCODERS.size()> ids{};
        for (std::size_t i = 0; i < ENCODERS.size(); ++i) {
            ids[i] = {ENCODERS[i].encoder, ENCODERS[i].id};
        }
        return ids;
    }();
};

constexpr const EncoderTraits& traits_of(Encoder encoder) {
    for (const EncoderTraits& traits : ENCODERS) {
        if (traits.encoder == encoder) {
            return traits;
        }
    }
    return ENCODERS.front();
}

constexpr Codec codec_of(Encoder encoder) {
    return traits_of(encoder).codec;
}

constexpr EncoderFamily family_of(Encoder encoder) {
    return traits_of(encoder).family;
}

// Whether the encoder runs on a device rather than on the processor.
constexpr bool is_hardware(Encoder encoder) {
    return family_of(encoder) != EncoderFamily::Processor;
}

// Whether the encoder is tried once before it is offered as working: a device can be listed by
// FFmpeg and still fail at once. The processor's encoders of every FFmpeg build work.
constexpr bool needs_check(Encoder encoder) {
    return is_hardware(encoder);
}

// The share of H.264's bits the codec needs for the same look: what a fit's budget reckons with.
constexpr double codec_bits_share(Codec codec) {
    return codec == Codec::Hevc ? 0.65 : 1.0;
}

// The processor's encoder of the same codec: what a failed hardware encode may try instead.
Encoder processor_encoder_for(Codec codec);

// The encoder a new video page starts with: H.265 on macOS, where the media engine makes it
// cheap, H.264 elsewhere.
Encoder default_encoder(Os os = current_os());

} // namespace quarnel::engine
