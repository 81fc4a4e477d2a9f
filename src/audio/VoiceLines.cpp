/*
 * Builds voice clip prefixes by putting a number and an underscore after a fixed stem, so story(3)
 * gives "Sounds_Intro/story3_"; the numbers are not range-checked.
 */
#include "audio/VoiceLines.h"

#include <vector>

namespace ld::voice {

std::string story(int caption) { return std::string(kStoryPrefix) + std::to_string(caption) + "_"; }

std::string locked(int area) { return std::string(kLockedPrefix) + std::to_string(area) + "_"; }

std::string map(int area) { return std::string(kMapPrefix) + std::to_string(area) + "_"; }

std::string object(int found) { return std::string(kObjectPrefix) + std::to_string(found) + "_"; }

std::span<const std::string> all() {
    // Built once, on the first call, and kept for the rest of the program, so the returned span
    // stays valid. It holds 27 prefixes: 5 + 3 + 12 + 4 + 3.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int c = 1; c <= kStoryCaptions; ++c) v.push_back(story(c));
        for (int a = 2; a <= 4; ++a) v.push_back(locked(a));
        for (std::string_view p : {kHintFish, kHintObject, kChooser, kCharacters, kPause, kAgain, kAquariumLeave,
                                   kAquarium, kLevelComplete, kMiniGameReady, kHello1, kHello2})
            v.emplace_back(p);
        for (int a = 1; a <= 4; ++a) v.push_back(map(a));
        for (int n = 1; n <= 3; ++n) v.push_back(object(n));
        return v;
    }();
    return lines;
}

} // namespace ld::voice
