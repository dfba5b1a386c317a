#pragma once

// Lines that look like source code, the same every run, for the benches' screen-recording clips
// (ffmpeg's text drawing scrolls them).

#include <QString>
#include <QStringList>

#include <random>

namespace bench {

// `count` numbered lines, the numbers right-aligned in `number_width` characters.
inline QString code_lines(int count, int number_width) {
    const QStringList words{
        QStringLiteral("auto"),   QStringLiteral("const"),   QStringLiteral("return"),
        QStringLiteral("frame"),  QStringLiteral("palette"), QStringLiteral("width"),
        QStringLiteral("scale"),  QStringLiteral("filter"),  QStringLiteral("buffer"),
        QStringLiteral("queue"),  QStringLiteral("render"),  QStringLiteral("thread"),
        QStringLiteral("signal"), QStringLiteral("value"),   QStringLiteral("struct"),
        QStringLiteral("update"), QStringLiteral("index"),   QStringLiteral("int")};
    std::minstd_rand next(3);
    QString text;
    for (int line = 1; line <= count; ++line) {
        text += QStringLiteral("%1  ").arg(line, number_width);
        text += QString(static_cast<qsizetype>(next() % 4) * 4, QLatin1Char(' '));
        const auto words_on_line = 2 + next() % 7;
        for (unsigned long i = 0; i < words_on_line; ++i) {
            text += words.at(static_cast<qsizetype>(next() % words.size())) + QLatin1Char(' ');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace bench
