#pragma once

#include "config/i18n.h"
#include "engine/options/choice_ids.h"
#include "engine/options/goal.h"
#include "ui/widgets/choice_box.h"

#include <QObject>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

// The controls of a page's option rows. Each shows the value that its field holds, in the
// current language, and writes every change the user makes into the field before reporting it.

namespace quarnel::ui {

// Where an option's value lives, read and written as a QVariant.
struct OptionField {
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
};

// A member of the options a page hands to its job, as an option's field. The options must
// outlive the field.
template <typename Options, typename Value>
OptionField field_of(Options& options, Value Options::*member) {
    return {[&options, member] { return QVariant::fromValue(options.*member); },
            [&options, member](const QVariant& value) { options.*member = value.value<Value>(); }};
}

// A member of a type of the options, as the field of the catalogue list's ids: read where the
// user's choice enters and written where it is shown, nowhere else.
template <typename Options, typename Choice>
OptionField choice_field_of(Options& options, Choice Options::*member) {
    return {[&options, member] { return QVariant(engine::id_of(options.*member)); },
            [&options, member](const QVariant& value) {
                options.*member = engine::choice_or(value.toString(), options.*member);
            }};
}

// The goal list's field, where fitting under a size stands beside the goals: choosing it sets
// the options' size limit to `limit` and the goal to "optimal"; another goal clears the limit.
// `limit` keeps the size entered while another goal is chosen, and must outlive the field.
template <typename Options> OptionField goal_field_of(Options& options, qint64& limit) {
    return {[&options] {
                return QVariant(options.size_limit ? QString(engine::FIT_CHOICE_ID)
                                                   : engine::id_of(options.goal));
            },
            [&options, &limit](const QVariant& value) {
                const QString id = value.toString();
                if (id == engine::FIT_CHOICE_ID) {
                    options.size_limit = limit;
                    options.goal = engine::Goal::Optimal;
                } else {
                    options.size_limit.reset();
                    options.goal = engine::choice_or(id, options.goal);
                }
            }};
}

// The size entry's field: the limit entered, which is the options' own while they fit.
template <typename Options> OptionField limit_field_of(Options& options, qint64& limit) {
    return {[&limit] { return QVariant::fromValue(limit); },
            [&options, &limit](const QVariant& value) {
                limit = value.value<qint64>();
                if (options.size_limit) {
                    options.size_limit = limit;
                }
            }};
}

// The entries of a choice in the current language.
using ChoiceSource = std::function<Choices(const config::I18n&)>;

// One of the catalogue's option lists, as a choice source.
template <typename Id>
ChoiceSource catalogue_list(QList<std::pair<Id, QString>> (config::I18n::*list)() const) {
    return [list](const config::I18n& tr) { return choices_of((tr.*list)()); };
}

class OptionControl : public QObject {
    Q_OBJECT

public:
    // `parent` is the card that holds the row; `i18n` the page's catalogue.
    OptionControl(QWidget* parent, const config::I18n& i18n, OptionField field);

    // The control, for the row's right-hand column.
    virtual QWidget* widget() const = 0;
    // A line of its own under the control, if it has one.
    virtual QWidget* note() const { return nullptr; }
    // Shows the field's value, and the control's texts in the current language.
    virtual void show_value() = 0;
    // Why the value cannot be used, in the current language; empty when it can.
    virtual QString problem() const { return {}; }
    // Whether the field holds what the control shows: false while the user's text does not
    // read as a value, and the field still holds the last one that did.
    virtual bool holds_shown_value() const { return true; }
    // Brings the line under the control up to date with the world outside the options (a
    // program installed since it was shown).
    virtual void update_note() {}
    // Marks the control as the one whose value stands in the way, until the user changes it.
    void mark_problem();
    // The other options have changed: a control whose use hangs on them shows whether it can be
    // used now.
    virtual void follow_options() {}
    // Lets the user change the value, or not (while a job runs).
    virtual void set_enabled(bool enabled) { widget()->setEnabled(enabled); }

Q_SIGNALS:
    // The user changed the value; the field holds it already.
    void changed();

protected:
    // Keeps a value the user gave, clears the mark and reports the change.
    void take(const QVariant& value);

    const config::I18n& i18n_;
    OptionField field_;
};

// Why a choice cannot be used as things stand (a program it needs is missing), in the current
// language; empty when it can.
using ChoiceBlocker = std::function<QString(const QVariant& id, const config::I18n&)>;

// What a blocked entry is: one the user may still pick (a line under the box then says why it
// cannot be used), or one greyed in the list with the reason as its tooltip.
enum class BlockedEntries { Selectable, Unavailable };

// A read-only box of choices. An id the list lacks gives way to the list's first one. With a
// blocker, a line under the box says why the chosen entry cannot be used, while it cannot.
class ChoiceControl : public OptionControl {
    Q_OBJECT

public:
    ChoiceControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                  ChoiceSource choices, ChoiceBlocker blocker = {},
                  BlockedEntries blocked = BlockedEntries::Selectable);

    QWidget* widget() const override;
    QWidget* note() const override;
    void show_value() override;
    QString problem() const override;
    void update_note() override;

private:
    ChoiceSource choices_;
    ChoiceBlocker blocker_;
    BlockedEntries blocked_;
    ChoiceBox* box_;
    QLabel* note_ = nullptr;
};

// A slider over whole numbers, one step at a time, with a note under it that names the value.
class SliderControl : public OptionControl {
    Q_OBJECT

public:
    struct Note {
        const char* key;         // catalogue key of the note
        const char* placeholder; // its placeholder for the value
    };

    SliderControl(QWidget* parent, const config::I18n& i18n, OptionField field, int minimum,
                  int maximum, Note note);

    QWidget* widget() const override;
    QWidget* note() const override;
    void show_value() override;

private:
    void show_note();

    Note note_text_;
    QSlider* slider_;
    QLabel* note_;
};

// A single-line entry of a time: seconds, m:ss or h:mm:ss, read the same under every locale.
// An empty entry holds 0, which the field's owner reads as "not set". An entry with a
// placeholder key starts empty and shows that text while empty; one without starts at "0".
class TimeControl : public OptionControl {
    Q_OBJECT

public:
    TimeControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                const char* placeholder_key);

    QWidget* widget() const override;
    void show_value() override;
    // Text that is no time (a sign, letters, 1:75) says which forms are read.
    QString problem() const override;

private:
    const char* placeholder_key_;
    QLineEdit* entry_;
};

// An entry of a size limit with the usual limits to pick from (8, 10, 25, 50 and 100 MB); any
// other size can be typed, in decimal KB, MB or GB. The field holds the limit in bytes; text that
// is no size leaves it as it was and is named as the problem.
class SizeLimitControl : public OptionControl {
    Q_OBJECT

public:
    SizeLimitControl(QWidget* parent, const config::I18n& i18n, OptionField field);

    QWidget* widget() const override;
    void show_value() override;
    QString problem() const override;
    bool holds_shown_value() const override;

private:
    QComboBox* box_;
};

// A box to tick, whose text is the row's own label (the row's left column stays empty), with a
// tooltip from `tip_key`. The field holds a bool.
// Why a box cannot be ticked with the other options as they are (the encoder chosen cannot do
// it), in the current language; empty when it can.
using CheckBlocker = std::function<QString(const config::I18n&)>;

// A box to tick. With a blocker, a box that cannot be used with the other options is greyed and
// shown unticked, with a line under it saying why; the field keeps the user's choice for when it
// can be used again.
class CheckControl : public OptionControl {
    Q_OBJECT

public:
    CheckControl(QWidget* parent, const config::I18n& i18n, OptionField field, const char* key,
                 const char* tip_key, CheckBlocker blocker = {});

    QWidget* widget() const override;
    QWidget* note() const override;
    void show_value() override;
    void follow_options() override;
    void set_enabled(bool enabled) override;

private:
    bool blocked() const;

    const char* key_;
    const char* tip_key_;
    CheckBlocker blocker_;
    QCheckBox* box_;
    QLabel* note_ = nullptr;
    bool enabled_ = true;
};

// A line of text in the control's column that says how the options work together, without a
// value of its own (the field is unused).
class NoteControl : public OptionControl {
    Q_OBJECT

public:
    NoteControl(QWidget* parent, const config::I18n& i18n, const char* key);

    QWidget* widget() const override;
    void show_value() override;

private:
    const char* key_;
    QLabel* label_;
};

} // namespace quarnel::ui
