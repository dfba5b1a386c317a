#pragma once

#include <QtGlobal>

#include <exception>
#include <utility>

namespace quarnel::ui {

// Runs the body of a slot or a timer callback and keeps any exception inside it: Qt's event
// loop must never see one. The failure is reported as a warning.
template <typename Body> void guard_slot(const char* where, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& e) {
        qWarning("%s: %s", where, e.what());
    } catch (...) {
        qWarning("%s: unknown failure", where);
    }
}

} // namespace quarnel::ui
