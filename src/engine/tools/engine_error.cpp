/*
 * Turns a caught exception into two texts for the log, its type name and its message.
 */
#include "engine/tools/engine_error.h"

#include <typeinfo>

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace quarnel::engine::detail {

QString failure_type_name(const std::exception& e) {
    // The engine's own errors carry their name, so it comes out without a namespace and the same
    // under each compiler.
    if (const auto* own = dynamic_cast<const EngineError*>(&e)) {
        return QString::fromLatin1(own->type_name());
    }
    const char* raw = typeid(e).name();
#if defined(__GNUG__)
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) {
        return QString::fromLatin1(demangled.get());
    }
#endif
    return QString::fromLatin1(raw);
}

QString failure_message(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace quarnel::engine::detail
