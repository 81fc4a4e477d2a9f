// The hidden-objects file: "<data folder>/hiddenObjects.list", the list of found
// hidden object names ("hidden_" + N) serialized in the .NET Remoting Binary
// Format as the platform library's generic list of strings (members _items,
// _size, _version), so that files written by earlier versions of the game stay readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

inline constexpr std::string_view kHiddenObjectsFileName = "hiddenObjects.list";
// Written by the readers of the file when it cannot be used.
inline constexpr std::string_view kHiddenObjectsReadErrorLog = "HiddenObject - hiddenObjects.list Read error...";
inline constexpr std::string_view kHiddenObjectPrefix = "hidden_";
// Hidden objects are numbered 0 to 23, six per level.
inline constexpr int kHiddenObjectCount = 24;

// "hidden_" + n.
std::string hiddenObjectName(int n);
// The n of "hidden_" + n: one or more decimal digits, no sign, no leading zero
// (except "hidden_0"), no blanks, within int range. Anything else is nullopt.
std::optional<int> parseHiddenObjectNumber(std::string_view name);

enum class HiddenObjectsErrorKind {
    Truncated,        // the data ends inside a record
    BadHeader,        // not a serialization header for one root object
    UnexpectedRecord, // a record type that has no place at that point
    WrongClass,       // the root object is not a list of strings
    BadLength,        // a negative or impossible count or string length
    SizeBeyondArray,  // _size larger than the backing array
    BadReference,     // a reference to an unknown, later or non-string object
    DuplicateId,      // an object id used twice
    NullEntry,        // a null inside the first _size slots
    TooLarge,         // more data than a list of names can justify
    NotAHiddenObject, // an entry that is not "hidden_" + a number (read() only)
    Io,               // the file exists but cannot be read
};

struct HiddenObjectsError {
    HiddenObjectsErrorKind kind;
    std::size_t offset = 0; // byte offset where decoding stopped (0 for Io)
    std::string detail;     // a short description, one line
    // One line, e.g. "truncated at byte 57: string length".
    std::string describe() const;
};

struct HiddenObjectsDecoded {
    std::vector<std::string> names; // the first _size slots, when ok
    std::optional<HiddenObjectsError> error;
    // On an error: the list entries decoded before it, for a look at what is
    // left of a damaged file. Never used as the list itself.
    std::vector<std::string> readable;
    bool ok() const { return !error; }
};

struct HiddenObjectsRead {
    enum class Status { Missing, Ok, Error };
    Status status = Status::Missing;
    std::vector<std::string> names; // only when Ok
    std::optional<HiddenObjectsError> error; // only when Error
    // Only when Error: the distinct "hidden_" + N entries that could still be read.
    std::vector<std::string> readable;
};

class HiddenObjectsFile {
public:
    // The backing array length a growing list ends with after adding `count`
    // names one by one: 0 for none, otherwise 4 doubled until it holds them.
    // That is what the platform library's own serializer writes for a list built by adding.
    static std::int32_t growingCapacity(std::size_t count);

    // The bytes of the file. `arrayLength` is the backing array length (default:
    // growingCapacity); a value below the count is raised to the count.
    // Throws std::length_error for lists that do not fit the format (over 2^31 entries).
    static std::vector<std::uint8_t> encode(const std::vector<std::string>& names,
                                            std::optional<std::int32_t> arrayLength = std::nullopt,
                                            std::int32_t version = 0);

    // All-or-nothing decoding. Accepts string slots, references to strings
    // written earlier in the array, and spare null slots after the first _size;
    // a null among the first _size slots is an error (the list holds names only).
    // Bytes after the end record are ignored, as the platform library's reader
    // does. Never allocates beyond what the input size allows.
    static HiddenObjectsDecoded decode(std::span<const std::uint8_t> bytes);

    static std::string path(const std::string& dataFolder);

    // Missing when there is no file. Error when it cannot be read, cannot be
    // decoded, or any entry is not "hidden_" + a number.
    static HiddenObjectsRead read(const std::string& dataFolder);
    // The same without the check of the entries, for callers that apply them one by one.
    static HiddenObjectsRead readRaw(const std::string& dataFolder);
    // read() of a file given by its path.
    static HiddenObjectsRead readFile(const std::string& filePath);

    // Replaces the file atomically: a temporary file in the same folder is
    // written and flushed to disk, then renamed over the old one, so a crash at
    // any moment leaves either the old list or the new one, never a partial file.
    // The list is written with the default backing array and a _version equal to
    // its count, as a list filled by adding has.
    // Creates the folder when missing. On failure the old file is untouched,
    // false is returned and `error` (when given) says why.
    static bool write(const std::string& dataFolder, const std::vector<std::string>& names,
                      std::string* error = nullptr);

    // The first half of write(): a complete, synced file beside the real one,
    // named "hiddenObjects.list." + six letters or digits. Returns that name
    // (not a path), or "" on failure with `error` set. The caller renames it
    // over the real file, or removes it.
    static std::string writeTemporary(const std::string& dataFolder, const std::vector<std::string>& names,
                                      std::string* error = nullptr);
    // Removes the temporaries that a write killed halfway left in the folder.
    // Only for a start, when no write can be under way. Returns how many went.
    static int removeLeftovers(const std::string& dataFolder);
    static bool isTemporaryName(std::string_view fileName);

    // Files larger than this are refused unread (a full list is well under 1 KiB).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // Upper bound of the text a decoded list may hold; references can repeat one string cheaply.
    static constexpr std::size_t kMaxDecodedBytes = 16u << 20;
};

} // namespace ld
