// The grown-ups' "start again" and its way back. Before the child's progress is wiped,
// a copy of it is kept in the data folder ("progressCopy.json": every preference and
// the list of found hidden objects, in the --dump-progress form); bringing it back makes
// that copy the progress again, exactly. The grown-ups' own settings (sound, language,
// play time: keys::isGrownUpSetting) are not progress: a reset keeps them, and bringing
// the copy back leaves them as they are at that moment.
//
// The copy is written whole beside the old one and renamed over it, so a crash leaves
// the old copy or the new one. Reset and bring-back replace the preferences and the
// hidden-objects file together, all or nothing (SqlitePreferences::replaceAll); a store
// that is not the database (tests) is changed key by key.
//
// No level may be running meanwhile: its hidden-objects controller would write its own
// list over the file when it is left.
#pragma once

#include "core/Preferences.h"

#include <string>
#include <string_view>

namespace ld {

class ProgressCopy {
public:
    static constexpr std::string_view kFileName = "progressCopy.json";

    // Whether a kept copy that reads is in the folder.
    static bool exists(const std::string& dataFolder);

    // Writes the copy of what `store` and the hidden-objects file hold now.
    static bool keep(const std::string& dataFolder, const PreferencesStore& store, std::string* why = nullptr);

    // Keeps a copy, then wipes the progress: no preference but the settings, no
    // hidden-objects file. When the copy cannot be written nothing is wiped. A game
    // with no progress at all leaves the copy there is alone, so pressing twice does
    // not lose it.
    static bool resetProgress(const std::string& dataFolder, PreferencesStore& store, std::string* why = nullptr);

    // Makes the kept copy the progress again. False, with nothing changed, when there
    // is no copy or it does not read.
    static bool bringBack(const std::string& dataFolder, PreferencesStore& store, std::string* why = nullptr);
};

} // namespace ld
