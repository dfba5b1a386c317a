#include "ui/flow/export_page.h"

#include "ui/flow/queue_list.h"

#include <QLabel>
#include <QStyle>

#include <algorithm>

// The size each file would come to, before Export: which files are estimated and with what, the
// pause while any page converts, and the output card's line.

namespace quarnel::ui {

namespace {

void set_role(QLabel* label, const QString& role) {
    if (label->property("role").toString() != role) {
        label->setProperty("role", role);
        // The style sheet picks the colour by role: it must look again.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

} // namespace

QList<ExportPage*>& ExportPage::pages() {
    static QList<ExportPage*> living;
    return living;
}

bool ExportPage::any_page_busy() {
    return std::any_of(pages().cbegin(), pages().cend(),
                       [](const ExportPage* page) { return page->busy(); });
}

void ExportPage::ask_estimates() {
    // A conversion needs the machine more than a figure does.
    const bool hold = any_page_busy();
    if (hold) {
        estimates_->pause();
    }
    estimates_->set_files(files_to_estimate());
    // Options the figures were not worked out for: they go at once, and the new ones are asked
    // for once the options have stood still (a change the figures do not depend on, such as a
    // fit's limit, keeps them).
    if (!estimates_->settling() && sizing().key != estimates_->key()) {
        estimates_->settle();
        estimate_delay_->start();
    }
    if (!hold) {
        estimates_->resume();
    }
    show_estimate();
}

void ExportPage::on_option_changed() {
    options_read_ = options_->values_ready();
    // The options are still moving: the wait starts again.
    if (estimates_->settling()) {
        estimate_delay_->start();
    }
    ask_estimates();
    if (listing()) {
        show_list();
    }
}

void ExportPage::on_options_settled() {
    // Worked out even while an option's text does not read (its field keeps the last value that
    // did): the figure shows once the text reads again, and a half-typed size limit never drops
    // the figures, which do not depend on it.
    const Sizing now = sizing();
    estimates_->set_recipe(now.recipe, now.key);
    ask_estimates();
    if (listing()) {
        show_list();
    }
}

QList<queue::EstimateQueue::File> ExportPage::files_to_estimate() const {
    QList<queue::EstimateQueue::File> files;
    if (listing()) {
        for (const queue::FileRow& row : queue_->files().rows()) {
            if (row_to_convert(row)) {
                files.append({row.id, row.input});
            }
        }
        return files;
    }
    // The one file, whatever became of it before: Export converts it again. Not while the card
    // shows the file just written.
    const queue::FileRow* row = single_file();
    if (row != nullptr && written_.isEmpty() && row->state != queue::RowState::Running &&
        !(row->answered && row->facts.unreadable)) {
        files.append({row->id, row->input});
    }
    return files;
}

Forecast ExportPage::forecast_of(const queue::FileRow& row) const {
    Forecast forecast{estimates_->guess(row.id), std::nullopt, false, QString()};
    if (!options_read_) {
        // No figure for options that do not read as shown.
        forecast.guess.state = queue::SizeGuess::State::None;
        return forecast;
    }
    // While a page runs nothing is estimated: a figure still to come is not on its way.
    if (busy() && forecast.guess.state == queue::SizeGuess::State::Pending) {
        forecast.guess.state = queue::SizeGuess::State::None;
    }
    const Sizing now = sizing();
    if (now.limit) {
        const qint64 input = forecast.guess.input_bytes;
        // A fit never makes a video larger than its clip: a clip under the limit bounds itself.
        forecast.bound_is_clip = now.limit_within_clip && input > 0 && input <= *now.limit;
        forecast.bound = forecast.bound_is_clip ? input : *now.limit;
    }
    if (forecast.guess.state == queue::SizeGuess::State::Known &&
        forecast.guess.bytes > forecast.guess.input_bytes) {
        forecast.larger_tip = i18n_.t(QLatin1String(larger_tip_key(row)));
    }
    return forecast;
}

void ExportPage::show_estimate() {
    const queue::FileRow* row = single_file();
    std::optional<ForecastLook> look;
    if (row != nullptr && !busy() && written_.isEmpty() &&
        !(row->answered && row->facts.unreadable)) {
        look = card_forecast(forecast_of(*row), i18n_);
    }
    if (!look) {
        estimate_label_->hide();
        return;
    }
    estimate_label_->setText(look->text);
    set_role(estimate_label_, look->warning ? QStringLiteral("warning") : QStringLiteral("muted"));
    estimate_label_->show();
}

} // namespace quarnel::ui
