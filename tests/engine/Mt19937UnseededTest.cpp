// Runs alone in its own binary: the generator is module-level, and this is
// about the very first draw of a process that never seeded it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/mt19937ar.h"

TEST(Mt19937Unseeded, FirstUseSeedsWithTheDefaultSeed)
{
    std::vector<std::int32_t> FirstKinds;
    for (int i = 0; i < 5; ++i)
        FirstKinds.push_back(DrawKind());
    EXPECT_EQ(FirstKinds, (std::vector<std::int32_t>{2, 1, 2, 2, 3}));

    // The stream goes on as the one seeded with 5489 does, through the next
    // regenerations of the state.
    std::mt19937 Reference(5489U);
    std::vector<std::uint32_t> ReferenceStart;
    for (int i = 0; i < 5; ++i)
        ReferenceStart.push_back(static_cast<std::uint32_t>(Reference()));
    EXPECT_EQ(ReferenceStart,
              (std::vector<std::uint32_t>{3499211612U, 581869302U, 3890346734U, 3586334585U, 545404204U}));
    for (int i = 5; i < 1500; ++i)
        ASSERT_EQ(genrand_int32(), Reference()) << "output " << i;
}
