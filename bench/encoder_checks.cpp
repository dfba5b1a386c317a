// What checking the hardware encoders costs at start.
//
// Runs the session's checks of every hardware encoder the program knows (NVENC and VideoToolbox,
// H.264 and HEVC) with the system's ffmpeg, all at once as the window does, and prints, for
// each round, the time start() took on the calling thread and the time until the last answer,
// then the medians and each encoder's verdict. Usage: bench_encoder_checks [rounds=5]

#include "queue/encoder_checks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quarnel;

namespace {

// Every encoder the program knows that runs on a device.
QList<engine::Encoder> hardware() {
    QList<engine::Encoder> encoders;
    for (const engine::EncoderTraits& traits : engine::ENCODERS) {
        if (engine::is_hardware(traits.encoder)) {
            encoders << traits.encoder;
        }
    }
    return encoders;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    std::vector<double> start_ms;
    std::vector<double> answered_ms;
    for (int round = 1; round <= rounds; ++round) {
        queue::EncoderChecks checks;
        QElapsedTimer clock;
        clock.start();
        checks.start(hardware());
        start_ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        while (checks.pending() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        answered_ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        std::printf("round %d: start() %.2f ms, every answer after %.0f ms\n", round,
                    start_ms.back(), answered_ms.back());
        if (round == rounds) {
            for (const engine::Encoder encoder : hardware()) {
                const auto check = checks.result(encoder);
                std::printf("  %-11s %s\n", qPrintable(engine::id_of(encoder)),
                            qPrintable(check ? engine::encoder_check_reason(*check, u"en"_qs)
                                             : QStringLiteral("(no answer)")));
            }
        }
    }
    std::printf("median: start() %.2f ms on the calling thread; all %lld checks answered after "
                "%.0f ms\n",
                median(start_ms), static_cast<long long>(hardware().size()), median(answered_ms));
    return 0;
}
