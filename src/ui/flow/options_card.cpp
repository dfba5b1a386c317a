/*
 * Turns a list of row descriptions into one card of live controls, then drives those controls as a
 * group. The row functions only pack a control's ingredients into a closure; nothing is built
 * until the constructor calls make_control() with the finished card as parent. From then on the
 * other methods walk rows_, which keeps the order of the list handed in. The row labels get their
 * text only in apply_language(), so a page calls it after building the card and whenever the
 * language changes.
 */
#include "ui/flow/options_card.h"

#include "ui/look/theme.h"
#include "ui/widgets/styled_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

// The label starts without text. Rows whose control carries its own label get one too, which stays
// empty, so the loops over the rows need no null check.
QLabel* add_row_label(QGridLayout* grid, int row) {
    QLabel* label = make_label(grid->parentWidget(), "primary", theme::font(13));
    label->setContentsMargins(16, 6, 8, 6);
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Shared by add_row_control(), which sets these margins, and show_rows(), which puts them back
// when a hidden row returns.
const QMargins CONTROL_CELL_MARGINS(0, 6, 14, 6);

QVBoxLayout* add_row_control(QGridLayout* grid, int row, QWidget* control) {
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(CONTROL_CELL_MARGINS);
    cell->addWidget(control);
    grid->addLayout(cell, row, 1);
    return cell;
}

// A line under a control, in the control's column, without a label of its own.
void add_row_note(QGridLayout* grid, int row, QWidget* note) {
    // No top margin: the 6 pixels below the control's own cell already part the two.
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(0, 0, 14, 6);
    // The whole column's width, so that a long note wraps rather than widening the card.
    cell->addWidget(note);
    grid->addLayout(cell, row, 1);
}

} // namespace

// The closure hands copies of its captures to the control, so one description can build a control
// more than once. Without a `shown` condition the row is always visible.
OptionRow choice_row(const char* key, ChoiceSource choices, OptionField field, Preview preview,
                     ChoiceBlocker blocker, BlockedEntries blocked) {
    return {key,
            [choices = std::move(choices), field = std::move(field), blocker = std::move(blocker),
             blocked](QWidget* card, const config::I18n& i18n) -> OptionControl* {
                return new ChoiceControl(card, i18n, field, choices, blocker, blocked);
            },
            preview,
            {}};
}

// `note` is copied as two bare pointers, so its strings have to outlive the row and its control,
// as string literals do.
OptionRow slider_row(const char* key, int minimum, int maximum, SliderControl::Note note,
                     OptionField field) {
    return {key,
            [minimum, maximum, note,
             field = std::move(field)](QWidget* card, const config::I18n& i18n) -> OptionControl* {
                return new SliderControl(card, i18n, field, minimum, maximum, note);
            },
            Preview::Stays,
            {}};
}

OptionRow time_row(const char* key, OptionField field, const char* placeholder_key) {
    return {key,
            [placeholder_key, field = std::move(field)](QWidget* card, const config::I18n& i18n)
                -> OptionControl* { return new TimeControl(card, i18n, field, placeholder_key); },
            Preview::Stays,
            {}};
}

// Marked as moving the preview, so text that does not read as a size makes preview_ready() false
// while the row is shown.
OptionRow size_limit_row(const char* key, OptionField field, std::function<bool()> shown) {
    return {key,
            [field = std::move(field)](QWidget* card, const config::I18n& i18n) -> OptionControl* {
                return new SizeLimitControl(card, i18n, field);
            },
            Preview::Moves, std::move(shown)};
}

// `key` serves twice: as the row's key, by which the card finds it, and as the text key of the box
// itself.
OptionRow check_row(const char* key, const char* tip_key, OptionField field, Preview preview,
                    std::function<bool()> shown, CheckBlocker blocker) {
    OptionRow row{key,
                  [key, tip_key, field = std::move(field), blocker = std::move(blocker)](
                      QWidget* card, const config::I18n& i18n) -> OptionControl* {
                      return new CheckControl(card, i18n, field, key, tip_key, blocker);
                  },
                  preview, std::move(shown)};
    row.own_label = true;
    return row;
}

OptionRow note_row(const char* key, std::function<bool()> shown) {
    OptionRow row{key,
                  [key](QWidget* card, const config::I18n& i18n) -> OptionControl* {
                      return new NoteControl(card, i18n, key);
                  },
                  Preview::Stays, std::move(shown)};
    row.own_label = true;
    return row;
}

// The column must already sit in a widget, which becomes the parent of this object and of the
// card. `i18n` is kept by reference and must outlive both.
OptionsCard::OptionsCard(QVBoxLayout* column, const config::I18n& i18n,
                         const QList<OptionRow>& rows)
    : QObject(column->parentWidget()), i18n_(i18n) {
    QFrame* card = make_card(column->parentWidget());
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 6, 0, 6);
    grid->setSpacing(0);
    grid->setColumnStretch(1, 1);
    int grid_row = 0;
    for (const OptionRow& row : rows) {
        OptionControl* control = row.make_control(card, i18n_);
        control->widget()->setObjectName(QLatin1String(row.key));
        QLabel* label = add_row_label(grid, grid_row);
        QVBoxLayout* cell = add_row_control(grid, grid_row++, control->widget());
        if (QWidget* note = control->note()) {
            // A note that its control has already named keeps that name.
            if (note->objectName().isEmpty()) {
                note->setObjectName(QLatin1String(row.key) + QStringLiteral("_note"));
            }
            add_row_note(grid, grid_row++, note);
        }
        if (row.preview == Preview::Moves) {
            connect(control, &OptionControl::changed, this, &OptionsCard::preview_moved);
        }
        // Any change may call for a row or dismiss one.
        connect(control, &OptionControl::changed, this, &OptionsCard::show_rows);
        // Connected last, since slots run in the order of their connection: whoever hears
        // `changed` finds the rows already shown or hidden to match.
        connect(control, &OptionControl::changed, this, &OptionsCard::changed);
        // Key and condition are copied, so the caller's list may go once the constructor returns.
        rows_.append(
            {QLatin1String(row.key), label, control, cell, row.shown, row.preview, row.own_label});
    }
    column->addWidget(card);
    show_rows();
}

// The conditions are asked afresh on each call, and one change can show or hide several rows.
void OptionsCard::show_rows() {
    for (const Shown& row : rows_) {
        const bool shown = !row.shown || row.shown();
        row.label->setVisible(shown);
        row.control->widget()->setVisible(shown);
        // A hidden row leaves no gap: its cell's margins go with it.
        row.cell->setContentsMargins(shown ? CONTROL_CELL_MARGINS : QMargins());
        // Hidden rows are told too, so that a control is up to date when its row comes back.
        row.control->follow_options();
    }
}

void OptionsCard::apply_language() {
    for (const Shown& row : rows_) {
        row.label->setText(row.own_label ? QString() : i18n_.t(row.key));
        row.control->show_value();
    }
    // Comes after the loop, so that controls follow the options with their new texts in place.
    show_rows();
}

// Keys are compared by their text, not by pointer. A key that no row has changes nothing.
void OptionsCard::show_value_of(const char* key) {
    for (const Shown& row : rows_) {
        if (row.key == QLatin1String(key)) {
            row.control->show_value();
        }
    }
}

void OptionsCard::set_enabled(bool enabled) {
    for (const Shown& row : rows_) {
        row.control->set_enabled(enabled);
    }
}

// Two passes, because the second stops at the first problem: in a single loop the notes of the
// rows below it would stay out of date. The text returned is never empty.
std::optional<QString> OptionsCard::check() {
    for (const Shown& row : rows_) {
        row.control->update_note();
    }
    for (const Shown& row : rows_) {
        if (row.shown && !row.shown()) {
            continue;
        }
        const QString problem = row.control->problem();
        if (!problem.isEmpty()) {
            row.control->mark_problem();
            return problem;
        }
    }
    return std::nullopt;
}

void OptionsCard::mark_problem(const char* key) {
    for (const Shown& row : rows_) {
        if (row.key == QLatin1String(key)) {
            row.control->mark_problem();
        }
    }
}

// Asks the conditions instead of the widgets' visibility, as `preview_moved` goes out before
// show_rows() has run, and a widget on a hidden page counts as invisible.
bool OptionsCard::preview_ready() const {
    for (const Shown& row : rows_) {
        const bool shown = !row.shown || row.shown();
        if (shown && row.preview == Preview::Moves && !row.control->holds_shown_value()) {
            return false;
        }
    }
    return true;
}

// Both questions are needed: a TimeControl showing 1:75 keeps the default holds_shown_value(),
// which is true, and only its problem() gives it away. Unlike check(), this marks nothing and
// updates no notes.
bool OptionsCard::values_ready() const {
    for (const Shown& row : rows_) {
        const bool shown = !row.shown || row.shown();
        if (shown && (!row.control->holds_shown_value() || !row.control->problem().isEmpty())) {
            return false;
        }
    }
    return true;
}

// Controls that are hidden or disabled at the moment are included.
QList<QWidget*> OptionsCard::controls() const {
    QList<QWidget*> widgets;
    for (const Shown& row : rows_) {
        // A note is read, not visited.
        if (row.control->widget()->focusPolicy() != Qt::NoFocus) {
            widgets.append(row.control->widget());
        }
    }
    return widgets;
}

} // namespace quarnel::ui
