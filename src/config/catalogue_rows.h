#pragma once

#include <QStringView>

#include <span>

// The catalogue's text tables as rows, for the files that hold a table of their own.

namespace quarnel::config::detail {

// One catalogue row: a key with its Korean and English text. Keeping both languages in one
// row means neither can lack a key the other has.
struct TextRow {
    QStringView id;
    QStringView ko;
    QStringView en;
};

// The texts of the command-line program (cli_texts.cpp).
std::span<const TextRow> cli_text_rows();

} // namespace quarnel::config::detail
