/*
 * Keeps one JSON copy of the saved progress in the data folder, wipes the progress, and makes that
 * copy the progress again. A reset first calls keep, which gathers the known preferences and the
 * hidden-object names into a ProgressDocument and writes it, and only then wipes. The way back
 * reads the document through parseProgressDocument, so one that breaks its rules changes nothing.
 * Both end in replace, which takes the full list of preferences to hold afterwards; settingsOf
 * supplies the grown-ups' settings from the store as it is now.
 */
#include "progress/ProgressCopy.h"

#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "progress/ProgressDump.h"
#include "progress/SaveListener.h"
#include "progress/SqlitePreferences.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace ld {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

std::string copyPath(const std::string& folder) { return (fs::path(folder) / ProgressCopy::kFileName).string(); }

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// Writes `text` to a temporary file beside `target`, syncs it, renames it over `target`
// and syncs the folder, so that the rename outlives a crash.
bool writeWhole(const std::string& target, const std::string& text, std::string* why) {
    // The temporary lies in the target's own folder, since a rename replaces a file in one step
    // only within one file system.
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        say(why, "cannot create " + temp + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // One write may take only part of the text, so `done` marks where the next goes on; an
    // interrupted call is simply tried again.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // Synced before the rename: otherwise a crash could leave the new name on contents that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        say(why, "cannot write " + target + ": " + std::strerror(err ? err : errno));
        ::unlink(temp.c_str());
        return false;
    }
    const std::string folder = fs::path(target).parent_path().string();
    // A folder that cannot be opened or synced is no failure, because the new copy already has its
    // name.
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<ProgressDocument> readCopy(const std::string& folder, std::string* why) {
    std::ifstream in(copyPath(folder), std::ios::binary);
    if (!in) {
        say(why, "no copy is kept");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    auto doc = parseProgressDocument(text.str(), problem);
    if (!doc) say(why, "the kept copy does not read: " + problem);
    return doc;
}

// Makes `prefs` and `hidden` the progress: in one transaction where the store is the
// database, otherwise key by key.
bool replace(const std::string& folder, PreferencesStore& store, const Entries& prefs,
             const std::optional<std::vector<std::string>>& hidden, std::string* why) {
    if (auto* db = dynamic_cast<SqlitePreferences*>(&store); db && db->persistent()) {
        // An empty temporary asks replaceAll to remove the hidden-objects file, so without
        // `hidden` the swap stays as it is here.
        FileSwap swap{std::string(kHiddenObjectsFileName), {}};
        std::string problem;
        if (hidden) {
            swap.temporary = HiddenObjectsFile::writeTemporary(folder, *hidden, &problem);
            if (swap.temporary.empty()) {
                say(why, "the hidden-objects file could not be written: " + problem);
                return false;
            }
        }
        const auto result = db->replaceAll(prefs, swap, &problem);
        if (result != SqlitePreferences::Replaced::Done) say(why, problem);
        return result == SqlitePreferences::Replaced::Done;
    }
    for (const auto& [key, value] : store.all()) store.deleteKey(key);
    for (const auto& [key, value] : prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            store.setInt(key, *i);
        else
            store.setString(key, std::get<std::string>(value));
    }
    if (hidden) return HiddenObjectsFile::write(folder, *hidden, why);
    std::error_code ec;
    // Removing a file that is not there sets no error, so a game without one still succeeds.
    fs::remove(HiddenObjectsFile::path(folder), ec);
    notifySaved();
    return !ec;
}

Entries settingsOf(const PreferencesStore& store) {
    Entries out;
    for (const auto& entry : store.all())
        if (keys::isGrownUpSetting(entry.first)) out.push_back(entry);
    return out;
}

} // namespace

bool ProgressCopy::exists(const std::string& dataFolder) { return readCopy(dataFolder, nullptr).has_value(); }

bool ProgressCopy::keep(const std::string& dataFolder, const PreferencesStore& store, std::string* why) {
    ProgressDocument doc;
    // Keys without a value form are left out: parseDocument refuses a whole document over one such
    // key, and the copy could not be brought back.
    for (const auto& entry : store.all())
        if (keys::valueForm(entry.first)) doc.prefs.push_back(entry);
    const HiddenObjectsRead hidden = HiddenObjectsFile::read(dataFolder);
    // A damaged file: what still reads of it is the best copy there is.
    if (hidden.status == HiddenObjectsRead::Status::Ok) doc.hiddenObjects = hidden.names;
    if (hidden.status == HiddenObjectsRead::Status::Error) doc.hiddenObjects = hidden.readable;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (!writeWhole(copyPath(dataFolder), progressDocumentText(doc), why)) return false;
    notifySaved();
    return true;
}

bool ProgressCopy::resetProgress(const std::string& dataFolder, PreferencesStore& store, std::string* why) {
    // A second press on a game already wiped must not put the empty game over the copy.
    const bool nothingToKeep = settingsOf(store).size() == store.all().size() &&
                               HiddenObjectsFile::read(dataFolder).status == HiddenObjectsRead::Status::Missing;
    // The settings are a subset of all the keys, so equal sizes mean no other preference: with 2
    // settings and 1 fish the sizes are 2 and 3, and the copy is written. A damaged hidden-objects
    // file also counts as something to keep.
    if (!nothingToKeep && !keep(dataFolder, store, why)) return false;
    return replace(dataFolder, store, settingsOf(store), std::nullopt, why);
}

bool ProgressCopy::bringBack(const std::string& dataFolder, PreferencesStore& store, std::string* why) {
    const std::optional<ProgressDocument> doc = readCopy(dataFolder, why);
    if (!doc) return false;
    // The settings come from the store and everything else from the copy, so no key can appear
    // twice.
    Entries prefs = settingsOf(store);
    for (const auto& entry : doc->prefs)
        if (!keys::isGrownUpSetting(entry.first)) prefs.push_back(entry);
    return replace(dataFolder, store, prefs, doc->hiddenObjects, why);
}

} // namespace ld
