#pragma once

#include "cli/reporter.h"

// The run as programs read it: one JSON object per line on standard output and nothing else
// there.
//   {"event":"progress","file":…,"percent":…}
//   {"event":"progress","file":…,"elapsed_seconds":…}   while the job knows no length: no
//                                        percentage is made up, the time it has run is told
//   {"event":"done","file":…,"output":…,"input_bytes":…,"output_bytes":…}
//   {"event":"failed","file":…,"message":…}
//   {"event":"stopped","file":…}        the job an interrupt stopped
//   {"event":"not_started","file":…,"reason":"interrupted"}   at the end, for each file an
//                                        interrupt kept from starting
// Every file that started ends with exactly one done, failed or stopped line; every other file
// has one not_started line.

namespace quarnel::cli {

class JsonReporter : public Reporter {
public:
    void file_started(int number, int total, const queue::FileRow& file) override;
    void progress(const queue::FileRow& file, std::optional<qint64> seconds_left,
                  qint64 seconds_running) override;
    void file_ended(int number, int total, const queue::FileRow& file) override;
    void log_line(const QString& line) override;
    void stopping() override {}
    void run_ended(const QList<queue::FileRow>& files) override;
    void estimated(const QString& file, qint64 input_bytes, qint64 bytes, bool bound) override;
    void estimate_failed(const QString& file, const QString& message) override;

private:
    // The last percentage written for the running file, to one decimal, or the last whole
    // second it had run while it told none.
    std::optional<double> last_percent_;
    std::optional<qint64> last_second_;
};

} // namespace quarnel::cli
