// VoiceLines: every spoken line the game plays by path, as the prefix to which the
// chosen character's index is appended ("Sounds_Intro/pause_" + "0" for the boy, "1" for
// the girl). Callers take their paths from here, so one table says which clips must
// exist for both voices. The fish lines ("Sound_Info_" + index + "/fish" + N) follow
// the fish and are not listed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ld::voice {

inline constexpr std::string_view kStoryPrefix = "Sounds_Intro/story"; // + caption 1..5 + "_"
inline constexpr int kStoryCaptions = 5;
inline constexpr std::string_view kHintFish = "Sounds_Intro/hint_fish_";
inline constexpr std::string_view kHintObject = "Sounds_Intro/hint_object_";
inline constexpr std::string_view kLockedPrefix = "Sounds_Intro/locked"; // + area 2..4 + "_"
inline constexpr std::string_view kChooser = "Sounds_Intro/chooser_";
inline constexpr std::string_view kCharacters = "Sounds_Intro/characters_";
inline constexpr std::string_view kPause = "Sounds_Intro/pause_";
inline constexpr std::string_view kAgain = "Sounds_Intro/again_";
inline constexpr std::string_view kAquariumLeave = "Sounds_Intro/aqua_leave_";
inline constexpr std::string_view kMapPrefix = "Sounds_Intro/map";        // + area 1..4 + "_"
inline constexpr std::string_view kObjectPrefix = "Sounds_Intro/object_"; // + found 1..3 + "_"
inline constexpr std::string_view kAquarium = "Sounds_Intro/aqua_";
inline constexpr std::string_view kLevelComplete = "Sounds_Intro/next_";
inline constexpr std::string_view kMiniGameReady = "Sounds_Intro/play_";
inline constexpr std::string_view kHello1 = "Sounds_Intro/hello1_";
inline constexpr std::string_view kHello2 = "Sounds_Intro/hello2_";

// Caption n (1 to kStoryCaptions) of the picture story.
std::string story(int caption);
// What a locked area (2 to 4) says: which area to finish first.
std::string locked(int area);
// The name of area 1 to 4, said as it opens from the level chooser.
std::string map(int area);
// The n-th (1 to 3) hidden object found in a level.
std::string object(int found);

// Every line prefix, the older ones (area names, panels, found objects, greeting) too.
std::span<const std::string> all();

} // namespace ld::voice
