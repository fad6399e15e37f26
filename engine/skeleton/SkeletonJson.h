// Reads our skeleton format (JSON, described in engine/skeleton/README.md) into SkeletonData,
// checking every reference. A broken file raises AssetError whose message names the
// file, the path inside it and the reason.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/AssetError.h"
#include "engine/skeleton/SkeletonData.h"

namespace mf {

class SkeletonJson {
public:
    // source names the file in messages ("assets/Skeletons/Danh_Gan_1.json").
    static SkeletonDataPtr Parse(const nlohmann::json& json, const std::string& source);
    static SkeletonDataPtr ParseText(const std::string& text, const std::string& source);
    static SkeletonDataPtr LoadFile(const std::string& path);
};

}  // namespace mf
