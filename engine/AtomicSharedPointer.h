#pragma once

#include <atomic>
#include <memory>
#include <utility>

// A shared pointer that several threads load, store and exchange, the audio thread among them.
//
// std::atomic<std::shared_ptr> of the standard library we build with guards its pointer with a
// lock bit that a load releases with relaxed ordering, so a load and a later store are not
// ordered (ThreadSanitizer reports each such pair). This one takes its one-flag spin lock with
// acquire and releases it with release ordering in every operation. The lock is held only to
// copy or swap the pointer: no allocation, no system call, and a replaced object is handed back
// to the caller (exchange) or released after the lock (store), never while it is held.
template <typename Object> class AtomicSharedPointer
{
public:
    AtomicSharedPointer() = default;
    AtomicSharedPointer (const AtomicSharedPointer&) = delete;
    AtomicSharedPointer& operator= (const AtomicSharedPointer&) = delete;

    std::shared_ptr<Object> load() const noexcept
    {
        lock();
        auto copy = pointer;
        unlock();
        return copy;
    }

    std::shared_ptr<Object> exchange (std::shared_ptr<Object> desired) noexcept
    {
        lock();
        pointer.swap (desired);
        unlock();
        return desired;
    }

    void store (std::shared_ptr<Object> desired) noexcept { exchange (std::move (desired)); }

private:
    void lock() const noexcept
    {
        while (locked.exchange (true, std::memory_order_acquire))
            while (locked.load (std::memory_order_relaxed))
            {
            }
    }

    void unlock() const noexcept { locked.store (false, std::memory_order_release); }

    mutable std::atomic<bool> locked{false};
    std::shared_ptr<Object> pointer;
};
