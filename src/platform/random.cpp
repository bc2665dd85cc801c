#include "platform/random.h"

#include "platform/clock.h"

#include <QDateTime>
#include <random>

namespace {
std::mt19937 g_generator{12345u};
}

void Randomize() {
    const auto seed =
        static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch() ^ (TickMs() << 16));
    g_generator.seed(seed);
}

void RandSeed(std::uint32_t seed) {
    g_generator.seed(seed);
}

int Random(int n) {
    if (n <= 0) return 0;
    // Scale a 32-bit draw into 0..n-1 with a multiplication: no modulo bias worth speaking
    // of for the small ranges used here, and the same sequence on every platform.
    const std::uint64_t draw = g_generator();
    return static_cast<int>((draw * static_cast<std::uint64_t>(n)) >> 32);
}
