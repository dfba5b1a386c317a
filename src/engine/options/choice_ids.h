#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>

// The user's choices are types; the short texts that stand for them (in the catalogue's lists,
// on the command line, in the settings) are read and written here and nowhere else. Each choice
// type gives its table of ids as a specialisation of ChoiceIds.

namespace quarnel::engine {

template <typename Value> struct ChoiceId {
    Value value;
    QLatin1StringView id;
};

// Specialised by each choice type with `static constexpr std::array<ChoiceId<Value>, N> rows`,
// in the order the choices are offered.
template <typename Value> struct ChoiceIds;

// The id of a choice.
template <typename Value> QString id_of(Value value) {
    for (const ChoiceId<Value>& row : ChoiceIds<Value>::rows) {
        if (row.value == value) {
            return QString(row.id);
        }
    }
    return {};
}

// The choice an id stands for, exactly as written; nothing for any other text.
template <typename Value> std::optional<Value> choice_for(QStringView id) {
    for (const ChoiceId<Value>& row : ChoiceIds<Value>::rows) {
        if (id == row.id) {
            return row.value;
        }
    }
    return std::nullopt;
}

// As choice_for, with a fixed choice for a text the table lacks.
template <typename Value> Value choice_or(QStringView id, Value fallback) {
    return choice_for<Value>(id).value_or(fallback);
}

} // namespace quarnel::engine
