#pragma once

// Whether this is an installer build (the QUARNEL_PACKAGED option), which looks for the tools
// and files it carries beside its own executable before anywhere else.

namespace quarnel {

constexpr bool built_packaged() {
#ifdef QUARNEL_PACKAGED
    return true;
#else
    return false;
#endif
}

} // namespace quarnel
