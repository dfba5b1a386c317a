#pragma once

// The operating systems whose differences the program knows about. Choices that depend on
// the system take an Os value defaulting to the running one, so every row can be tested
// on any machine.

namespace quarnel {

enum class Os { MacOS, Windows, Linux };

constexpr Os current_os() {
#if defined(Q_OS_MACOS) || defined(__APPLE__)
    return Os::MacOS;
#elif defined(Q_OS_WIN) || defined(_WIN32)
    return Os::Windows;
#else
    return Os::Linux;
#endif
}

} // namespace quarnel
