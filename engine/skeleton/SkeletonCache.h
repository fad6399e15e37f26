// Skeleton data by content key ("Skeletons/Danh_Gan_1" -> assets/Skeletons/Danh_Gan_1.json),
// loaded on first use and shared by every instance for the rest of the run.
#pragma once

#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace mf {

class SkeletonCache {
public:
    // The data of that key; AssetError when it is missing or broken.
    static SkeletonDataPtr Load(std::string_view key);
    // The same, but null (and the reason logged once) instead of an error.
    static SkeletonDataPtr TryLoad(std::string_view key);
    // Puts data under a key (tests, generated skeletons).
    static void Put(std::string key, SkeletonDataPtr data);
    static void Clear();
};

}  // namespace mf
