#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <span>

// Texts in Korean and English, kept as tables of rows. Each row holds one key with both of its
// texts, so that neither language can lack a text the other has; the tables are constexpr
// arrays of string literals, built before any code runs and never copied.
//
// The engine's log lines, its notes and failure messages, the interface's catalogue and the
// command line's texts are all such tables. Each keeps its own answer for a key it has no row
// for; the language of a code is the same for all of them (language_of).

namespace quarnel {

enum class Language { Korean, English };

// Korean for "ko" and English for any other code: a code the program does not know still
// reads in a language most people can follow.
inline Language language_of(QStringView code) {
    return code == QStringView(u"ko") ? Language::Korean : Language::English;
}

// One key with its Korean and its English text. Key is an enum, an identifier string or a
// number, whatever the table's callers name their texts by.
template <typename Key> struct BilingualText {
    Key key;
    QStringView ko;
    QStringView en;

    constexpr QStringView in(Language language) const {
        return language == Language::Korean ? ko : en;
    }
};

// A view of a constexpr array of rows. Looking a key up walks the rows: the tables hold tens
// of rows, and a text is looked up once per line or label, never in a tight loop.
template <typename Key> class BilingualTable {
public:
    using Row = BilingualText<Key>;

    constexpr BilingualTable(std::span<const Row> rows) : rows_(rows) {}
    template <std::size_t N> constexpr BilingualTable(const Row (&rows)[N]) : rows_(rows) {}

    constexpr std::span<const Row> rows() const { return rows_; }

    // The row of the key; null when the table has none. Wanted is anything that compares
    // with Key, such as a QString for a table keyed by QStringView.
    template <typename Wanted> const Row* find(const Wanted& key) const {
        for (const Row& row : rows_) {
            if (row.key == key) {
                return &row;
            }
        }
        return nullptr;
    }

    // The key's text in the language of the code (language_of); nothing when the table has no
    // row for the key, for the caller to give its own answer.
    template <typename Wanted>
    std::optional<QString> text(const Wanted& key, QStringView lang) const {
        const Row* row = find(key);
        if (row == nullptr) {
            return std::nullopt;
        }
        return row->in(language_of(lang)).toString();
    }

private:
    std::span<const Row> rows_;
};

} // namespace quarnel
