// The whole saved progress as one JSON document, and back:
//
//   {"prefs": {"GameCharacter": 1, "fish3": "OK", ...},
//    "hiddenObjects": ["hidden_0", "hidden_7"] | null,
//    "hiddenObjectsError": "..."}            (only when the file is unreadable)
//
// Used by the program options --dump-progress and --restore-progress FILE.
#pragma once

#include <iosfwd>
#include <string>

namespace ld {

// Prints the progress found in `dataDir` to `out`. The store is opened the way
// the game opens it at start, so a damaged database is moved aside just as a
// game start would. "hiddenObjects" is null when the file is missing or
// unreadable. Returns 0, or 1 when the output could not be written.
int dumpProgress(const std::string& dataDir, std::ostream& out, std::ostream& err);

// Makes the document at `jsonPath` the saved progress of `dataDir`: the
// preferences are replaced in one transaction and the hidden-objects file is
// written by the game's writer; a null or absent "hiddenObjects" removes the
// file (nothing found). "hiddenObjectsError" is accepted and ignored; any other
// member is refused.
//
// The whole document is checked first: malformed JSON, a value that is neither
// a 32-bit integer nor a string, a hidden-object name that is not "hidden_" + a
// number, or a name listed twice is refused with one line on `err`, returns 2
// and changes nothing. Returns 1 when the data folder cannot be written (the
// preferences are then put back as they were), 0 on success.
int restoreProgress(const std::string& dataDir, const std::string& jsonPath, std::ostream& err);

} // namespace ld
