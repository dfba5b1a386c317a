#pragma once

#include <QString>

#include <optional>

// Times as people type them: seconds ("90", "2.5", "2,5", "10s"), minutes and seconds ("1:30",
// "1:30.5") or hours, minutes and seconds ("0:01:30", "1:02:03.25"). A comma counts as the
// decimal point, whatever the locale.

namespace quarnel::engine {

// The forms the reader accepts, as the interface shows them to the user.
inline constexpr char TIME_TEXT_EXAMPLES[] = "90, 2.5, 1:30, 0:01:30";

// The time in seconds; nothing for text that is none of the forms above (a sign, an exponent, a
// minute or second field of 60 or more, letters). Empty text is no time either: what it means
// is the caller's to say.
std::optional<double> read_time_text(const QString& text);

} // namespace quarnel::engine
