/*
 * Keeps a block of 624 state words and hands them out one at a time, mixing the bits of each on
 * the way. Once the index mti reaches the end, the next draw renews the block in place. Both
 * seeding routines leave mti at N, so the first draw after seeding renews the block before reading
 * it. Every caller shares mt and mti, so an extra draw or a reseed changes what later callers get.
 */
#include "engine/mt19937ar.h"

namespace {

constexpr int N = 624;
constexpr int M = 397;
constexpr std::uint32_t MatrixA = 0x9908b0dfU;
constexpr std::uint32_t UpperMask = 0x80000000U;
constexpr std::uint32_t LowerMask = 0x7fffffffU;
constexpr std::uint32_t Mag01[2] = {0x0U, MatrixA};

std::uint32_t mt[N];
int mti = N + 1; // N + 1: never seeded

void Regenerate()
{
    int kk = 0;
    for (; kk < N - M; kk++) {
        const std::uint32_t y = (mt[kk] & UpperMask) | (mt[kk + 1] & LowerMask);
        mt[kk] = mt[kk + M] ^ (y >> 1) ^ Mag01[y & 0x1U];
    }
    // From kk = 227 on, the word 397 places ahead wraps round to mt[kk - 227], which this pass has
    // already renewed. The ascending order is therefore part of the sequence.
    for (; kk < N - 1; kk++) {
        const std::uint32_t y = (mt[kk] & UpperMask) | (mt[kk + 1] & LowerMask);
        mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ Mag01[y & 0x1U];
    }
    const std::uint32_t y = (mt[N - 1] & UpperMask) | (mt[0] & LowerMask);
    mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ Mag01[y & 0x1U];
    mti = 0;
}

} // namespace

void init_genrand(std::uint32_t s)
{
    mt[0] = s;
    for (mti = 1; mti < N; mti++)
        mt[mti] = 1812433253U * (mt[mti - 1] ^ (mt[mti - 1] >> 30)) + static_cast<std::uint32_t>(mti);
}

void init_by_array(const std::uint32_t init_key[], int key_length)
{
    init_genrand(19650218U);
    int i = 1;
    int j = 0;
    // Runs for the longer of state and key, so every key element is mixed in. key_length must be
    // at least 1, because init_key[0] is read before j is checked.
    for (int k = (N > key_length ? N : key_length); k; k--) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525U)) + init_key[j] + static_cast<std::uint32_t>(j);
        i++;
        j++;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= key_length)
            j = 0;
    }
    for (int k = N - 1; k; k--) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941U)) - static_cast<std::uint32_t>(i);
        i++;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000U; // the most significant bit is 1: the state is never all zero
}

std::uint32_t genrand_int32()
{
    if (mti >= N) {
        if (mti == N + 1)
            init_genrand(5489U);
        Regenerate();
    }
    std::uint32_t y = mt[mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= (y >> 18);
    return y;
}

std::int32_t DrawKind() { return static_cast<std::int32_t>(genrand_int32() % 7U) + 1; }

void SeedGeneratorAtStart()
{
    static const std::uint32_t StartKey[4] = {0x123, 0x234, 0x345, 0x456};
    init_by_array(StartKey, 4);
}
