#include "engine/estimate/frame_sizes.h"

#include <QRegularExpression>

#include <algorithm>

namespace quarnel::engine::detail {

namespace {

void in_presentation_order(QList<CodedFrame>& frames) {
    std::stable_sort(frames.begin(), frames.end(), [](const CodedFrame& a, const CodedFrame& b) {
        return a.seconds < b.seconds;
    });
}

// "1/25" -> 0.04; 0 when it is no time base.
double time_base_of(const QString& rational) {
    const QStringList parts = rational.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 2) {
        return 0.0;
    }
    const double num = parts.at(0).toDouble();
    const double den = parts.at(1).toDouble();
    return den > 0.0 ? num / den : 0.0;
}

} // namespace

QList<CodedFrame> frames_from_framecrc(const QString& text) {
    static const QRegularExpression TIME_BASE(QStringLiteral("^#tb 0:\\s*(\\S+)"));
    double tb = 0.0;
    QList<CodedFrame> frames;
    for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            const QRegularExpressionMatch m = TIME_BASE.match(line);
            if (m.hasMatch()) {
                tb = time_base_of(m.captured(1));
            }
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 6 || fields.at(0).trimmed() != QLatin1String("0")) {
            continue;
        }
        bool size_ok = false;
        CodedFrame frame;
        frame.seconds = fields.at(2).trimmed().toDouble() * tb;
        frame.duration = fields.at(3).trimmed().toDouble() * tb;
        frame.bytes = fields.at(4).trimmed().toLongLong(&size_ok);
        frame.key = std::none_of(fields.begin() + 6, fields.end(), [](const QString& field) {
            return field.trimmed().startsWith(QLatin1String("F="));
        });
        if (size_ok) {
            frames << frame;
        }
    }
    in_presentation_order(frames);
    return frames;
}

QList<CodedFrame> frames_from_probe_csv(const QString& text) {
    QList<CodedFrame> frames;
    for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = raw.trimmed().split(QLatin1Char(','));
        if (fields.size() < 4) {
            continue;
        }
        bool size_ok = false;
        CodedFrame frame;
        frame.seconds = fields.at(0).toDouble();
        frame.duration = fields.at(1).toDouble();
        frame.bytes = fields.at(2).toLongLong(&size_ok);
        frame.key = fields.at(3).startsWith(QLatin1Char('K'));
        if (size_ok) {
            frames << frame;
        }
    }
    in_presentation_order(frames);
    return frames;
}

QList<CodedFrame> frames_one_after_other(QList<CodedFrame> first, const QList<CodedFrame>& then) {
    if (first.isEmpty() || then.isEmpty()) {
        return first + then;
    }
    const CodedFrame& last = first.last();
    // A frame whose length is not told lasts as long as the one before it did.
    const double last_length = last.duration > 0.0 ? last.duration
                               : first.size() > 1
                                   ? last.seconds - first.at(first.size() - 2).seconds
                                   : 0.0;
    const double shift = last.seconds + last_length - then.first().seconds;
    for (CodedFrame frame : then) {
        frame.seconds += shift;
        first << frame;
    }
    return first;
}

} // namespace quarnel::engine::detail
