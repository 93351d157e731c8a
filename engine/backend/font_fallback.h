#pragma once
// Faces for letters that a text's own face lacks (accents beyond its set, signs such as a tick,
// CJK), found among the faces installed on the machine.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FaceFile {
    std::string path;
    int index = 0; // the face within a collection file
};

// An installed face that has every one of `letters`, the common sans faces first; none when no
// installed face has them all. Answers are kept for the run.
std::optional<FaceFile> fallbackFace(const std::vector<char32_t>& letters);

// The code points of a UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> codePoints(const std::string& text);

} // namespace engine
