/*
 * Takes the program from its arguments to its exit code. The language is settled first, because
 * the parser's messages and the reports are worded in it; then the arguments become a plan or an
 * early exit. A plan its recipe does not refuse goes to an estimate or to a real run. Both keep
 * their objects as locals while the event loop runs, and return the code given to
 * QCoreApplication::exit.
 */
#include "cli/program.h"

#include "cli/console.h"
#include "cli/estimate_run.h"
#include "cli/exit_codes.h"
#include "cli/interrupts.h"
#include "cli/json_reporter.h"
#include "cli/log_file.h"
#include "cli/people_reporter.h"
#include "cli/plan_parser.h"
#include "cli/run_notice.h"
#include "cli/runner.h"
#include "config/qt_translations.h"
#include "engine/tools/tool_location.h"

#include <QDateTime>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

int print_early_exit(const EarlyExit& early) {
    write_out(early.out);
    write_err(early.err);
    return early.code;
}

// JSON output never depends on the terminal; the reporter for people redraws its line only when
// standard output is one.
std::unique_ptr<Reporter> reporter_for(const Plan& plan, const config::I18n& i18n) {
    if (plan.json) {
        return std::make_unique<JsonReporter>();
    }
    return std::make_unique<PeopleReporter>(i18n, stdout_is_terminal());
}

// --estimate: the sizes only; no log, no file.
int estimate_plan(QCoreApplication& app, const Plan& plan, const config::I18n& i18n) {
    const std::unique_ptr<Reporter> reporter = reporter_for(plan, i18n);
    const InterruptWatch interrupts;
    EstimateRun run(plan, i18n, *reporter);
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &run, &EstimateRun::interrupt);
    QObject::connect(&run, &EstimateRun::finished, &app,
                     [&run] { QCoreApplication::exit(run.exit_code()); });
    // Starts from inside the event loop: QCoreApplication::exit does nothing before exec, so a run
    // that finished earlier would leave the loop without an end.
    QTimer::singleShot(0, &run, &EstimateRun::start);
    return app.exec();
}

int run_plan(QCoreApplication& app, const Plan& plan, const config::I18n& i18n) {
    if (plan.estimate) {
        return estimate_plan(app, plan, i18n);
    }
    // Handed to the runner even without a log path, in which case it is never opened here.
    LogFile log;
    if (plan.log_path) {
        if (const std::optional<QString> error = log.open(*plan.log_path)) {
            write_err(i18n.text(u"cli_log_unwritable"_s,
                                {{u"path"_s, *plan.log_path}, {u"error"_s, *error}}) +
                      u'\n');
            return EXIT_USAGE;
        }
        log.begin_run(
            i18n.text(u"cli_log_run"_s,
                      {{u"time"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                       {u"command"_s, shell_words(QCoreApplication::arguments().mid(1))}}));
    }
    const std::unique_ptr<Reporter> reporter = reporter_for(plan, i18n);
    const InterruptWatch interrupts;
    // The runner can ask has_fired directly when a file ends, without waiting for the interrupted
    // signal to be delivered.
    Runner runner(plan, i18n, *reporter, log, &InterruptWatch::has_fired);
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &runner, &Runner::interrupt);
    QObject::connect(&runner, &Runner::finished, &app, [&runner, &plan, &i18n] {
        // An interrupt came from the user at the terminal, who needs no word of it.
        if (plan.notify && !runner.interrupted()) {
            // Waits for the notification service before the exit below; the result is dropped, so
            // a notice that fails leaves the exit code alone.
            notify_run_end(i18n, runner.results());
        }
        QCoreApplication::exit(runner.exit_code());
    });
    QTimer::singleShot(0, &runner, &Runner::start);
    return app.exec();
}

} // namespace

int run_program(QCoreApplication& app) {
    engine::bootstrap_ffmpeg_env();
    // Name and version are set before parsing, since the text for --version is built from them.
    QCoreApplication::setApplicationName(u"quarnel-cli"_s);
    QCoreApplication::setApplicationVersion(QLatin1String(QUARNEL_APP_VERSION));
    const QStringList arguments = QCoreApplication::arguments();

    const std::variant<QString, EarlyExit> lang = language_of(arguments);
    if (const auto* early = std::get_if<EarlyExit>(&lang)) {
        return print_early_exit(*early);
    }
    const config::I18n i18n(std::get<QString>(lang));
    // The parser's own words (its headings, an unknown option) in the same language.
    config::use_qt_translation(i18n.lang());

    const std::variant<Plan, EarlyExit> parsed = parse_arguments(arguments, i18n);
    if (const auto* early = std::get_if<EarlyExit>(&parsed)) {
        return print_early_exit(*early);
    }
    // Refers into parsed, which must outlive the whole run.
    const Plan& plan = std::get<Plan>(parsed);
    // What the options cannot do on this computer at all (a hardware encoder that does not
    // work here) is refused before any file starts.
    if (const std::optional<QString> refusal = plan.recipe->run_refusal(i18n)) {
        write_err(*refusal + u'\n');
        return EXIT_USAGE;
    }
    return run_plan(app, plan, i18n);
}

} // namespace quarnel::cli
