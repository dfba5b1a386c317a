#pragma once

#include "engine/estimate/frame_sizes.h"
#include "engine/media/clip_samples.h"

#include <QList>

// Where the samples begin. A sample is decoded from a key frame (seeking to a place between two
// of them would decode everything from the one before it first), so it begins at the key frame
// nearest the place it is meant for: taking always the one before would move every sample
// earlier, by half the distance between key frames on average, and on a short clip keyed every
// two seconds leave its last seconds out of every sample.

namespace quarnel::engine::detail {

// The samples moved to the nearest of the key frames among `packets` (the input's packets near
// the samples' places, in any order, repeats allowed), each to its own, in order. A sample with
// no key frame left near it keeps its place.
ClipSamples samples_at_key_frames(const ClipSamples& samples, const QList<CodedFrame>& packets);

} // namespace quarnel::engine::detail
