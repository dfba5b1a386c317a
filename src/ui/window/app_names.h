#pragma once

#include <QString>

// The program's names, its version and the address of the maker's support page.

namespace quarnel::ui {

inline constexpr char APP_VERSION[] = QUARNEL_APP_VERSION;
inline constexpr char APP_DISPLAY_NAME[] = "Quarnel: Video & GIF Resizer";
inline constexpr char APP_BUNDLE_NAME[] = "Quarnel";
inline constexpr char HEADER_TITLE[] = "Quarnel";

// The maker's support page, or an empty address when the build names no host.
QString support_url();

} // namespace quarnel::ui
