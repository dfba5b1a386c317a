/*
 * Builds the column with the export and stop buttons, the progress bar, the status line and the
 * framed log, and turns fractions into bar positions. The constructor creates and names the
 * widgets but leaves the button texts empty until apply_language() runs. The bar has two modes
 * told apart by its range: set_progress() gives it a measured range, set_progress_unknown() an
 * empty one. The widgets themselves are reached through the header's accessors.
 */
#include "ui/flow/job_footer.h"

#include "ui/look/theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/log_panel.h"
#include "ui/widgets/neon_widgets.h"
#include "ui/widgets/styled_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quarnel::ui {

namespace {

// The bar's integer steps for the fraction 0 to 1.
constexpr int PROGRESS_STEPS = 1000;
// The log's fixed height in pixels; spare room in a weighted frame goes to the cell around it.
constexpr int LOG_HEIGHT = 140;

} // namespace

JobFooter::JobFooter(QWidget* parent, bool weighted_log)
    : QWidget(parent), export_btn_(new QPushButton(this)), stop_btn_(new QPushButton(this)),
      progress_(new QProgressBar(this)), status_(new QLabel(this)), log_(new LogPanel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    export_btn_->setObjectName(QStringLiteral("export_btn"));
    style_neon_primary_button(export_btn_);
    column->addWidget(export_btn_);
    stop_btn_->setObjectName(QStringLiteral("stop_btn"));
    style_stop_button(stop_btn_);
    // A hidden widget takes no room in the layout, so the stop button can later appear in the
    // export button's place without a gap now.
    stop_btn_->hide();
    column->addWidget(stop_btn_);

    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setProperty("role", QStringLiteral("progress"));
    progress_->setRange(0, PROGRESS_STEPS);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(8);
    column->addSpacing(10);
    column->addWidget(progress_);
    column->addSpacing(4);

    status_->setObjectName(QStringLiteral("status"));
    status_->setProperty("role", QStringLiteral("muted"));
    theme::apply_font(status_, theme::font(13));
    // Status texts can carry file names or messages; as plain text, characters such as < are shown
    // and not read as markup.
    status_->setTextFormat(Qt::PlainText);
    // A long notice (what the entries accept) wraps rather than widening the window.
    status_->setWordWrap(true);
    column->addWidget(status_);

    auto* frame = new QFrame(this);
    frame->setProperty("role", QStringLiteral("logframe"));
    auto* frame_grid = new QGridLayout(frame);
    frame_grid->setContentsMargins(8, 8, 8, 8);
    // Without these stretches the grid gives its one cell no declared claim to spare space.
    if (weighted_log) {
        frame_grid->setRowStretch(0, 1);
        frame_grid->setColumnStretch(0, 1);
    }
    log_->setObjectName(QStringLiteral("log"));
    log_->setTabChangesFocus(true);
    add_focus_ring(log_);
    // The log was created without a parent; from here on the frame owns it and deletes it.
    log_->setParent(frame);
    log_->setFixedHeight(LOG_HEIGHT);
    frame_grid->addWidget(log_, 0, 0);
    column->addSpacing(8);
    column->addWidget(frame);
}

void JobFooter::apply_language(const config::I18n& tr) {
    export_btn_->setText(literal_button_text(tr.t(QStringLiteral("export"))));
    stop_btn_->setText(literal_button_text(tr.t(QStringLiteral("stop"))));
}

void JobFooter::set_progress(double fraction) {
    // Returns before touching the range, so a busy bar stays busy on a NaN or an infinity.
    if (!std::isfinite(fraction)) {
        return;
    }
    // Ends the busy mode that set_progress_unknown() may have left, which lasts as long as the
    // range is 0 to 0.
    progress_->setRange(0, PROGRESS_STEPS);
    // Clamped first, then rounded to the nearest step: 0.4567 becomes step 457 and 1.2 becomes
    // 1000.
    progress_->setValue(
        static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * PROGRESS_STEPS)));
}

void JobFooter::set_progress_unknown() {
    // An empty range is Qt's busy bar.
    progress_->setRange(0, 0);
}

// Read back from the bar's step, so a fraction set as 0.4567 returns as 0.457. The value has
// meaning while the bar is in its measured mode.
double JobFooter::progress() const {
    return static_cast<double>(progress_->value()) / PROGRESS_STEPS;
}

} // namespace quarnel::ui
