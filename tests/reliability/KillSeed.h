#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace murvel {

/**
 * The seed of a test that kills at random moments: MURVEL_KILL_SEED when set, so that a failure
 * can be replayed, a fresh one otherwise; printed either way.
 */
inline unsigned KillSeed(const char* test) {
    const char* given = std::getenv("MURVEL_KILL_SEED");
    const unsigned seed =
        given != nullptr ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
    std::printf("%s: seed %u (MURVEL_KILL_SEED=%u replays it)\n", test, seed, seed);
    return seed;
}

} // namespace murvel
