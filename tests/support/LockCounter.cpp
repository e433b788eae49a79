/*
 * Defines the pthread lock functions in the executable itself, so that calls resolve here before
 * they reach the system's library. Each one notes the lock's address in thread-local state and
 * then forwards to the real function, whose result it returns unchanged. A ScopedLockCounter only
 * switches the noting on and reads that state. On other builds the wrappers are left out and
 * nothing is noted.
 */
#include "support/LockCounter.h"

#include <array>
#include <atomic>

#if defined(__linux__) && ! defined(VORTELUX_SANITIZED)
#define VORTELUX_INTERPOSES_LOCKS 1
#include <dlfcn.h>
#include <pthread.h>
#else
#define VORTELUX_INTERPOSES_LOCKS 0
#endif

namespace
{
// Plain thread-local state: the interposed calls run before and during everything else, so nothing
// here may allocate, lock or need a guarded static.
thread_local bool counting = false;
thread_local std::size_t lockCount = 0;
thread_local std::array<const void*, ScopedLockCounter::maximumRecorded> recorded {};

// Counting goes on after the array is full: 70 locks give a count of 70, with the addresses of the
// first 64.
void note (const void* lock)
{
    if (! counting)
        return;
    if (lockCount < recorded.size())
        recorded[lockCount] = lock;
    ++lockCount;
}

#if VORTELUX_INTERPOSES_LOCKS
// The next definition of a function, found once and kept (the lookup itself takes no interposed lock).
template <typename Function>
Function next (std::atomic<Function>& slot, const char* name)
{
    // Threads that arrive here together may each do the lookup, but they store the same pointer,
    // so no lock is needed.
    auto function = slot.load (std::memory_order_acquire);
    if (function == nullptr)
    {
        function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        slot.store (function, std::memory_order_release);
    }
    return function;
}

template <typename Lock>
using LockCall = int (*) (Lock*);
#endif
} // namespace

// Zeroes the count that the whole thread shares, so a counter started inside another also restarts
// the outer one's count.
ScopedLockCounter::ScopedLockCounter()
    : wasCounting (counting)
{
    lockCount = 0;
    counting = true;
}

ScopedLockCounter::~ScopedLockCounter() { counting = wasCounting; }

bool ScopedLockCounter::isAvailable() { return VORTELUX_INTERPOSES_LOCKS != 0; }

std::size_t ScopedLockCounter::count() const { return lockCount; }

// Recorded addresses are not cleared between scopes, so the check against lockCount keeps those of
// an earlier scope from showing.
const void* ScopedLockCounter::lockAt (std::size_t index) const
{
    return index < recorded.size() && index < lockCount ? recorded[index] : nullptr;
}

#if VORTELUX_INTERPOSES_LOCKS
// The slot has a constant initial value and so needs no guarded static. The lock is noted before
// the call, so a try that fails to take it counts as well.
#define VORTELUX_COUNTED_LOCK_CALL(name, Lock)                                                               \
    extern "C" int name (Lock* lock) noexcept                                                                \
    {                                                                                                        \
        static std::atomic<LockCall<Lock>> real { nullptr };                                                 \
        note ((const void*) lock);                                                                           \
        return next (real, #name) (lock);                                                                    \
    }

VORTELUX_COUNTED_LOCK_CALL (pthread_mutex_lock, pthread_mutex_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_mutex_trylock, pthread_mutex_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_rwlock_rdlock, pthread_rwlock_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_rwlock_wrlock, pthread_rwlock_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_rwlock_tryrdlock, pthread_rwlock_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_rwlock_trywrlock, pthread_rwlock_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_spin_lock, pthread_spinlock_t)
VORTELUX_COUNTED_LOCK_CALL (pthread_spin_trylock, pthread_spinlock_t)

extern "C" int pthread_mutex_timedlock (pthread_mutex_t* lock, const struct timespec* until) noexcept
{
    // Written out because the extra time argument does not fit the macro's one-argument signature.
    static std::atomic<int (*) (pthread_mutex_t*, const struct timespec*)> real { nullptr };
    note (lock);
    return next (real, "pthread_mutex_timedlock") (lock, until);
}
#endif
