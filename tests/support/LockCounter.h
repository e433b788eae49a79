#pragma once

#include <cstddef>

// Records the locks that the calling thread takes while a ScopedLockCounter lives: pthread mutexes
// (whatever wraps them: juce::CriticalSection, std::mutex), read-write locks and spin locks. The
// test executable interposes the pthread calls to feed it, on Linux builds without sanitizers (the
// sanitizers intercept the same calls); elsewhere isAvailable() is false.
class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();

    static bool isAvailable();

    std::size_t count() const;
    // The first locks taken, by address (up to maximumRecorded of them).
    static constexpr std::size_t maximumRecorded = 64;
    const void* lockAt (std::size_t index) const;

    ScopedLockCounter (const ScopedLockCounter&) = delete;
    ScopedLockCounter& operator= (const ScopedLockCounter&) = delete;

private:
    bool wasCounting = false;
};
