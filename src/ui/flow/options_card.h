#pragma once

#include "config/i18n.h"
#include "ui/flow/option_controls.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QWidget;

// A page's options as data: one row per option, described once (its label, its control, the
// field it holds and whether a change moves the output preview), and the card that shows the
// rows and re-labels them by walking them.

namespace quarnel::ui {

// Whether changing an option changes the name of the file the page would write.
enum class Preview { Stays, Moves };

struct OptionRow {
    // The catalogue key of the row's label; also the object name of its control.
    const char* key;
    std::function<OptionControl*(QWidget* card, const config::I18n& i18n)> make_control;
    Preview preview = Preview::Stays;
    // Whether the row is shown as the options stand; always when empty. A hidden row's value
    // counts for nothing, and is not checked.
    std::function<bool()> shown;
    // The control carries the row's label itself (a box to tick, a note): the left column
    // stays empty.
    bool own_label = false;
};

// A row with a box of the source's choices; a blocker names a choice that cannot be used now.
OptionRow choice_row(const char* key, ChoiceSource choices, OptionField field,
                     Preview preview = Preview::Stays, ChoiceBlocker blocker = {},
                     BlockedEntries blocked = BlockedEntries::Selectable);
// A row with a slider from minimum to maximum and a note under it.
OptionRow slider_row(const char* key, int minimum, int maximum, SliderControl::Note note,
                     OptionField field);
// A row with an entry of a time; see TimeControl for the placeholder.
OptionRow time_row(const char* key, OptionField field, const char* placeholder_key = nullptr);
// A row with an entry of a size limit, shown only while `shown` says so.
OptionRow size_limit_row(const char* key, OptionField field, std::function<bool()> shown);
// A row with a box to tick that carries the text of `key`, shown while `shown` says so; greyed
// with the blocker's reason while it cannot be used.
OptionRow check_row(const char* key, const char* tip_key, OptionField field, Preview preview,
                    std::function<bool()> shown, CheckBlocker blocker = {});
// A row with the note of `key` alone, shown while `shown` says so.
OptionRow note_row(const char* key, std::function<bool()> shown);

class OptionsCard : public QObject {
    Q_OBJECT

public:
    // Adds the card with its rows to the column.
    OptionsCard(QVBoxLayout* column, const config::I18n& i18n, const QList<OptionRow>& rows);

    // Labels in the current language; every control shows the value its field holds.
    void apply_language();
    // The control of the row with that key shows its value and entries again (what may be
    // picked has changed).
    void show_value_of(const char* key);
    void set_enabled(bool enabled);
    // Why the options cannot be used as they are, or nothing. The first control in the way is
    // marked and takes the focus. The notes under the controls are brought up to date first.
    std::optional<QString> check();
    // Marks the control of the row with that key as the one in the way.
    void mark_problem(const char* key);
    // Whether every shown option that moves the output preview holds what it shows, so that the
    // preview names what Export would write with these options.
    bool preview_ready() const;
    // Whether every shown option holds what it shows and can be used as it is, so that a size
    // worked out with the options is the size of what the user sees.
    bool values_ready() const;
    // The controls in the order the rows stand, for the keyboard's focus chain.
    QList<QWidget*> controls() const;

Q_SIGNALS:
    // The user changed an option that moves the output preview.
    void preview_moved();
    // The user changed an option, whichever.
    void changed();

private:
    struct Shown {
        QString key;
        QLabel* label;
        OptionControl* control;
        QVBoxLayout* cell; // the control's cell in the card's grid
        std::function<bool()> shown;
        Preview preview;
        bool own_label;
    };

    // Shows the rows that the options call for, hides the others.
    void show_rows();

    const config::I18n& i18n_;
    QList<Shown> rows_;
};

} // namespace quarnel::ui
