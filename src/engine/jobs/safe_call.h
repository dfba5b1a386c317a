#pragma once

#include <functional>
#include <utility>

namespace quarnel::engine::detail {

// Calls a receiver and swallows whatever it throws: a broken receiver must never stop a job.
template <typename Fn, typename... Args> void safe_call(const Fn& fn, Args&&... args) noexcept {
    try {
        if (fn) {
            fn(std::forward<Args>(args)...);
        }
    } catch (...) {
    }
}

} // namespace quarnel::engine::detail
