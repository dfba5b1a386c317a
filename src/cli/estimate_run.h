#pragma once

#include "cli/plan.h"
#include "config/i18n.h"
#include "queue/row_probes.h"
#include "queue/size_estimates.h"

#include <QObject>

#include <memory>

// --estimate: the size each file of the plan would come to, told to a reporter one file after
// the other (estimates share the processor: one at a time gives the first answer soonest). Each
// file is probed and asked what a run would ask it first, so that a file a run would refuse gets
// the run's own message. No file is written. An interrupt stops the running estimate and starts
// no other.

namespace quarnel::cli {

class Reporter;

class EstimateRun : public QObject {
    Q_OBJECT

public:
    EstimateRun(const Plan& plan, const config::I18n& i18n, Reporter& reporter,
                QObject* parent = nullptr);

    // Begins with the first file; finished() follows the last.
    void start();
    void interrupt();
    // 130 after an interrupt, 1 when a file had no estimate, 0 when every file had one.
    int exit_code() const;

Q_SIGNALS:
    // Every file has been told and every estimate's thread has ended.
    void finished();

private:
    void next();
    void take_facts(quint64 id, const engine::MediaFacts& facts);
    void take(quint64 id, std::optional<qint64> bytes);
    void fail(const QString& message);
    void finish_when_threads_end();

    const Plan& plan_;
    const config::I18n& i18n_;
    Reporter& reporter_;
    std::shared_ptr<const queue::Recipe> recipe_;
    queue::RowProbes probes_;
    queue::SizeEstimates estimates_;
    qsizetype at_ = 0;
    bool any_failed_ = false;
    bool interrupted_ = false;
    bool finishing_ = false;
};

} // namespace quarnel::cli
