/*
 * Keeps one generator, created on first use with a fixed default seed, and reseeds it and the one
 * in Utils from a single number, salted so that their seeds differ.
 */
#include "core/CollectionUtil.h"

#include "core/Utils.h"

namespace mf {

namespace {
constexpr std::uint64_t kDefaultSeed = 1;
constexpr std::uint64_t kUtilsSalt = 0x5DEECE66Dull;
}  // namespace

SharedRandom& CollectionUtil::Generator() {
    static SharedRandom generator(kDefaultSeed);
    return generator;
}

void CollectionUtil::Seed(std::uint64_t seed) {
    Generator().Seed(seed);
    Utils::Generator().Seed(seed ^ kUtilsSalt);
}

}  // namespace mf
