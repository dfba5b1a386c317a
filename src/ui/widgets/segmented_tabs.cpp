/*
 * Switches between stacked pages with a row of checkable buttons. One index ties the parts
 * together: a page's position in the stack is also its button's id in the group and its place in
 * segments_ and names_, so pages must be added to all four in step. Clicks and calls from code
 * both end in show_index, but only the click handler emits tab_changed.
 */
#include "ui/widgets/segmented_tabs.h"

#include "ui/widgets/styled_widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quarnel::ui {

SegmentedTabs::SegmentedTabs(QWidget* parent)
    : QFrame(parent), selector_(new QFrame(this)), group_(new QButtonGroup(this)),
      stack_(new QStackedWidget(this)) {
    setProperty("role", QStringLiteral("tabview"));
    selector_->setProperty("role", QStringLiteral("segments"));
    auto* selector_layout = new QHBoxLayout(selector_);
    selector_layout->setContentsMargins(4, 4, 4, 4);
    selector_layout->setSpacing(4);
    group_->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 10, 8, 0);
    layout->setSpacing(2);
    // The selector sits centred above the pages at its natural width.
    auto* selector_row = new QHBoxLayout;
    selector_row->addStretch(1);
    selector_row->addWidget(selector_);
    selector_row->addStretch(1);
    layout->addLayout(selector_row);
    layout->addWidget(stack_, 1);

    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        show_index(index);
        Q_EMIT tab_changed();
    });
}

// The first page added is shown at once, so that a button is checked from the start.
void SegmentedTabs::add_page(const QString& name, QWidget* page) {
    const int index = stack_->addWidget(page);
    auto* button = new QPushButton(literal_button_text(name), selector_);
    button->setProperty("role", QStringLiteral("segment"));
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(150);
    selector_->layout()->addWidget(button);
    group_->addButton(button, index);
    segments_.append(button);
    names_.append(name);
    if (index == 0) {
        show_index(0);
    }
}

void SegmentedTabs::rename(const QString& old_name, const QString& new_name) {
    const int index = index_of(old_name);
    if (index < 0) {
        return;
    }
    names_[index] = new_name;
    segments_[index]->setText(literal_button_text(new_name));
}

// The stack's index is -1 while it has no pages, and value() then gives an empty string.
QString SegmentedTabs::selected_name() const {
    return names_.value(stack_->currentIndex());
}

void SegmentedTabs::select(const QString& name) {
    const int index = index_of(name);
    if (index >= 0) {
        show_index(index);
    }
}

QList<QPushButton*> SegmentedTabs::segment_buttons() const {
    return segments_;
}

// Gives -1 for an unknown name and the first match for a repeated one, so names should be unique.
int SegmentedTabs::index_of(const QString& name) const {
    return static_cast<int>(names_.indexOf(name));
}

// setChecked does not emit idClicked, so a switch made from code does not come back through the
// click handler.
void SegmentedTabs::show_index(int index) {
    stack_->setCurrentIndex(index);
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    }
}

} // namespace quarnel::ui
