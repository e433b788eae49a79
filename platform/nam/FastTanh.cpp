/*
 * Keeps the switch in a relaxed atomic, which is enough because the flag publishes no other data.
 */
#include "platform/nam/FastTanh.h"

#include <atomic>

namespace nam
{
namespace
{
std::atomic<bool> fastTanhEnabled{false};
}

void setFastTanh (bool enabled) noexcept
{
    fastTanhEnabled.store (enabled, std::memory_order_relaxed);
}

bool isFastTanhEnabled() noexcept
{
    return fastTanhEnabled.load (std::memory_order_relaxed);
}
} // namespace nam
