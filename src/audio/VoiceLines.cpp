#include "audio/VoiceLines.h"

#include <vector>

namespace ld::voice {

std::string story(int caption) { return std::string(kStoryPrefix) + std::to_string(caption) + "_"; }

std::string locked(int area) { return std::string(kLockedPrefix) + std::to_string(area) + "_"; }

std::span<const std::string> all() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int c = 1; c <= kStoryCaptions; ++c) v.push_back(story(c));
        for (int a = 2; a <= 4; ++a) v.push_back(locked(a));
        for (std::string_view p : {kHintFish, kHintObject, kChooser, kCharacters, kPause, kAgain, kAquariumLeave})
            v.emplace_back(p);
        for (int a = 1; a <= 4; ++a) v.push_back("Sounds_Intro/map" + std::to_string(a) + "_");
        for (int n = 1; n <= 3; ++n) v.push_back("Sounds_Intro/object_" + std::to_string(n) + "_");
        for (const char* p : {"Sounds_Intro/aqua_", "Sounds_Intro/next_", "Sounds_Intro/play_", "Sounds_Intro/hello1_",
                              "Sounds_Intro/hello2_"})
            v.emplace_back(p);
        return v;
    }();
    return lines;
}

} // namespace ld::voice
