#pragma once

#include "common/bilingual.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>

// What can be wrong with a table of texts in Korean and English, for the tests of every layer
// that holds such tables. Each check gives one line per fault, empty when there is none, so
// that a test shows every fault at once.

namespace table_checks {

// A key as a fault names it: an enum value or a number in decimal, a string as written.
template <typename Key> QString key_name(const Key& key) {
    if constexpr (std::is_enum_v<Key>) {
        return QString::number(static_cast<std::underlying_type_t<Key>>(key));
    } else if constexpr (std::is_integral_v<Key>) {
        return QString::number(key);
    } else {
        return QString().append(key);
    }
}

// Rows without a key, a Korean or an English text (blanks alone count as none), and keys with
// more than one row in the tables taken together: tables whose keys are looked up as one.
template <typename Key>
QStringList table_faults(const QList<quarnel::BilingualTable<Key>>& tables) {
    QStringList faults;
    QList<Key> seen;
    for (const quarnel::BilingualTable<Key>& table : tables) {
        for (const quarnel::BilingualText<Key>& row : table.rows()) {
            const QString name = key_name(row.key);
            if constexpr (!std::is_enum_v<Key> && !std::is_integral_v<Key>) {
                if (row.key.isEmpty()) {
                    faults << QStringLiteral("a row without a key");
                }
            }
            if (row.ko.trimmed().isEmpty()) {
                faults << name + QStringLiteral(": no Korean text");
            }
            if (row.en.trimmed().isEmpty()) {
                faults << name + QStringLiteral(": no English text");
            }
            if (seen.contains(row.key)) {
                faults << name + QStringLiteral(": more than one row");
            }
            seen.append(row.key);
        }
    }
    return faults;
}

template <typename Key> QStringList table_faults(const quarnel::BilingualTable<Key>& table) {
    return table_faults(QList<quarnel::BilingualTable<Key>>{table});
}

// Keys that have no row in the table, and rows whose key is not among the keys: a key spelt
// wrong, or a value added to an enum after the last one that the test names.
template <typename Key>
QStringList key_faults(const quarnel::BilingualTable<Key>& table, const QList<Key>& keys) {
    QStringList faults;
    for (const Key& key : keys) {
        if (table.find(key) == nullptr) {
            faults << key_name(key) + QStringLiteral(": no row");
        }
    }
    for (const quarnel::BilingualText<Key>& row : table.rows()) {
        if (!keys.contains(row.key)) {
            faults << key_name(row.key) + QStringLiteral(": a row for a key nobody asks for");
        }
    }
    return faults;
}

// The values of an enum numbered from 0, up to and including its last one.
template <typename Enum> QList<Enum> enum_values(Enum last) {
    QList<Enum> values;
    for (int value = 0; value <= static_cast<int>(last); ++value) {
        values.append(static_cast<Enum>(value));
    }
    return values;
}

} // namespace table_checks
