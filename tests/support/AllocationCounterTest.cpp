/*
 * Checks that one unique_ptr and one vector buffer count as exactly two allocations within a
 * scope.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST (AllocationCounter, CountsOnlyWhileScoped)
{
    ScopedAllocationCounter counter;
    EXPECT_EQ (counter.count(), 0u);
    auto value = std::make_unique<int> (3);
    std::vector<float> buffer (128);
    EXPECT_EQ (counter.count(), 2u);
}
