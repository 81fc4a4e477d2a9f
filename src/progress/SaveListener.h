// Told after every write of the saved progress that has reached the data folder: a
// preferences commit, a new hidden-objects file, a restore. A platform whose data folder
// is a copy in memory (a browser tab's) listens, to copy the folder out to lasting
// storage while the page can still be closed at any moment; elsewhere nobody does.
//
// The listener runs on the main loop, inside the write's caller, and must not write
// progress itself.
#pragma once

#include <functional>

namespace ld {

// Replaces the listener; an empty function removes it.
void setSaveListener(std::function<void()> listener);
// Called by the writers of progress after a write that succeeded.
void notifySaved();

} // namespace ld
