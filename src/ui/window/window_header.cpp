/*
 * Builds the header's widgets once and leaves the translatable texts to apply_language, since the
 * constructor sets only the title's text. The same call serves the first display and every later
 * language switch, because it refills widgets that already exist. Picks travel the other way as
 * signals carrying a string id, and the header keeps neither choice in a field of its own.
 */
#include "ui/window/window_header.h"

#include "ui/look/theme.h"
#include "ui/widgets/choice_box.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/styled_widgets.h"
#include "ui/window/app_names.h"
#include "ui/window/window_icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace quarnel::ui {

namespace {

// Fixed for both boxes, so they line up and keep their width when a language brings longer
// entries.
constexpr int SELECTOR_WIDTH = 118;
constexpr int SUBTITLE_WIDTH = 360;

// The parent owns the box, so the caller keeps a plain pointer and must not delete it.
ChoiceBox* make_selector(QWidget* parent, const char* object_name) {
    auto* box = new ChoiceBox(parent);
    box->setObjectName(QLatin1String(object_name));
    box->setFixedWidth(SELECTOR_WIDTH);
    add_focus_ring(box);
    return box;
}

} // namespace

WindowHeader::WindowHeader(QWidget* parent)
    : QWidget(parent), icon_label_(new QLabel(this)),
      title_(make_label(this, "primary", theme::font(26, QStringLiteral("bold"), true))),
      subtitle_(make_label(this, "secondary", theme::font(13))) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(22, 18, 22, 8);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Spare width goes to the title's column, which keeps the selectors against the right edge.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);

    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(10);
    icon_label_->setObjectName(QStringLiteral("header_icon_label"));
    icon_label_->setFixedSize(HEADER_ICON_SIZE, HEADER_ICON_SIZE);
    // A hidden widget takes no room in a layout, so the title starts at the left margin until
    // WindowIcons::load_header_icon shows the label.
    icon_label_->hide();
    title_->setObjectName(QStringLiteral("title_label"));
    title_->setText(QLatin1String(HEADER_TITLE));
    title_row->addWidget(icon_label_);
    title_row->addWidget(title_);
    title_row->addStretch(1);
    grid->addLayout(title_row, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setWordWrap(true);
    subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    subtitle_->setMaximumWidth(SUBTITLE_WIDTH);
    // The grid has no vertical spacing, so these 6 pixels make the gap below the title.
    subtitle_->setContentsMargins(0, 6, 0, 0);
    subtitle_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    grid->addWidget(subtitle_, 1, 0);

    auto* settings = new QWidget(this);
    auto* column = new QGridLayout(settings);
    column->setContentsMargins(16, 0, 0, 0);
    column->setHorizontalSpacing(6);
    column->setVerticalSpacing(8);
    language_label_ = make_label(settings, "secondary", theme::font(12));
    language_label_->setObjectName(QStringLiteral("lbl_lang"));
    language_box_ = make_selector(settings, "lang_box");
    appearance_label_ = make_label(settings, "secondary", theme::font(12));
    appearance_label_->setObjectName(QStringLiteral("lbl_appearance"));
    appearance_box_ = make_selector(settings, "appearance_box");
    column->addWidget(language_label_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(language_box_, 0, 1);
    column->addWidget(appearance_label_, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(appearance_box_, 1, 1);
    // Spans both rows, so the selectors stand beside title and subtitle together instead of making
    // the title's row taller.
    grid->addWidget(settings, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignRight);

    connect(language_box_, &ChoiceBox::picked, this,
            [this](const QVariant& code) { Q_EMIT language_picked(code.toString()); });
    connect(appearance_box_, &ChoiceBox::picked, this,
            [this](const QVariant& mode) { Q_EMIT appearance_picked(mode.toString()); });
}

// Written out by hand to match the rows from top to bottom; a selector added to the grid needs an
// entry here too.
QList<QWidget*> WindowHeader::focus_chain() const {
    return {language_box_, appearance_box_};
}

// The caller passes the appearance id because the header does not store it, while the language to
// show comes from tr itself. Both lists are filled anew, each with the entry to show.
void WindowHeader::apply_language(const config::I18n& tr, const QString& appearance_id) {
    subtitle_->setText(tr.t(QStringLiteral("app_subtitle")));
    appearance_label_->setText(tr.t(QStringLiteral("appearance")));
    appearance_box_->fill(choices_of(tr.appearance_modes()), appearance_id);
    language_label_->setText(tr.t(QStringLiteral("language")));
    language_box_->fill(choices_of(config::I18n::lang_labels()), tr.lang());
}

} // namespace quarnel::ui
