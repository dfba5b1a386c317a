/*
 * Shows a queue of files as scrolling rows of widgets and keeps them in step with the files it is
 * handed. show_queue drives it: it compares the file ids with order_, deletes the widgets of ids
 * that have gone, builds missing ones with make_row and refreshes each row through fill_row.
 * fill_row takes the state's text, tooltip and colour from row_look, which touches no widget. The
 * forecasts gathered on the way feed the sum under the rows. Clicks only emit signals, so a row
 * goes when a later show_queue no longer finds its id.
 */
#include "ui/flow/queue_list.h"

#include "engine/jobs/time_left.h"
#include "engine/text/size_text.h"
#include "engine/tools/input_checks.h"
#include "ui/look/theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quarnel::ui {

namespace {

// make_row and fit_height share this height, so the height of the list can be computed instead of
// measured.
constexpr int ROW_HEIGHT = 30;
// The list shows this many rows before it scrolls, so a long list leaves the options in view.
constexpr int VISIBLE_ROWS = 6;
constexpr int LENGTH_WIDTH = 48;
// Room for the sizes of a file done; a longer failure message ends in "…" there.
constexpr int STATE_WIDTH = 230;

// A label that ends in "…" when its text does not fit, instead of widening the window; the
// whole text is its tooltip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {}

    // A changed text replaces the tooltip too, so a caller that wants another tooltip must set it
    // after this call.
    void set_full_text(const QString& text) {
        if (text != this->text()) {
            setText(text);
            setToolTip(text);
        }
    }

    // A width of 0 lets a layout squeeze the label below its text; QLabel's own hint would ask for
    // more room.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Cuts the text at each paint to the width at hand. text() stays whole, so a label that grows
    // shows more of it without a new set_full_text.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), mode_, area.width()));
    }

private:
    Qt::TextElideMode mode_;
};

// Gives "…" until the row is answered, "—" for a length that is absent or not plausible, and
// otherwise whole seconds: 59.6 is rounded to 60 before clock_text formats it. The check must come
// before the rounding, as lround has no defined result for a value its type cannot hold.
QString length_text(const queue::FileRow& row) {
    if (!row.answered) {
        return QStringLiteral("\u2026");
    }
    const std::optional<double> seconds = row.facts.seconds;
    if (!seconds || !engine::plausible_duration(*seconds)) {
        return QStringLiteral("\u2014");
    }
    return engine::clock_text(static_cast<qint64>(std::lround(*seconds)));
}

} // namespace

QString row_state_text(const queue::FileRow& row, const config::I18n& tr) {
    switch (row.state) {
    case queue::RowState::Waiting:
        return tr.t(QStringLiteral("row_waiting"));
    case queue::RowState::Running:
        // A job that knows no length tells no percentage.
        return row.percent ? tr.t(QStringLiteral("row_running"),
                                  {{QStringLiteral("pct"), static_cast<qint64>(*row.percent)}})
                           : tr.t(QStringLiteral("row_running_no_length"));
    case queue::RowState::Done:
        return tr.text(QStringLiteral("row_done"),
                       {{QStringLiteral("sizes"),
                         engine::size_change_text(row.input_bytes, row.output_bytes)}});
    case queue::RowState::Failed:
        return tr.text(QStringLiteral("row_failed"),
                       {{QStringLiteral("message"), queue::short_message(row.message)}});
    case queue::RowState::Stopped:
        return tr.t(QStringLiteral("row_stopped"));
    }
    return {};
}

// A row not yet answered counts as one to convert; only an answer that says unreadable rules out a
// waiting or stopped row. show_queue uses this to choose the rows that get a forecast.
bool row_to_convert(const queue::FileRow& row) {
    return (row.state == queue::RowState::Waiting || row.state == queue::RowState::Stopped) &&
           !(row.answered && row.facts.unreadable);
}

// body_ starts without a parent; setWidget below makes the scroll area its owner. Members are
// built in the order the class declares them, so body_ must stay declared before rows_layout_,
// which is built on it.
QueueList::QueueList(QWidget* parent)
    : QWidget(parent), area_(new QScrollArea(this)), body_(new QWidget),
      rows_layout_(new QVBoxLayout(body_)), sum_(make_label(this, "secondary", theme::font(12))),
      note_(make_label(this, "muted", theme::font(11))), clear_(new QPushButton(this)) {
    setObjectName(QStringLiteral("queue_list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 8);
    column->setSpacing(4);

    body_->setProperty("role", QStringLiteral("scrollbody"));
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(0);
    // Takes up the spare height so that rows sit at the top. It must stay the last item:
    // show_queue inserts new rows just before it.
    rows_layout_->addStretch(1);
    area_->setWidget(body_);
    // The body follows the width of the viewport, so a long name is shortened in its row instead
    // of making the list scroll sideways.
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's colour shows through.
    area_->viewport()->setAutoFillBackground(false);
    column->addWidget(area_);

    sum_->setObjectName(QStringLiteral("queue_estimate"));
    sum_->setWordWrap(true);
    sum_->hide();
    column->addWidget(sum_);

    note_->setObjectName(QStringLiteral("queue_note"));
    note_->setWordWrap(true);
    column->addWidget(note_);

    clear_->setObjectName(QStringLiteral("queue_clear"));
    clear_->setProperty("role", QStringLiteral("link"));
    theme::apply_font(clear_, theme::font(12));
    clear_->setCursor(Qt::PointingHandCursor);
    auto* clear_row = new QHBoxLayout;
    clear_row->setContentsMargins(0, 0, 0, 0);
    clear_row->addWidget(clear_);
    clear_row->addStretch(1);
    column->addLayout(clear_row);
    connect(clear_, &QPushButton::clicked, this, [this] { Q_EMIT clear_requested(); });
}

// Builds one row with the parts that stay the same: name, path tooltip and the button's signal.
// Length and state are left empty for fill_row, and the caller puts the row in the layout and in
// rows_.
QueueList::RowWidgets QueueList::make_row(const queue::FileRow& row) {
    auto* widget = new QWidget(body_);
    widget->setObjectName(QStringLiteral("queue_row"));
    widget->setProperty("row_id", row.id);
    widget->setFixedHeight(ROW_HEIGHT);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    // The middle of a long name goes, so that its end and extension stay.
    auto* name = new ElidedLabel(widget, Qt::ElideMiddle);
    name->setObjectName(QStringLiteral("row_name"));
    name->setProperty("role", QStringLiteral("primary"));
    theme::apply_font(name, theme::font(13));
    name->set_full_text(QFileInfo(row.input).fileName());
    // Must follow set_full_text, which has just made the bare file name the tooltip; the whole
    // path replaces it.
    name->setToolTip(row.input);
    auto* length = make_label(widget, "muted", theme::font(12));
    length->setObjectName(QStringLiteral("row_length"));
    // The length and the state change while the list runs: at a fixed size their new texts
    // repaint them alone instead of laying out the whole page again.
    length->setFixedSize(LENGTH_WIDTH, ROW_HEIGHT);
    length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* state = new ElidedLabel(widget, Qt::ElideRight);
    state->setFixedSize(STATE_WIDTH, ROW_HEIGHT);
    state->setObjectName(QStringLiteral("row_state"));
    state->setProperty("role", QStringLiteral("secondary"));
    theme::apply_font(state, theme::font(12));

    auto* remove = new QPushButton(QStringLiteral("\u2715"), widget);
    remove->setObjectName(QStringLiteral("row_remove"));
    remove->setProperty("role", QStringLiteral("link"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setFixedWidth(28);
    add_focus_ring(remove);
    // The click comes after this call, when the row reference may no longer be valid, so the
    // lambda keeps a copy of the id alone.
    const quint64 id = row.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { Q_EMIT remove_requested(id); });

    // Only the name stretches. The other widths are fixed, so the name takes what is left.
    line->addWidget(name, 1);
    line->addWidget(length, 0);
    line->addWidget(state, 0);
    line->addWidget(remove, 0);
    return {widget, name, length, state, remove};
}

// Starts from the plain state text and replaces it only for a waiting row that is answered. An
// unreadable file comes first, then an enlargement, then the forecast. A stopped row therefore
// keeps its own text even when it is given a forecast.
RowLook row_look(const queue::FileRow& row, const config::I18n& tr,
                 const QueueList::FrameOf& frame_of, const std::optional<Forecast>& forecast) {
    RowLook look{row_state_text(row, tr), QString(), row.state == queue::RowState::Failed};
    // The whole message is a hover away.
    look.tooltip = look.warning ? row.message : look.text;
    if (row.state != queue::RowState::Waiting || !row.answered) {
        return look;
    }
    if (row.facts.unreadable) {
        look.text = tr.t(QStringLiteral("row_unreadable"));
        // The check is run for its message; if it returns none, the tooltip repeats the row's
        // text.
        look.tooltip =
            engine::validate_input_for_encode(row.input, tr.lang(), engine::StopToken(), false)
                .value_or(look.text);
        look.warning = true;
    } else if (row.facts.frame && frame_of) {
        const engine::FrameSize out = frame_of(*row.facts.frame);
        // Growth in one dimension is enough: 640×480 turned into 800×450 warns for its width
        // although its height shrinks.
        if (out.width > row.facts.frame->width || out.height > row.facts.frame->height) {
            look.text = tr.t(QStringLiteral("row_waiting_enlarged"));
            look.tooltip = look.text;
            look.warning = true;
        }
    }
    // row_forecast may have nothing to show, and then the look found so far stands.
    if (const std::optional<ForecastLook> size =
            forecast && !row.facts.unreadable ? row_forecast(*forecast, tr) : std::nullopt) {
        if (look.warning) {
            // The enlargement stays the row's news; the size is a hover away.
            look.tooltip += QLatin1Char('\n') + size->tooltip;
        } else {
            look = {size->text, size->tooltip, size->warning};
        }
    }
    return look;
}

void QueueList::fill_row(const RowWidgets& widgets, const queue::FileRow& row,
                         const config::I18n& tr, const FrameOf& frame_of,
                         const std::optional<Forecast>& forecast) {
    widgets.length->setText(length_text(row));
    // The picture before and after, a hover away.
    if (row.answered && row.facts.frame && frame_of) {
        const engine::FrameSize in = *row.facts.frame;
        // A known result_frame wins over the prediction, but the argument of value_or is worked
        // out first, so frame_of is called either way. A 1920×1080 file made 1280×720 reads
        // "1920×1080 → 1280×720".
        const engine::FrameSize out = row.result_frame.value_or(frame_of(in));
        widgets.length->setToolTip(QStringLiteral("%1\u00D7%2 \u2192 %3\u00D7%4")
                                       .arg(in.width)
                                       .arg(in.height)
                                       .arg(out.width)
                                       .arg(out.height));
    }
    // make_row creates this label as an ElidedLabel, while RowWidgets holds it as a QLabel. The
    // cast is not checked at run time, so the two places must change together.
    auto* state = static_cast<ElidedLabel*>(widgets.state);
    const RowLook look = row_look(row, tr, frame_of, forecast);
    // The text goes first: set_full_text overwrites the tooltip when the text changes, and the
    // next line puts the look's own tooltip in place.
    state->set_full_text(look.text);
    state->setToolTip(look.tooltip);
    // Set both ways, since a row that warned at one refresh may be plain at the next, for example
    // when new options no longer enlarge it.
    const QString role = look.warning ? QStringLiteral("warning") : QStringLiteral("secondary");
    if (state->property("role").toString() != role) {
        state->setProperty("role", role);
        // The style sheet picks the colour by role: it must look again.
        state->style()->unpolish(state);
        state->style()->polish(state);
    }
    widgets.remove->setVisible(row.state != queue::RowState::Running);
    widgets.remove->setToolTip(tr.t(QStringLiteral("queue_remove")));
    // The file name tells the rows' identical "✕" buttons apart for a screen reader.
    widgets.remove->setAccessibleName(tr.t(QStringLiteral("queue_remove")) + QLatin1Char(' ') +
                                      QFileInfo(row.input).fileName());
}

// order_ keeps the ids of the previous call until near the end, because the removal loop and the
// result both compare against them. With old ids 1, 2, 3 and new ids 2, 3, 4, row 1 is deleted,
// row 4 is built and the result is true.
bool QueueList::show_queue(const queue::FileList& files, const config::I18n& tr, bool running,
                           const FrameOf& frame_of, const ForecastOf& forecast_of) {
    QList<quint64> ids;
    for (const queue::FileRow& row : files.rows()) {
        ids.append(row.id);
    }
    // Rows that have gone lose their widgets; new ones are appended before the stretch.
    for (const quint64 id : std::as_const(order_)) {
        if (!ids.contains(id)) {
            // take drops the entry from rows_ and hands back its pointers; deleting the row widget
            // deletes its labels and button with it.
            delete rows_.take(id).row;
        }
    }
    QList<Forecast> forecasts;
    for (const queue::FileRow& row : files.rows()) {
        auto found = rows_.find(row.id);
        if (found == rows_.end()) {
            found = rows_.insert(row.id, make_row(row));
            rows_layout_->insertWidget(rows_layout_->count() - 1, found->row);
        }
        std::optional<Forecast> forecast;
        // Wider than the rows that display a size: a stopped or unanswered row adds to the sum
        // although row_look keeps its plain text.
        if (forecast_of && row_to_convert(row)) {
            forecast = forecast_of(row);
            forecasts.append(*forecast);
        }
        fill_row(*found, row, tr, frame_of, forecast);
    }
    const QString sum = list_forecast(forecasts, tr);
    sum_->setText(sum);
    sum_->setVisible(!sum.isEmpty());
    const bool changed = ids != order_;
    // Must come before fit_height, which counts the rows in order_.
    order_ = ids;
    note_->setText(tr.t(QStringLiteral("queue_note")));
    clear_->setText(literal_button_text(tr.t(QStringLiteral("queue_clear"))));
    clear_->setVisible(!running);
    fit_height();
    return changed;
}

// Walks order_ because a QHash has no useful order. A button dies with its row, so a chain taken
// earlier must be fetched again once show_queue returns true.
QList<QWidget*> QueueList::controls() const {
    QList<QWidget*> chain;
    for (const quint64 id : order_) {
        chain.append(rows_.value(id).remove);
    }
    chain.append(clear_);
    return chain;
}

// Past the limit, half a row more stays in view as a sign that the list goes on: 3 rows give 90, 6
// give 180, and 7 or more give 195. An empty list gives 0.
void QueueList::fit_height() {
    const int shown = std::min(static_cast<int>(order_.size()), VISIBLE_ROWS);
    area_->setFixedHeight(shown * ROW_HEIGHT + (order_.size() > VISIBLE_ROWS ? ROW_HEIGHT / 2 : 0));
}

} // namespace quarnel::ui
