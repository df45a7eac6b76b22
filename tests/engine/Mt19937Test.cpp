// The generator must give exactly the reference sequence for every seeding:
// the game's boards depend on it. The standard library's std::mt19937 is the
// same algorithm seeded the same way as init_genrand, so it serves as a
// second, independent implementation to compare long streams against.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/mt19937ar.h"

namespace {

std::vector<std::uint32_t> Draw(int Count)
{
    std::vector<std::uint32_t> Out;
    for (int i = 0; i < Count; ++i)
        Out.push_back(genrand_int32());
    return Out;
}

const std::uint32_t ExampleKey[4] = {0x123, 0x234, 0x345, 0x456};
const std::vector<std::uint32_t> ExampleKeyOutputs{1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U};

} // namespace

TEST(Mt19937, InitGenrandGivesTheReferenceOutputs)
{
    init_genrand(5489U);
    EXPECT_EQ(Draw(5), (std::vector<std::uint32_t>{3499211612U, 581869302U, 3890346734U, 3586334585U, 545404204U}));
}

TEST(Mt19937, InitGenrandMatchesAnIndependentImplementationAcrossRegenerations)
{
    // 2000 outputs cross three regenerations of the 624-word state.
    for (const std::uint32_t Seed : {0U, 1U, 5489U, 19650218U, 0x80000000U, 0xFFFFFFFFU}) {
        std::mt19937 Reference(Seed);
        init_genrand(Seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(genrand_int32(), Reference()) << "seed " << Seed << ", output " << i;
    }
}

TEST(Mt19937, TenThousandthOutputOfTheDefaultSeed)
{
    init_genrand(5489U);
    std::uint32_t Last = 0;
    for (int i = 0; i < 10000; ++i)
        Last = genrand_int32();
    EXPECT_EQ(Last, 4123659995U);
}

TEST(Mt19937, InitByArrayGivesTheReferenceOutputs)
{
    init_by_array(ExampleKey, 4);
    EXPECT_EQ(Draw(5), ExampleKeyOutputs);
}

TEST(Mt19937, InitByArrayDependsOnlyOnTheKey)
{
    init_genrand(777U);
    Draw(100); // whatever state the generator is in is replaced
    init_by_array(ExampleKey, 4);
    EXPECT_EQ(Draw(5), ExampleKeyOutputs);
}

TEST(Mt19937, ProgramStartSeedsWithTheExampleKey)
{
    init_genrand(1U);
    SeedGeneratorAtStart();
    EXPECT_EQ(Draw(5), ExampleKeyOutputs);
}

TEST(Mt19937, ReseedingRepeatsTheSequence)
{
    init_genrand(0xC0FFEEU);
    const auto First = Draw(700);
    init_genrand(0xC0FFEEU);
    EXPECT_EQ(Draw(700), First);
}

TEST(Mt19937, DrawKindIsTheOutputModSevenPlusOne)
{
    for (const std::uint32_t Seed : {5489U, 42U, 0xFFFFFFFFU}) {
        std::mt19937 Reference(Seed);
        init_genrand(Seed);
        for (int i = 0; i < 1500; ++i) {
            const std::int32_t Expected = static_cast<std::int32_t>(Reference() % 7U) + 1;
            ASSERT_EQ(DrawKind(), Expected) << "seed " << Seed << ", draw " << i;
        }
    }
}
