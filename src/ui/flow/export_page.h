#pragma once

#include "config/i18n.h"
#include "queue/end_notice.h"
#include "queue/estimate_queue.h"
#include "queue/job_queue.h"
#include "queue/recipe.h"
#include "ui/desktop/dialogs.h"
#include "ui/flow/job_report.h"
#include "ui/flow/options_card.h"
#include "ui/flow/size_forecast.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QPushButton;

// What every page is, whatever it makes: a view of its queue of files (one file chosen with
// Browse or dropped onto the page, or a list of them), the page's options, the output preview
// with "Show in folder", and the queue's run on the footer, from the checks before Export to
// the result box. A page adds only what is its own: its traits, its option rows, the recipe its
// options make, and what it asks before a run.
//
// One file is a queue of one, shown by its path; several are shown as a list (QueueList). Export
// runs the waiting files one after another with the options as they were at Export; the options
// stay locked until the run ends, and files added meanwhile join it. The queue's news reaches
// the footer through the page's pump, every 100 ms on the UI thread.
//
// The output card tells the truth: the name the next Export would write, the running file's
// output while it runs, and the file just written after a success, until another file or
// option is chosen.
//
// Before Export the card, and each row of a list, also tells the size the result would come to,
// worked out in the background one file at a time. An option change drops the figures at once
// and asks again once the options have settled for a moment; Export stops every estimate of
// every page, and none starts while a page runs.

namespace quarnel::ui {

class JobFooter;
class PathLabel;
class QueueList;
class RunFooter;

class ExportPage : public QWidget {
    Q_OBJECT

public:
    // What tells one page from another, besides its options and its recipe.
    struct Traits {
        const char* object_name;
        const char* name_key;         // the catalogue key of the page's name on its tab
        const char* browse_title_key; // the file dialog's title
        const char* output_hint_key;  // the output card's text while no file is chosen
        const char* tip_key;          // a tip under the output path, or nullptr
        const char* kept_tip_key;     // the output card's tooltip: what the result keeps
        bool weighted_log;            // the log frame's cell takes spare space
        int browse_inset;             // the Browse button's extra margin on each side
    };

    ~ExportPage() override;

    // The catalogue key of the page's name.
    QString name_key() const;
    // Re-labels the whole page in the current language of the shared catalogue.
    void apply_language();
    // A run of the page's queue is under way.
    bool busy() const;
    // Takes the file to convert, as Browse and a drop of one file do; while a list runs, the
    // file joins it.
    void choose_file(const QString& path);
    // Takes the files Browse or a drop brought: one file is chosen as ever; several replace the
    // one chosen and make a list; a list (idle or running) gets them appended.
    void add_files(const QStringList& paths);
    // The page's controls in the order the keyboard's Tab visits them, top to bottom.
    QList<QWidget*> focus_chain() const;
    // Stops the run, if any: the running file stops and no other starts. quiet: no result box
    // (the window is closing).
    void stop_job(bool quiet);

Q_SIGNALS:
    // A run of this page has ended and the page is ready again.
    void job_finished();
    // A run has ended with a file made or failed, told in the language (`lang`) it ran in, for
    // the desktop to show when the user is not looking at the window. Comes before the page's
    // own box, which waits for the user.
    void run_ended_notice(const quarnel::queue::EndNotice& notice, const QString& lang);

protected:
    ExportPage(QWidget* parent, config::I18n& i18n, Dialogs& dialogs, const Traits& traits);

    // Builds the cards around the page's option rows and shows every text. The page calls it
    // once, at the end of its constructor, when the fields the rows hold exist.
    void build(const QList<OptionRow>& rows);

    // What a run with the options as they are now does to each file.
    virtual std::shared_ptr<queue::Recipe> recipe() const = 0;

    // What the size before Export is worked out with, as the options stand now.
    struct Sizing {
        // The recipe whose result is estimated: for a goal fitted under a size, the goal's own
        // quality, which tells whether the clip fits as it is.
        std::shared_ptr<const queue::Recipe> recipe;
        // Names every option the estimate reads: the same key, the same size.
        QString key;
        // The goal fits under this size.
        std::optional<qint64> limit;
        // The fit never makes a result larger than its clip.
        bool limit_within_clip = false;
    };
    virtual Sizing sizing() const = 0;
    // Asks the user, when the options call for it, whether to go on: true to start the run.
    // facts is what the probe knows of the (longest) file, nothing while it has not answered.
    virtual bool confirm_start(const std::optional<engine::MediaFacts>& facts) {
        Q_UNUSED(facts);
        return true;
    }
    // The catalogue key of what would have helped the file of `row`, whose result is larger
    // than its input.
    virtual const char* larger_tip_key(const queue::FileRow& row) const = 0;
    // Whether the options make the picture of the file of `row` larger than it was (a fit's
    // result by the picture it made).
    bool enlarged(const queue::FileRow& row) const;

    // The option row with that key shows its value and entries again: what may be picked there
    // has changed.
    void show_option_again(const char* key);
    // After the one file's job failed, the page may offer another way to make it (the box that
    // asks then tells the failure too): true when it did.
    virtual bool offer_another_way(const queue::FileRow& row) {
        Q_UNUSED(row);
        return false;
    }
    // Exports again, as the button does, once the event under way is done.
    void export_again();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    config::I18n& i18n_;
    Dialogs& dialogs_;

private:
    // export_page.cpp: the user's actions.
    void connect_handlers();
    void connect_queue();
    void on_browse();
    void append_to_list(const QStringList& paths);
    void on_remove_row(quint64 id);
    void on_clear_list();
    // Once rows have gone while no run is under way, shows what is left: the list, one file, or
    // none.
    void settle();
    void on_options_changed();
    void set_controls_enabled(bool enabled);
    PageVoice voice() const;

    // page_view.cpp: what the cards show.
    // The one file of a one-file page, if any.
    const queue::FileRow* single_file() const;
    // The page shows its files as a list: more than one, or a run of a list under way.
    bool listing() const;
    void show_file_card();
    void show_list();
    void show_facts(quint64 id);
    void show_output_card();
    void show_output_frame();
    void show_output();
    void show_results_folder(const QStringList& outputs);
    // The status line while no run goes on.
    QString ready_text() const;

    // page_estimates.cpp: the sizes before Export.
    // The pages alive in this process: a run on one holds the estimates of all.
    static QList<ExportPage*>& pages();
    static bool any_page_busy();
    // Brings the estimates in line with the files and the options; holds them while a page runs.
    void ask_estimates();
    // An option changed: figures for other options go at once, new ones come once the options
    // have settled.
    void on_option_changed();
    void on_options_settled();
    QList<queue::EstimateQueue::File> files_to_estimate() const;
    Forecast forecast_of(const queue::FileRow& row) const;
    void show_estimate();

    // page_run.cpp: the run, from Export's checks to its end.
    void on_export();
    // Why the one file cannot go as things are, shown as the page shows its checks; false when
    // it can.
    bool refuse_export_of(const queue::FileRow& row, const queue::Recipe& recipe);
    void start_run(bool list, const std::shared_ptr<const queue::Recipe>& recipe);
    void on_file_began(quint64 id);
    void on_file_ended(quint64 id);
    void on_run_ended(bool halted);
    // Hands the run's end to the desktop, unless it was stopped or not run at all.
    void notice_run_end(bool list, bool halted, const config::I18n& run_texts);
    // Shows a refusal of the one file the way the page shows its own checks.
    // The recipe that refused it tells which option to mark.
    void show_refusal(const queue::FileRow& row, const queue::Recipe& recipe);
    void pump();
    // The status line of the run, in the language it started in.
    QString run_status() const;

    Traits traits_;
    queue::JobQueue* queue_;
    QTimer* pump_timer_;
    JobFooter* footer_ = nullptr;
    RunFooter* run_footer_ = nullptr;
    OptionsCard* options_ = nullptr;

    QLabel* input_title_ = nullptr;
    PathLabel* file_label_ = nullptr;
    QPushButton* browse_button_ = nullptr;
    QueueList* queue_list_ = nullptr;
    QLabel* output_title_ = nullptr;
    PathLabel* output_label_ = nullptr;
    QLabel* output_frame_ = nullptr;
    QLabel* estimate_label_ = nullptr;
    QLabel* tip_ = nullptr;
    QPushButton* show_folder_button_ = nullptr;

    queue::EstimateQueue* estimates_;
    QTimer* estimate_delay_;
    // Every shown option reads as what it shows: a size can be worked out.
    bool options_read_ = true;

    // The file the last export wrote, shown until another file or option is chosen.
    QString written_;
    // The status line shows "analyzing" until the probe answers, unless a run takes it first.
    bool status_awaits_probe_ = false;
    // The run under way is a list's (several files shown), not one file's.
    bool list_run_ = false;
    // The window is closing: the run's end shows no box.
    bool quiet_ = false;
    // The texts of the run under way, in the language it started in, and its recipe.
    std::unique_ptr<config::I18n> run_texts_;
    std::shared_ptr<const queue::Recipe> run_recipe_;
};

} // namespace quarnel::ui
