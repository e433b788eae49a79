/*
 * Replaces the global operator new and delete for the whole executable and counts allocations per
 * thread. The forms of new all lead to two helpers that add to a thread-local total while counting
 * is on, and a scope reports how far that total has moved since it began. Memory comes from malloc
 * or aligned_alloc, both of which free releases, so the deletes need no distinction.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingActive = false;
thread_local std::size_t allocationCount = 0;

void* allocate (std::size_t size)
{
    if (countingActive)
        ++allocationCount;
    // malloc may return null for zero bytes, which would look like a failure here, while operator
    // new must return a valid pointer.
    if (size == 0)
        size = 1;
    if (void* memory = std::malloc (size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingActive)
        ++allocationCount;
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    const auto rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return memory;
    throw std::bad_alloc();
}
} // namespace

// The total is never reset, so a nested scope leaves the outer one's count intact and, on ending,
// restores its counting state.
ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationCount), wasCounting (countingActive)
{
    countingActive = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { countingActive = wasCounting; }

std::size_t ScopedAllocationCounter::count() const { return allocationCount - startCount; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // This form reports failure by null; an exception leaving a noexcept function would end the
    // program.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
