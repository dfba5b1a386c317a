/*
 * Refills a combo box silently while keeping its position sensible, and passes on the user's picks
 * by id.
 */
#include "ui/widgets/choice_box.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace quarnel::ui {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    // Only the user's picks arrive here: activated is not emitted for changes made from code.
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT picked(itemData(index)); });
}

void ChoiceBox::fill(const Choices& choices, const QVariant& id) {
    const QSignalBlocker blocker(this);
    // Read before clear(), which resets the index to -1.
    const int previous = currentIndex();
    clear();
    for (const auto& [entry_id, label] : choices) {
        addItem(label, entry_id);
    }
    const int index = findData(id);
    // With an unknown id, position 4 becomes 2 in a list of three entries, and -1 becomes 0.
    setCurrentIndex(index >= 0 ? index : std::clamp(previous, 0, count() - 1));
}

void ChoiceBox::set_entry_unavailable(int index, const QString& reason) {
    // Another kind of model, or an index outside the list, ends in a null entry and changes
    // nothing.
    auto* entries = qobject_cast<QStandardItemModel*>(model());
    QStandardItem* entry = entries != nullptr ? entries->item(index) : nullptr;
    if (entry == nullptr) {
        return;
    }
    entry->setEnabled(reason.isEmpty());
    entry->setToolTip(reason);
}

} // namespace quarnel::ui
