/*
 * Checks that mail from workers reaches a page only when it belongs to the errand the page is
 * waiting for. Senders are made for a mailbox and an errand number, take_all empties the mailbox,
 * and sort_mail keeps what matches the current job and probe numbers. Both tests post from a
 * single thread, so they do not exercise concurrent access.
 */
#include "ui/flow/mailbox.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quarnel;

// The road from worker threads to a page: what a pump run takes, and what it drops.
class TestMailbox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void only_the_current_errands_are_read() {
        auto mailbox = std::make_shared<ui::Mailbox>();
        const ui::JobSenders old_job = ui::job_senders(mailbox, 1);
        const ui::JobSenders job = ui::job_senders(mailbox, 3);
        const auto old_probe = ui::probe_sender(mailbox, 2);
        const auto probe = ui::probe_sender(mailbox, 4);

        job.on_log(u"first"_s);
        old_job.on_log(u"late line of an ended job"_s);
        old_probe({100.0, engine::FrameSize{640, 480}});
        job.on_progress(10.0);
        job.on_log(u"second"_s);
        probe({7.5, std::nullopt});
        job.on_progress(20.0);
        old_job.on_done(engine::JobOutcome::failed(u"old"_s));
        job.on_done(engine::JobOutcome::succeeded());

        const ui::Mail mail = ui::sort_mail(mailbox->take_all(), 3, 4);
        QCOMPARE(mail.job.logs, (QStringList{u"first"_s, u"second"_s}));
        // Progress keeps just the latest value, 20 after 10, while log lines are gathered in the
        // order sent.
        QCOMPARE(mail.job.progress, std::optional<double>(20.0));
        QVERIFY(mail.job.done && mail.job.done->ok());
        QVERIFY(mail.probe);
        QCOMPARE(mail.probe->seconds, std::optional<double>(7.5));
        // The frame size sent by probe 2 must not fill the gap left by probe 4.
        QVERIFY(!mail.probe->frame);
        QVERIFY(mailbox->take_all().isEmpty());
    }

    void nothing_is_read_without_a_current_errand() {
        auto mailbox = std::make_shared<ui::Mailbox>();
        ui::job_senders(mailbox, 1).on_log(u"line"_s);
        ui::probe_sender(mailbox, 2)({});
        // 0 stands for no current errand; the senders above use 1 and 2, so nothing matches.
        const ui::Mail mail = ui::sort_mail(mailbox->take_all(), 0, 0);
        QVERIFY(mail.job.logs.isEmpty());
        QVERIFY(!mail.job.done);
        QVERIFY(!mail.probe);
    }
};

QTEST_GUILESS_MAIN(TestMailbox)

#include "test_mailbox.moc"
