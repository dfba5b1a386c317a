#pragma once

#include <QString>

// Writing to the terminal or whatever stands in for it, in UTF-8, and what the terminal is
// like.

namespace quarnel::cli {

// Writes the text at once, unbuffered, so that lines keep their order with the other stream.
void write_out(const QString& text);
void write_err(const QString& text);

// Whether standard output is a terminal, where a line can be redrawn in place.
bool stdout_is_terminal();
// The width of the terminal on standard output in columns; 80 when it cannot tell.
int terminal_columns();

// How many columns of a terminal the text takes: East Asian wide characters (Hangul among
// them) take two, combining marks none.
int display_width(const QString& text);
// The text with its middle replaced by "…" so that it takes at most `columns` columns.
QString elide_middle(const QString& text, int columns);

} // namespace quarnel::cli
