#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

// Where background threads leave their answers for an object on another thread: each answer
// runs on the owner's thread, for as long as the owner is there. Threads hold the inbox by
// shared ownership; the owner closes it as it goes, and no answer reaches it after that.

namespace quarnel::queue {

template <typename Owner> class OwnerInbox {
public:
    explicit OwnerInbox(Owner* owner) : owner_(owner) {}

    // Any thread: `take(owner)` runs later on the owner's thread, unless the owner has gone.
    template <typename Take> void deliver(Take take) {
        const QMutexLocker lock(&mutex_);
        if (owner_ != nullptr) {
            // A call posted to an object that goes before it runs is dropped with it.
            QMetaObject::invokeMethod(
                owner_, [owner = owner_, take = std::move(take)] { take(owner); },
                Qt::QueuedConnection);
        }
    }
    void close() {
        const QMutexLocker lock(&mutex_);
        owner_ = nullptr;
    }

private:
    QMutex mutex_;
    Owner* owner_;
};

} // namespace quarnel::queue
