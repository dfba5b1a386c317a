/*
 * Saves the variable's state, changes it, and puts the old state back when the guard goes out of
 * scope.
 */
#pragma once

#include <QByteArray>

// Sets (or unsets) one environment variable for the life of the guard, then restores it.
class EnvGuard {
public:
    EnvGuard(const char* name, const QByteArray& value) : name_(name) {
        had_ = qEnvironmentVariableIsSet(name);
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    static EnvGuard unset(const char* name) {
        // The constructor records the old state first; only then is the variable removed.
        EnvGuard guard(name, QByteArray());
        qunsetenv(name);
        return guard;
    }
    EnvGuard(EnvGuard&& other) noexcept
        : name_(other.name_), old_(other.old_), had_(other.had_), active_(other.active_) {
        // Only the guard moved to restores the variable; the one moved from does nothing when it
        // ends.
        other.active_ = false;
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    EnvGuard& operator=(EnvGuard&&) = delete;
    ~EnvGuard() {
        if (!active_) {
            return;
        }
        // A variable that was not set is removed again, not left behind empty.
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the text must outlive the guard, as a literal does.
    const char* name_;
    QByteArray old_;
    bool had_ = false;
    bool active_ = true;
};
