/*
 * Picks encoders by codec or by system.
 */
#include "engine/options/encoder.h"

namespace quarnel::engine {

Encoder processor_encoder_for(Codec codec) {
    for (const EncoderTraits& traits : ENCODERS) {
        if (traits.codec == codec && traits.family == EncoderFamily::Processor) {
            return traits.encoder;
        }
    }
    // Both codecs have a processor row in ENCODERS; this answers for one added without it.
    return Encoder::CpuH264;
}

Encoder default_encoder(Os os) {
    return os == Os::MacOS ? Encoder::CpuH265 : Encoder::CpuH264;
}

} // namespace quarnel::engine
