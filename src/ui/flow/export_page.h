#pragma once

#include "config/i18n.h"
#include "engine/jobs/handle.h"
#include "engine/media/frame_size.h"
#include "engine/tools/input_checks.h"
#include "ui/desktop/dialogs.h"
#include "ui/flow/file_queue.h"
#include "ui/flow/job_report.h"
#include "ui/flow/mailbox.h"
#include "ui/flow/options_card.h"

#include <QElapsedTimer>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QPushButton;
class QTimer;

// What every page is, whatever it makes: a file to convert (chosen with Browse or dropped onto
// the page, its length probed), the page's options, the output preview with "Show in folder",
// and one job at a time on the job footer, from the checks before Export to the result box.
// A page adds only what is its own: its traits, its option rows, the output name for an input
// and how its job starts with the options chosen.
//
// Jobs and probes report through the page's mailbox, which the page's pump empties every
// 100 ms on the UI thread.
//
// A page can hold many files: then the file card shows them as a list (QueueList) and Export
// runs them one after another with the options as they were at Export; the options stay locked
// until the list has run, so files added meanwhile run with the same ones. With one file the
// page is the one-file page.
//
// The output card tells the truth: the name the next Export would write, the running job's
// output while it runs, and the file just written after a success, until another file or
// option is chosen.

namespace quarnel::ui {

class JobFooter;
class PageJob;
class PathLabel;
class QueueList;

class ExportPage : public QWidget {
    Q_OBJECT

public:
    // What tells one page from another, besides its options and its job.
    struct Traits {
        const char* object_name;
        const char* name_key;         // the catalogue key of the page's name on its tab
        const char* browse_title_key; // the file dialog's title
        const char* output_hint_key;  // the output card's text while no file is chosen
        const char* tip_key;          // a tip under the output path, or nullptr
        const char* larger_tip_key;   // what to try when the result is larger than the input
        bool weighted_log;            // the log frame's cell takes spare space
        int browse_inset;             // the Browse button's extra margin on each side
    };

    ~ExportPage() override;

    // The catalogue key of the page's name.
    QString name_key() const;
    // Re-labels the whole page in the current language of the shared catalogue.
    void apply_language();
    bool busy() const;
    // Takes the file to convert, as Browse and a drop of one file do; while a list runs, the
    // file joins it.
    void choose_file(const QString& path);
    // Takes the files Browse or a drop brought: one file is chosen as ever; several replace the
    // one chosen and make a list; a list (idle or running) gets them appended.
    void add_files(const QStringList& paths);
    // The page's controls in the order the keyboard's Tab visits them, top to bottom.
    QList<QWidget*> focus_chain() const;
    // Stops the running job, if any, and the list's run with it: the files still waiting are
    // not started. quiet: no result box (the window is closing).
    void stop_job(bool quiet);

Q_SIGNALS:
    // A job of this page has ended and the page is ready again.
    void job_finished();

protected:
    // What the page's job is given when Export starts it.
    struct JobOrder {
        QString input;
        QString output;
        QString lang;
        JobSenders senders;
    };

    ExportPage(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, const Traits& traits);

    // Builds the cards around the page's option rows and shows every text. The page calls it
    // once, at the end of its constructor, when the fields the rows hold exist.
    void build(const QList<OptionRow>& rows);

    // The output path the page's options give for an input, before it is moved past the names
    // of existing files.
    virtual QString output_path_for(const QString& input) const = 0;
    // The frame the page's options make of an input frame.
    virtual engine::FrameSize output_frame_for(const engine::FrameSize& input) const = 0;
    // Why the options cannot be used on this file, as far as the probe knows it, or nothing.
    // The page marks the option in the way (mark_option).
    virtual std::optional<QString> refusal_for(const engine::MediaFacts& facts) {
        Q_UNUSED(facts);
        return std::nullopt;
    }
    // Asks the user, when the options call for it, whether to go on: true to start the job.
    // facts is what the probe knows of the file, nothing while it has not answered.
    virtual bool confirm_start(const std::optional<engine::MediaFacts>& facts) {
        Q_UNUSED(facts);
        return true;
    }
    // Starts the page's job with the options as they are now; returns at once.
    virtual engine::JobHandle start_job(const JobOrder& order) = 0;

    // Marks the option of that row as the one in the way.
    void mark_option(const char* key);

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    config::I18n& i18n_;
    Dialogs& dialogs_;

private:
    void connect_handlers();
    void on_browse();
    void start_probe(const QString& path);
    void show_facts(const engine::MediaFacts& facts);
    void on_options_changed();
    // Shows what the output card stands for now: the hint, the preview of the next output, the
    // running job's output or the file just written.
    void show_output_card();
    void show_output_frame();
    void show_output();
    // Why Export cannot start as things are, shown on the status line; false when it can.
    bool refuse_export();
    void on_export();
    void set_controls_enabled(bool enabled);
    void on_job_end(const engine::JobOutcome& outcome, bool quiet);
    void pump();
    PageVoice voice() const;

    // The list of files (file_queue, queue_list): what the page does when it holds several.
    bool listing() const { return list_mode_; }
    void append_to_list(const QStringList& paths);
    // Shows the one-file card or the list, as the number of files calls for.
    void show_file_card();
    void show_list();
    // Once a list is idle with one file or none left, the page is the one-file page again.
    void settle_list();
    void on_remove_row(quint64 id);
    void on_clear_list();
    void probe_list();
    void stop_list_probes();
    // Takes the list probes' answers out of the letters; returns the rest.
    QList<Letter> take_list_facts(QList<Letter> letters);
    void start_list();
    // Starts the next waiting file of the run, or ends the run when none is left.
    void start_next_file();
    void on_list_file_end(const engine::JobOutcome& outcome, bool quiet);
    void end_list_run(bool halted, bool quiet);
    // The status line while the list runs: "file 3 of 12 · 45% · about 6:10 left in all".
    QString list_status() const;
    // The status line while a list is idle: "12 files · 9 waiting".
    QString list_ready_text() const;
    void show_results_folder(const QStringList& outputs);

    Traits traits_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    QTimer* pump_timer_;
    JobFooter* footer_ = nullptr;
    PageJob* job_ = nullptr;
    OptionsCard* options_ = nullptr;

    QLabel* input_title_ = nullptr;
    PathLabel* file_label_ = nullptr;
    QPushButton* browse_button_ = nullptr;
    QLabel* output_title_ = nullptr;
    PathLabel* output_label_ = nullptr;
    QLabel* output_frame_ = nullptr;
    QLabel* tip_ = nullptr;
    QPushButton* show_folder_button_ = nullptr;

    std::optional<QString> file_path_;
    // What the probe found out about the chosen file; nothing until it has answered.
    std::optional<engine::MediaFacts> facts_;
    JobFiles job_files_;
    // The file the last export wrote, shown until another file or option is chosen.
    QString written_;
    quint64 last_errand_ = 0;
    quint64 probe_errand_ = 0;
    // The status line shows "analyzing" until the probe answers, unless a job takes it first.
    bool status_awaits_probe_ = false;
    engine::StopToken probe_token_;

    QueueList* queue_list_ = nullptr;
    FileQueue queue_;
    QueueRun run_;
    QElapsedTimer run_clock_;
    bool list_mode_ = false;
    // A run of the list is under way: Export was pressed and a file of it runs.
    bool list_running_ = false;
    // Stop was asked for (the button or the window closing): no further file starts.
    bool list_halt_ = false;
    std::optional<quint64> running_row_;
    struct ListProbe {
        quint64 row;
        engine::StopToken token;
    };
    // The list's probes under way, by errand number.
    QHash<quint64, ListProbe> list_probes_;
};

} // namespace quarnel::ui
