/*
 * Holds the framework's one random generator, made on first use from a fixed seed, and joins
 * strings.
 */
#include "core/Utils.h"

namespace mf {

SharedRandom& Utils::Generator() {
    static SharedRandom generator(0x5DEECE66Cull);
    return generator;
}

std::string Utils::Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator precedes each part but the first, so an empty list gives an empty string.
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace mf
