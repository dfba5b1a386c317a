#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Short stretches spread over a clip, for judging from a few seconds what the whole clip would
// come to.

namespace quarnel::engine {

struct ClipSamples {
    QList<double> starts; // seconds into the input
    double seconds_each = 2.0;

    double seconds() const { return seconds_each * static_cast<double>(starts.size()); }
};

// `count` stretches of `seconds_each`, spread evenly over `length` seconds from `from` on.
ClipSamples spread_samples(double from, double length, int count, double seconds_each);

// "-ss <start> -t <seconds> -i <input>" for each sample, in order.
QStringList sample_inputs(const QString& input_path, const ClipSamples& samples);
// "[0:v:0][1:v:0]...concat=n=<count>:v=1:a=0": the samples' pictures one after the other.
QString sample_concat(const ClipSamples& samples);

} // namespace quarnel::engine
