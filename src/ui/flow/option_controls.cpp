#include "ui/flow/option_controls.h"

#include "ui/look/theme.h"
#include "ui/widgets/slot_guard.h"
#include "ui/widgets/styled_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace quarnel::ui {

namespace {

constexpr int CONTROL_HEIGHT = 32;
// Room for the longest entry of the choices without the box growing with its text.
constexpr int CHOICE_MIN_CHARACTERS = 12;

} // namespace

namespace detail {

double parse_float(const QString& text, double fallback) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    QString cleaned = text.trimmed();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    if (cleaned.isEmpty() || !number.match(cleaned).hasMatch()) {
        return fallback;
    }
    // QString's conversion always reads the C locale: "1.5" is one and a half everywhere.
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return fallback;
    }
    return value < 0.0 ? 0.0 : value;
}

} // namespace detail

OptionControl::OptionControl(QWidget* parent, const config::I18n& i18n, OptionField field)
    : QObject(parent), i18n_(i18n), field_(std::move(field)) {}

void OptionControl::take(const QVariant& value) {
    field_.set(value);
    Q_EMIT changed();
}

ChoiceControl::ChoiceControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                             ChoiceSource choices)
    : OptionControl(parent, i18n, std::move(field)), choices_(std::move(choices)),
      box_(new ChoiceBox(parent)) {
    box_->setFixedHeight(CONTROL_HEIGHT);
    theme::apply_font(box_, theme::font(13));
    box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box_->setMinimumContentsLength(CHOICE_MIN_CHARACTERS);
    connect(box_, &ChoiceBox::picked, this,
            [this](const QVariant& id) { guard_slot("option change", [&] { take(id); }); });
}

QWidget* ChoiceControl::widget() const {
    return box_;
}

void ChoiceControl::show_value() {
    const Choices choices = choices_(i18n_);
    const QVariant held = field_.get();
    const bool listed = std::any_of(choices.begin(), choices.end(),
                                    [&](const auto& entry) { return entry.first == held; });
    if (!listed && !choices.isEmpty()) {
        field_.set(choices.first().first);
    }
    box_->fill(choices, field_.get());
}

SliderControl::SliderControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                             int minimum, int maximum, Note note)
    : OptionControl(parent, i18n, std::move(field)), note_text_(note),
      slider_(new QSlider(Qt::Horizontal, parent)),
      note_(make_label(parent, "muted", theme::font(12))) {
    note_->setObjectName(QLatin1String(note.key));
    slider_->setRange(minimum, maximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setValue(field_.get().toInt());
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        guard_slot("slider", [&] {
            take(value);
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
        const QSignalBlocker blocker(slider_);
        slider_->setValue(field_.get().toInt());
    }
    show_note();
}

void SliderControl::show_note() {
    note_->setText(i18n_.t(QLatin1String(note_text_.key),
                           {{QLatin1String(note_text_.placeholder), field_.get().toInt()}}));
}

SecondsControl::SecondsControl(QWidget* parent, const config::I18n& i18n, OptionField field,
                               const char* placeholder_key)
    : OptionControl(parent, i18n, std::move(field)), placeholder_key_(placeholder_key),
      entry_(new QLineEdit(parent)) {
    entry_->setFixedHeight(CONTROL_HEIGHT);
    theme::apply_font(entry_, theme::font(13));
    if (placeholder_key_ == nullptr) {
        entry_->setText(QStringLiteral("0"));
        entry_->setPlaceholderText(QStringLiteral("0"));
    }
    connect(entry_, &QLineEdit::textChanged, this, [this](const QString& text) {
        guard_slot("seconds entry", [&] { take(detail::parse_float(text, 0.0)); });
    });
}

QWidget* SecondsControl::widget() const {
    return entry_;
}

void SecondsControl::show_value() {
    // The entry keeps the text as the user wrote it; only its placeholder speaks a language.
    if (placeholder_key_ != nullptr) {
        entry_->setPlaceholderText(i18n_.t(QLatin1String(placeholder_key_)));
    }
}

} // namespace quarnel::ui
