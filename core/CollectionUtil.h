#pragma once

// Random and weighted choice over collections, drawn from the game's shared generator, plus the
// first-maximum and first-minimum searches. Every random choice of the game goes through here
// (or Utils), so a seeded run is reproducible.

#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <vector>

#include "core/SharedRandom.h"

namespace mf {

class CollectionUtil {
public:
    // The generator behind RandomInt and the choices below.
    static SharedRandom& Generator();
    // Seeds both shared generators (this one and Utils'); the app calls it with --seed.
    static void Seed(std::uint64_t seed);

    // minNum <= r < maxNum.
    static int RandomInt(int minNum, int maxNum) { return Generator().RandomInt(minNum, maxNum); }
    // minNum <= r <= maxNum.
    static float RandomFloat(float minNum, float maxNum) {
        return Generator().RandomFloat(minNum, maxNum);
    }

    // A uniformly chosen element, or null for an empty collection.
    template <std::ranges::random_access_range R>
    static auto GetRandom(R&& collection) -> decltype(&*std::ranges::begin(collection)) {
        const auto n = static_cast<int>(std::ranges::size(collection));
        if (n == 0) return nullptr;
        return &std::ranges::begin(collection)[RandomInt(0, n)];
    }

    // `count` distinct elements chosen at random, in collection order; empty for an empty
    // collection or a count below 1, every element for a count of at least the size.
    template <std::ranges::random_access_range R>
    static auto GetRandom(R&& collection, int count) -> std::vector<std::ranges::range_value_t<R>> {
        std::vector<std::ranges::range_value_t<R>> out;
        const auto n = static_cast<int>(std::ranges::size(collection));
        auto begin = std::ranges::begin(collection);
        if (n == 0 || count < 1) return out;
        if (count == 1) {
            out.push_back(begin[RandomInt(0, n)]);
            return out;
        }
        if (count >= n) {
            out.assign(begin, begin + n);
            return out;
        }
        std::vector<bool> marked(static_cast<std::size_t>(n), false);
        for (int picked = 0; picked < count;) {
            const int i = RandomInt(0, n);
            if (!marked[static_cast<std::size_t>(i)]) {
                marked[static_cast<std::size_t>(i)] = true;
                ++picked;
            }
        }
        for (int i = 0; i < n; ++i)
            if (marked[static_cast<std::size_t>(i)]) out.push_back(begin[i]);
        return out;
    }

    // Weighted choice by each element's rate (rate(element) -> float). The draw r lies in
    // [min(total, 0.01), total]; the first element whose running sum reaches r is chosen, so an
    // element of rate 0 before any positive rate is never chosen. Null for an empty collection.
    template <std::ranges::random_access_range R, class Rate>
    static auto GetRandomRate(R&& collection, Rate rate)
        -> decltype(&*std::ranges::begin(collection)) {
        const auto n = static_cast<int>(std::ranges::size(collection));
        if (n == 0) return nullptr;
        auto begin = std::ranges::begin(collection);
        float total = 0;
        for (int i = 0; i < n; ++i) total += static_cast<float>(rate(begin[i]));
        const float r = RandomFloat(total < 0.01f ? total : 0.01f, total);
        float sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += static_cast<float>(rate(begin[i]));
            if (r <= sum) return &begin[i];
        }
        return &begin[RandomInt(0, n)];
    }
    // The same over elements with a `rate` field (ItemRate and the like).
    template <std::ranges::random_access_range R>
    static auto GetRandomRate(R&& collection) -> decltype(&*std::ranges::begin(collection)) {
        return GetRandomRate(collection, [](const auto& e) { return e.rate; });
    }

    // The first element whose key is strictly greater than every earlier one (ties keep the
    // earliest); null for an empty collection.
    template <std::ranges::forward_range R, class Key>
    static auto GetMax(R&& collection, Key key) -> decltype(&*std::ranges::begin(collection)) {
        decltype(&*std::ranges::begin(collection)) best = nullptr;
        for (auto& e : collection)
            if (!best || key(e) > key(*best)) best = &e;
        return best;
    }
    template <std::ranges::forward_range R, class Key>
    static auto GetMin(R&& collection, Key key) -> decltype(&*std::ranges::begin(collection)) {
        decltype(&*std::ranges::begin(collection)) best = nullptr;
        for (auto& e : collection)
            if (!best || key(e) < key(*best)) best = &e;
        return best;
    }
};

}  // namespace mf
