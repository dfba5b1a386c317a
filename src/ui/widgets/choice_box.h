#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A read-only combo box of choices that keeps each entry's id as its item data. Filling it from
// code reports nothing; a pick by the user reports the id, never the label.

namespace quarnel::ui {

// (id, label) pairs in the order shown.
using Choices = QList<std::pair<QVariant, QString>>;

// One of the catalogue's option lists as choices.
template <typename Id> Choices choices_of(const QList<std::pair<Id, QString>>& options) {
    Choices choices;
    choices.reserve(options.size());
    for (const auto& [id, label] : options) {
        choices.append({QVariant::fromValue(id), label});
    }
    return choices;
}

class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // Fills the box and shows the entry with that id; without one, the shown position stays
    // where it was (within the new list).
    void fill(const Choices& choices, const QVariant& id);
    // The id of the entry shown.
    QVariant current_id() const { return currentData(); }
    // An entry that cannot be picked, greyed, with the reason as its tooltip; an empty reason
    // makes it available again.
    void set_entry_unavailable(int index, const QString& reason);

Q_SIGNALS:
    // The user picked the entry with this id.
    void picked(const QVariant& id);
};

} // namespace quarnel::ui
