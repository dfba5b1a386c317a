/*
 * Carries results from worker threads to the UI thread and sorts them there. The sender functions
 * wrap each callback value in a letter stamped with its errand and post it; take_all() empties the
 * box, and sort_mail() folds the letters into one Mail. The mutex guards the list alone, and
 * sorting works on the list already taken out, so it needs no lock.
 */
#include "ui/flow/mailbox.h"

namespace quarnel::ui {

void Mailbox::post(Letter letter) {
    const QMutexLocker lock(&mutex_);
    letters_.append(std::move(letter));
}

QList<Letter> Mailbox::take_all() {
    const QMutexLocker lock(&mutex_);
    // Swaps in an empty list under the lock, so a letter posted a moment later waits for the next
    // call and none is lost or read twice.
    return std::exchange(letters_, {});
}

namespace {

Letter letter_of(quint64 errand, Letter::Kind kind) {
    Letter letter;
    letter.errand = errand;
    letter.kind = kind;
    return letter;
}

} // namespace

Mail sort_mail(const QList<Letter>& letters, quint64 job_errand, quint64 probe_errand) {
    Mail mail;
    for (const Letter& letter : letters) {
        // Zero stands for no errand, so passing 0 for a job or probe that is not there matches
        // nothing.
        if (letter.errand == 0) {
            continue;
        }
        if (letter.kind == Letter::Kind::Probe) {
            if (letter.errand == probe_errand) {
                mail.probe = letter.facts;
            }
            continue;
        }
        if (letter.errand != job_errand) {
            continue;
        }
        switch (letter.kind) {
        case Letter::Kind::Progress:
            // Later letters overwrite earlier ones: 40, then 55 in one batch leaves 55. Log texts
            // are appended instead.
            mail.job.progress = letter.percent;
            break;
        case Letter::Kind::Done:
            mail.job.done = letter.outcome;
            break;
        case Letter::Kind::Log:
            mail.job.logs.append(letter.text);
            break;
        // Handled above; named here so that the switch covers every kind.
        case Letter::Kind::Probe:
            break;
        }
    }
    return mail;
}

JobSenders job_senders(const std::shared_ptr<Mailbox>& mailbox, quint64 errand) {
    // The braces fill JobSenders by position: progress, done, log. Each lambda copies the shared
    // pointer, which keeps the mailbox alive as long as the callback exists.
    return {[mailbox, errand](double percent) {
                Letter letter = letter_of(errand, Letter::Kind::Progress);
                letter.percent = percent;
                mailbox->post(std::move(letter));
            },
            [mailbox, errand](const engine::JobOutcome& outcome) {
                Letter letter = letter_of(errand, Letter::Kind::Done);
                letter.outcome = outcome;
                mailbox->post(std::move(letter));
            },
            [mailbox, errand](const QString& line) {
                Letter letter = letter_of(errand, Letter::Kind::Log);
                letter.text = line;
                mailbox->post(std::move(letter));
            }};
}

std::function<void(const engine::MediaFacts&)> probe_sender(const std::shared_ptr<Mailbox>& mailbox,
                                                            quint64 errand) {
    return [mailbox, errand](const engine::MediaFacts& facts) {
        Letter letter = letter_of(errand, Letter::Kind::Probe);
        letter.facts = facts;
        mailbox->post(std::move(letter));
    };
}

} // namespace quarnel::ui
