#pragma once

#include "common/bilingual.h"

#include <QStringView>

// The catalogue's tables of texts, each in a file of its own, and the lists of choices. I18n
// looks texts up in them; the checks on the tables read their rows.

namespace quarnel::config::detail {

// A catalogue text or a choice with a text identifier: the key with its Korean and English
// text.
using TextRow = BilingualText<QStringView>;
using TextTable = BilingualTable<QStringView>;
// A choice with a number for identifier (a bitrate, a number of colours).
using IntRow = BilingualText<int>;
using IntTable = BilingualTable<int>;

// The texts of the window and its pages (window_texts.cpp).
TextTable window_texts();
// The texts of the command-line program (cli_texts.cpp).
TextTable cli_texts();

// Every list of choices, each row an identifier with its label in both languages, in the order
// the interface offers them (option_lists.cpp).
struct OptionLists {
    TextTable resolutions;
    TextTable goals;
    IntTable audio;
    TextTable gif_widths;
    IntTable gif_colors;
    TextTable gif_goals;
    TextTable appearance_modes;
    TextTable output_formats;
    TextTable encoders_macos;
    TextTable encoders_windows;
    TextTable lang_labels;
};
const OptionLists& option_lists();

} // namespace quarnel::config::detail
