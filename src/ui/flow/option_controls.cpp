/*
 * Ties widgets to option fields, each reached through a get and a set function. A user's edit goes
 * through take(), which stores the value, clears the problem mark and emits changed();
 * show_value() goes the other way and refreshes texts and widgets. Where that refresh writes to a
 * slider, a size limit or a check box, signals are blocked so it does not come back as an edit.
 * problem() returns the reason why the present entry cannot be used, or an empty string, and
 * mark_problem() points the user to the control.
 */
#include "ui/flow/option_controls.h"

#include "engine/media/size_limit.h"
#include "engine/text/time_text.h"

#include "ui/look/theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/input_guards.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include <algorithm>

namespace quarnel::ui {

namespace {

constexpr int CONTROL_HEIGHT = 32;
// Room for the longest entry of the choices without the box growing with its text.
constexpr int CHOICE_MIN_CHARACTERS = 12;

// The style sheet draws a control with this property set in the warning colour.
void set_marked(QWidget* control, bool marked) {
    // An unset property reads as false, so an unmarked control is left alone. This also spares a
    // restyle on each keystroke, since take() clears the mark every time.
    if (control->property("problem").toBool() == marked) {
        return;
    }
    control->setProperty("problem", marked);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; taking the style
    // off and on again makes it do so.
    control->style()->unpolish(control);
    control->style()->polish(control);
}

} // namespace

OptionControl::OptionControl(QWidget* parent, const config::I18n& i18n, OptionField field)
    : QObject(parent), i18n_(i18n), field_(std::move(field)) {}

void OptionControl::take(const QVariant& value) {
    // Stored before changed() goes out, because listeners such as update_note() read the field and
    // would otherwise see the old value.
    field_.set(value);
    set_marked(widget(), false);
    Q_EMIT changed();
}

void OptionControl::mark_problem() {
    set_marked(widget(), true);
    widget()->setFocus(Qt::OtherFocusReason);
    // The card may scroll: the control comes into view.
    for (QWidget* holder = widget()->parentWidget(); holder != nullptr;
         holder = holder->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(holder);
        if (scroll != nullptr && scroll->widget() != nullptr) {
            // The whole control with a little room, not just an entry's text cursor.
            const QRect area(widget()->mapTo(scroll->widget(), QPoint(0, 0)), widget()->size());
            // ensureVisible() takes a point and margins around it, so half the size plus 12 covers
            // the whole control. A 200 by 32 control at (20, 300) gives the point (119, 315) with
            // margins of 112 and 28.
            scroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 12,
                                  area.height() / 2 + 12);
            // The nearest scroll area is the one moved; any further out stay as they are.
            break;
        }
    }
}

ChoiceControl::ChoiceControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                             ChoiceSource choices, ChoiceBlocker blocker, BlockedEntries blocked)
    : OptionControl(parent, i18n, std::move(field)), choices_(std::move(choices)),
      blocker_(std::move(blocker)), blocked_(blocked), box_(new ChoiceBox(parent)) {
    // The note exists only when there is a blocker that could fill it, so note() can return null
    // and update_note() has to test for that.
    if (blocker_) {
        note_ = make_label(parent, "warning", theme::font(12));
        note_->setWordWrap(true);
        note_->hide();
        connect(this, &OptionControl::changed, this, &ChoiceControl::update_note);
    }
    box_->setFixedHeight(CONTROL_HEIGHT);
    theme::apply_font(box_, theme::font(13));
    box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box_->setMinimumContentsLength(CHOICE_MIN_CHARACTERS);
    wheel_only_when_focused(box_);
    add_focus_ring(box_);
    connect(box_, &ChoiceBox::picked, this,
            [this](const QVariant& id) { guard_slot("option change", [&] { take(id); }); });
}

QWidget* ChoiceControl::widget() const {
    return box_;
}

void ChoiceControl::show_value() {
    // Asked for afresh on each refresh, as the entries depend on the language and the source may
    // offer others than before.
    const Choices choices = choices_(i18n_);
    const QVariant held = field_.get();
    const bool listed = std::any_of(choices.begin(), choices.end(),
                                    [&](const auto& entry) { return entry.first == held; });
    if (!listed && !choices.isEmpty()) {
        // A held value that is no longer offered gives way to the first entry: with a and b on
        // offer and c held, the field becomes a. It is set directly, not through take(), so
        // changed() is not emitted. An empty list leaves the field as it was.
        field_.set(choices.first().first);
    }
    box_->fill(choices, field_.get());
    // Has to follow fill(), as it addresses the entries by their index in the same list.
    if (blocker_ && blocked_ == BlockedEntries::Unavailable) {
        for (int i = 0; i < choices.size(); ++i) {
            box_->set_entry_unavailable(i, blocker_(choices.at(i).first, i18n_));
        }
    }
    update_note();
}

QWidget* ChoiceControl::note() const {
    return note_;
}

// The blocker is asked about the field's present value; an empty answer means the choice can
// stand.
QString ChoiceControl::problem() const {
    return blocker_ ? blocker_(field_.get(), i18n_) : QString();
}

void ChoiceControl::update_note() {
    if (note_ == nullptr) {
        return;
    }
    const QString text = problem();
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

SliderControl::SliderControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                             int minimum, int maximum, Note note)
    : OptionControl(parent, i18n, std::move(field)), note_text_(note),
      slider_(new QSlider(Qt::Horizontal, parent)),
      note_(make_label(parent, "muted", theme::font(12))) {
    note_->setObjectName(QLatin1String(note.key));
    // The range comes before the value: a new slider runs from 0 to 99 and would cut a value of
    // 150 down to 99.
    slider_->setRange(minimum, maximum);
    slider_->setSingleStep(1);
    // Qt's default page step is 10, which would leap over much of a short range.
    slider_->setPageStep(1);
    // Set before the connection below, so filling in the starting value does not count as a change
    // by the user.
    slider_->setValue(field_.get().toInt());
    wheel_only_when_focused(slider_);
    add_focus_ring(slider_);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        guard_slot("slider", [&] {
            take(value);
            // Comes after take(), because the note's number is read from the field and not from
            // the slider.
            show_note();
        });
    });
}

QWidget* SliderControl::widget() const {
    return slider_;
}

QWidget* SliderControl::note() const {
    return note_;
}

void SliderControl::show_value() {
    {
        // Without the blocker, valueChanged would run take() and announce a change nobody made.
        const QSignalBlocker blocker(slider_);
        slider_->setValue(field_.get().toInt());
    }
    show_note();
}

void SliderControl::show_note() {
    note_->setText(i18n_.t(QLatin1String(note_text_.key),
                           {{QLatin1String(note_text_.placeholder), field_.get().toInt()}}));
}

TimeControl::TimeControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                         const char* placeholder_key)
    : OptionControl(parent, i18n, std::move(field)), placeholder_key_(placeholder_key),
      entry_(new QLineEdit(parent)) {
    entry_->setFixedHeight(CONTROL_HEIGHT);
    theme::apply_font(entry_, theme::font(13));
    add_focus_ring(entry_);
    // Without a placeholder key the entry starts with a written "0", set before the connection so
    // it does not reach the field. With a key it starts empty and show_value() supplies the hint.
    if (placeholder_key_ == nullptr) {
        entry_->setText(QStringLiteral("0"));
        entry_->setPlaceholderText(QStringLiteral("0"));
    }
    connect(entry_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that cannot be read stores 0.0, the same as a real zero, so the field alone cannot
        // tell the two apart; problem() can, as it reads the entry again.
        guard_slot("time entry", [&] { take(engine::read_time_text(text).value_or(0.0)); });
    });
}

QWidget* TimeControl::widget() const {
    return entry_;
}

void TimeControl::show_value() {
    // The entry keeps the text as the user wrote it; only its placeholder speaks a language.
    if (placeholder_key_ != nullptr) {
        entry_->setPlaceholderText(i18n_.t(QLatin1String(placeholder_key_)));
    }
}

QString TimeControl::problem() const {
    // A blank entry is accepted and stands for the 0.0 that the field then holds.
    if (entry_->text().trimmed().isEmpty() || engine::read_time_text(entry_->text())) {
        return {};
    }
    return i18n_.text(QStringLiteral("time_unreadable"),
                      {{QStringLiteral("examples"), QLatin1String(engine::TIME_TEXT_EXAMPLES)}});
}

namespace {

// The limits people meet most: chat uploads, mail attachments, forms.
constexpr qint64 COMMON_LIMITS[] = {8'000'000, 10'000'000, 25'000'000, 50'000'000, 100'000'000};

} // namespace

SizeLimitControl::SizeLimitControl(QWidget* parent, const config::I18n& i18n, OptionField field)
    : OptionControl(parent, i18n, std::move(field)), box_(new QComboBox(parent)) {
    box_->setEditable(true);
    // Pressing Enter on a typed limit would otherwise add it to the list of common ones.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setFixedHeight(CONTROL_HEIGHT);
    theme::apply_font(box_, theme::font(13));
    for (const qint64 limit : COMMON_LIMITS) {
        // The first item added becomes current and puts its text in the edit. The connection is
        // made later, so this does not overwrite the field.
        box_->addItem(engine::size_limit_text(limit), limit);
    }
    wheel_only_when_focused(box_);
    add_focus_ring(box_);
    // Typing and picking both end up as the edit's text.
    connect(box_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        guard_slot("size limit", [&] {
            if (const std::optional<qint64> bytes = engine::parse_size_limit(text)) {
                take(QVariant::fromValue(*bytes));
            } else {
                // The field keeps the last limit that read; whoever shows the name it gives
                // asks problem() first, so that no other number is shown for this text.
                Q_EMIT changed();
            }
        });
    });
}

QWidget* SizeLimitControl::widget() const {
    return box_;
}

void SizeLimitControl::show_value() {
    const qint64 held = field_.get().toLongLong();
    // A value the user is typing stays as typed while it reads as the limit held.
    if (engine::parse_size_limit(box_->currentText()) == held) {
        return;
    }
    // Otherwise the text written here would come back through editTextChanged as an edit.
    const QSignalBlocker blocker(box_);
    box_->setEditText(engine::size_limit_text(held));
}

bool SizeLimitControl::holds_shown_value() const {
    // False while the edit holds text that does not parse: the field may then still say 25,000,000
    // from an earlier entry, although the box shows something else.
    return engine::parse_size_limit(box_->currentText()).has_value();
}

QString SizeLimitControl::problem() const {
    if (engine::parse_size_limit(box_->currentText())) {
        return {};
    }
    return i18n_.t(QStringLiteral("size_limit_unreadable"));
}

CheckControl::CheckControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                           const char* key, const char* tip_key, CheckBlocker blocker)
    : OptionControl(parent, i18n, std::move(field)), key_(key), tip_key_(tip_key),
      blocker_(std::move(blocker)), box_(new QCheckBox(parent)) {
    theme::apply_font(box_, theme::font(13));
    add_focus_ring(box_);
    if (blocker_) {
        note_ = make_label(parent, "muted", theme::font(12));
        note_->setWordWrap(true);
        note_->hide();
    }
    connect(box_, &QCheckBox::toggled, this,
            [this](bool on) { guard_slot("check box", [&] { take(on); }); });
}

// Uses the note's text as the state, not the widget's visibility, since the note can be hidden
// along with its row and still hold a reason. It is therefore as fresh as the last
// follow_options().
bool CheckControl::blocked() const {
    return note_ != nullptr && !note_->text().isEmpty();
}

QWidget* CheckControl::widget() const {
    return box_;
}

QWidget* CheckControl::note() const {
    return note_;
}

void CheckControl::show_value() {
    box_->setText(i18n_.t(QLatin1String(key_)));
    box_->setToolTip(i18n_.t(QLatin1String(tip_key_)));
    follow_options();
}

// Call this when an option the blocker looks at has changed; nothing in this class listens for
// that by itself.
void CheckControl::follow_options() {
    if (note_ != nullptr) {
        const QString reason = blocker_(i18n_);
        // Must come before the two lines that set the box, because blocked() reads this text.
        note_->setText(reason);
        // Under a row the card has hidden, the line goes with it.
        note_->setVisible(!reason.isEmpty() && box_->isVisibleTo(box_->parentWidget()));
    }
    // Unticking a blocked box must not reach the field. If the field holds true and a reason
    // appears, the box goes grey and empty; when the reason goes, it is ticked again from the
    // field.
    const QSignalBlocker blocker(box_);
    box_->setEnabled(enabled_ && !blocked());
    box_->setChecked(!blocked() && field_.get().toBool());
}

void CheckControl::set_enabled(bool enabled) {
    // Kept apart from the blocked state, so follow_options() can combine the two later. Enabling a
    // blocked box leaves it grey until its reason is gone.
    enabled_ = enabled;
    box_->setEnabled(enabled_ && !blocked());
}

NoteControl::NoteControl(QWidget* parent, const config::I18n& i18n, const char* key)
    : OptionControl(parent, i18n, OptionField{[] { return QVariant(); }, [](const QVariant&) {}}),
      key_(key), label_(make_label(parent, "muted", theme::font(12))) {
    label_->setWordWrap(true);
}

QWidget* NoteControl::widget() const {
    return label_;
}

void NoteControl::show_value() {
    label_->setText(i18n_.t(QLatin1String(key_)));
}

} // namespace quarnel::ui
