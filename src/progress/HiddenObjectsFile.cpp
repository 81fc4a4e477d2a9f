/*
 * Reads and writes a list of hidden-object names as a serialized .NET List of strings, and treats
 * the input as untrusted. Reading goes from readPath, which loads a bounded regular file, through
 * decode to a check of the names; a failure still hands back the names that could be recovered.
 * Writing goes from encode into a temporary file beside the target, which is synced and then
 * renamed over it, so a reader finds either the old file or the complete new one. Encoder and
 * decoder share the constants below and must stay in step.
 */
#include "progress/HiddenObjectsFile.h"

#include "progress/SaveListener.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {

namespace {

// Record type bytes of the binary format.
enum Record : std::uint8_t {
    kSerializationHeader = 0,
    kSystemClassWithMembersAndTypes = 4,
    kBinaryObjectString = 6,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    // The three null records differ in how they state their run: kObjectNull stands for one slot,
    // this one carries a single count byte, and kObjectNullMultiple carries an int32.
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySingleString = 17,
};
// The layout gives one of these two type codes for each member, then kPrimitiveInt32 once for each
// primitive member, five bytes in all.
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kBinaryTypeStringArray = 6;
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kArrayId = 2;
// Root, array and strings share one id space, so encode numbers its strings from the first id
// after the array.
constexpr std::int32_t kFirstStringId = 3;

constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kMemberNames[3] = {"_items", "_size", "_version"};

// Smallest element that can fill a string slot: a reference (type byte + id).
constexpr std::size_t kMinStringSlotBytes = 5;

// ---- writing ----

class ByteWriter {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void i32(std::int32_t v) {
        // Going through unsigned keeps the shifts well defined for negative values. The low byte
        // goes first: 258 is written as 02 01 00 00.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void lengthPrefixed(std::string_view s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::length_error("string too long for the hidden-objects file");
        auto n = static_cast<std::uint32_t>(s.size());
        // Seven bits go into each byte, lowest group first, and the high bit says that more
        // follow. A length of 300 gives AC 02: the low seven bits 2C with the high bit set, then
        // 300 >> 7 = 2.
        while (n >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// ---- reading ----

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    const std::optional<HiddenObjectsError>& error() const { return error_; }

    // Records only the first error, so a later and vaguer one cannot hide the cause. It returns
    // false so that a check can end with "return fail(...)". Without `at` the error points at the
    // current position; callers that have already read the bad value pass the offset where it
    // began.
    bool fail(HiddenObjectsErrorKind kind, std::string detail, std::optional<std::size_t> at = std::nullopt) {
        if (!error_) error_ = HiddenObjectsError{kind, at.value_or(pos_), std::move(detail)};
        return false;
    }

    bool u8(std::uint8_t& v, const char* what) {
        // A failed read leaves the position where it was, so the reported offset is that of the
        // first missing byte or of the incomplete integer.
        if (remaining() < 1) return fail(HiddenObjectsErrorKind::Truncated, what);
        v = bytes_[pos_++];
        return true;
    }
    bool i32(std::int32_t& v, const char* what) {
        if (remaining() < 4) return fail(HiddenObjectsErrorKind::Truncated, what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    // A length-prefixed string, viewed in place (no copy).
    bool lengthPrefixed(std::string_view& s, const char* what) {
        const std::size_t start = pos_;
        // Five groups of seven bits can carry 35 bits, more than an int32 holds, so the sum is
        // kept in 64 bits and checked against the limit afterwards.
        std::uint64_t length = 0;
        for (int i = 0;; ++i) {
            // A sixth byte is refused before it is read, which also bounds the shift at 28.
            if (i == 5) return fail(HiddenObjectsErrorKind::BadLength, std::string(what) + ": length prefix too long", start);
            std::uint8_t b = 0;
            if (!u8(b, what)) return false;
            length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return fail(HiddenObjectsErrorKind::BadLength, std::string(what) + ": negative length", start);
        // Checked before the view is made, so a view cannot reach past the input. Comparing with
        // remaining() instead of adding to pos_ also rules out overflow.
        if (length > remaining())
            return fail(HiddenObjectsErrorKind::Truncated, std::string(what) + ": length beyond end of data", start);
        // The view points into the caller's bytes and is valid only as long as they are.
        s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return true;
    }
    bool expectRecord(std::uint8_t type, const char* what) {
        const std::size_t start = pos_;
        std::uint8_t b = 0;
        if (!u8(b, what)) return false;
        if (b != type)
            return fail(HiddenObjectsErrorKind::UnexpectedRecord,
                        std::string(what) + ": record type " + std::to_string(b), start);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::optional<HiddenObjectsError> error_;
};

// Walks the records in the one order that encode writes them and stops at the first deviation.
// Names are appended as they are found, so on false `names` holds those read before the error;
// decode passes them on as readable. Only the array elements may vary in form: strings, references
// to earlier strings and runs of nulls.
bool decodeInto(ByteReader& in, std::vector<std::string>& names) {
    using K = HiddenObjectsErrorKind;

    // Header.
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    {
        const std::size_t start = in.offset();
        std::uint8_t type = 0;
        if (!in.u8(type, "header")) return false;
        if (type != kSerializationHeader) return in.fail(K::BadHeader, "not a serialization header", start);
    }
    // headerId is read only to move past it, as is _version further down; their values are not
    // checked.
    if (!in.i32(rootId, "header") || !in.i32(headerId, "header") || !in.i32(major, "header") ||
        !in.i32(minor, "header"))
        return false;
    if (major != 1 || minor != 0) return in.fail(K::BadHeader, "unknown format version");
    if (rootId <= 0) return in.fail(K::BadHeader, "no root object");

    // The root object: the list class with its three members.
    if (!in.expectRecord(kSystemClassWithMembersAndTypes, "root object")) return false;
    std::int32_t classId = 0;
    if (!in.i32(classId, "root object id")) return false;
    if (classId != rootId) return in.fail(K::BadHeader, "first object is not the root");
    std::string_view className;
    const std::size_t classNameAt = in.offset();
    if (!in.lengthPrefixed(className, "class name")) return false;
    if (className != kListClassName) return in.fail(K::WrongClass, "not a list of strings", classNameAt);
    std::int32_t memberCount = 0;
    if (!in.i32(memberCount, "member count")) return false;
    if (memberCount != 3) return in.fail(K::WrongClass, "member count " + std::to_string(memberCount));
    for (std::string_view expected : kMemberNames) {
        std::string_view member;
        const std::size_t at = in.offset();
        if (!in.lengthPrefixed(member, "member name")) return false;
        if (member != expected) return in.fail(K::WrongClass, "unexpected member", at);
    }
    // The first three are the type codes of _items, _size and _version; the last two give the
    // primitive type of _size and _version.
    const std::uint8_t expectedTypes[5] = {kBinaryTypeStringArray, kBinaryTypePrimitive, kBinaryTypePrimitive,
                                           kPrimitiveInt32, kPrimitiveInt32};
    for (std::uint8_t expected : expectedTypes) {
        std::uint8_t t = 0;
        const std::size_t at = in.offset();
        if (!in.u8(t, "member types")) return false;
        if (t != expected) return in.fail(K::WrongClass, "unexpected member type", at);
    }

    // Member values: _items is a reference to the array that follows.
    if (!in.expectRecord(kMemberReference, "_items")) return false;
    std::int32_t arrayRef = 0;
    if (!in.i32(arrayRef, "_items reference")) return false;
    // The id is only remembered here, since the array comes later; it must match the id in the
    // array record. The root's own id is refused because the root is the list, not its array.
    if (arrayRef <= 0 || arrayRef == classId) return in.fail(K::BadReference, "_items does not refer to an array");
    std::int32_t size = 0, version = 0;
    if (!in.i32(size, "_size")) return false;
    if (size < 0) return in.fail(K::BadLength, "negative _size");
    if (!in.i32(version, "_version")) return false;

    // The backing array.
    if (!in.expectRecord(kArraySingleString, "_items array")) return false;
    std::int32_t arrayId = 0, length = 0;
    if (!in.i32(arrayId, "array id")) return false;
    if (arrayId != arrayRef) return in.fail(K::BadReference, "_items refers to an object that is not there");
    if (!in.i32(length, "array length")) return false;
    if (length < 0) return in.fail(K::BadLength, "negative array length");
    // length counts the slots of the backing array, size the slots in use. The slots from size on
    // are spare capacity, so size may be smaller than length but not larger.
    if (size > length) return in.fail(K::SizeBeyondArray, "_size larger than the array");

    // Never trust the counts for allocation: every name in the result costs at
    // least a few input bytes, so the input size bounds the reservation.
    names.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), in.remaining() / kMinStringSlotBytes));
    std::unordered_map<std::int32_t, std::string_view> strings; // id -> value, strings seen so far
    std::size_t decodedBytes = 0;

    // The limit counts the text of each entry, repeats included. A reference takes five bytes but
    // may name a long string, so a small file could otherwise expand into a very large list. The
    // sum is tested before the copy is made.
    auto take = [&](std::string_view value, std::size_t at) {
        decodedBytes += value.size();
        if (decodedBytes > HiddenObjectsFile::kMaxDecodedBytes)
            return in.fail(K::TooLarge, "list text too large", at);
        names.emplace_back(value);
        return true;
    };

    // Counts array slots, not records, because one null record may fill many. It is 64-bit, so
    // adding a run or subtracting from length cannot overflow. With size 5 and length 8, five
    // strings bring it to 5 and a null run of 3 brings it to 8, which ends the loop.
    std::int64_t filled = 0;
    while (filled < length) {
        const std::size_t at = in.offset();
        std::uint8_t type = 0;
        if (!in.u8(type, "array element")) return false;
        // Elements in the spare slots are still parsed and checked, but their text does not enter
        // the result.
        const bool inList = filled < size;
        switch (type) {
        case kBinaryObjectString: {
            std::int32_t id = 0;
            std::string_view value;
            if (!in.i32(id, "string id")) return false;
            // A string may not reuse the id of the root, of the array or of an earlier string;
            // otherwise a later reference would be ambiguous.
            if (id <= 0 || id == classId || id == arrayId || strings.count(id) != 0)
                return in.fail(K::DuplicateId, "string id " + std::to_string(id), at);
            if (!in.lengthPrefixed(value, "string")) return false;
            // Stored even for a spare slot, because a later element may refer to it.
            strings.emplace(id, value);
            if (inList && !take(value, at)) return false;
            filled += 1;
            break;
        }
        case kMemberReference: {
            std::int32_t ref = 0;
            if (!in.i32(ref, "element reference")) return false;
            // Only strings already read are known, so a reference to a later string fails like one
            // to an id that does not exist.
            const auto it = strings.find(ref);
            if (it == strings.end())
                return in.fail(K::BadReference, "reference to id " + std::to_string(ref), at);
            if (inList && !take(it->second, at)) return false;
            filled += 1;
            break;
        }
        case kObjectNull:
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
            std::int64_t count = 1;
            if (type == kObjectNullMultiple256) {
                std::uint8_t c = 0;
                if (!in.u8(c, "null count")) return false;
                count = c;
            } else if (type == kObjectNullMultiple) {
                std::int32_t c = 0;
                if (!in.i32(c, "null count")) return false;
                count = c;
            }
            // A count of zero or less would make no progress or move `filled` backwards, and one
            // beyond the free slots would overrun the array.
            if (count <= 0 || count > length - filled)
                return in.fail(K::BadLength, "null count " + std::to_string(count), at);
            // Testing the start of the run is enough: slots fill in order, so a run that starts at
            // or after size lies wholly in the spare part.
            if (inList) return in.fail(K::NullEntry, "null inside the list", at);
            filled += count;
            break;
        }
        default:
            return in.fail(K::UnexpectedRecord, "array element: record type " + std::to_string(type), at);
        }
    }

    return in.expectRecord(kMessageEnd, "end record");
}

const char* kindText(HiddenObjectsErrorKind kind) {
    switch (kind) {
    case HiddenObjectsErrorKind::Truncated: return "truncated";
    case HiddenObjectsErrorKind::BadHeader: return "bad header";
    case HiddenObjectsErrorKind::UnexpectedRecord: return "unexpected record";
    case HiddenObjectsErrorKind::WrongClass: return "wrong class";
    case HiddenObjectsErrorKind::BadLength: return "bad length";
    case HiddenObjectsErrorKind::SizeBeyondArray: return "size beyond array";
    case HiddenObjectsErrorKind::BadReference: return "bad reference";
    case HiddenObjectsErrorKind::DuplicateId: return "duplicate id";
    case HiddenObjectsErrorKind::NullEntry: return "null entry";
    case HiddenObjectsErrorKind::TooLarge: return "too large";
    case HiddenObjectsErrorKind::NotAHiddenObject: return "not a hidden object";
    case HiddenObjectsErrorKind::Io: return "cannot read";
    }
    // Reached only by a value outside the enumerators.
    return "error";
}

// Keeps a name printable and short enough for a one-line message.
std::string printableName(std::string_view s) {
    std::string out = "\"";
    // The limit counts input bytes, not output characters. A byte that needs escaping becomes four
    // characters, a newline for instance \x0a, so the result has at most 165: 160, two quotes and
    // three dots.
    const std::size_t limit = 40;
    for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The quote and the backslash are escaped too, so that neither can be mistaken for the
        // closing quote or the start of an escape.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    if (s.size() > limit) out += "...";
    out += "\"";
    return out;
}

// Reads errno when called, so it must run before any cleanup call that could change it.
std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

HiddenObjectsRead ioError(std::string detail) {
    HiddenObjectsRead r;
    r.status = HiddenObjectsRead::Status::Error;
    r.error = HiddenObjectsError{HiddenObjectsErrorKind::Io, 0, std::move(detail)};
    return r;
}

// The distinct names that are hidden objects, in their order.
std::vector<std::string> hiddenObjectsAmong(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (parseHiddenObjectNumber(n) && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

// Shared by the three public readers. checkNames decides whether an intact list with a foreign
// name counts as an error; readRaw turns that check off. The names salvaged from a damaged file
// are filtered in both cases.
HiddenObjectsRead readPath(const std::string& file, bool checkNames) {
    // Non-blocking, so that a pipe put in place of the file cannot hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A file that does not exist gives a default-constructed result, not an I/O error.
        if (errno == ENOENT) return {};
        return ioError(errnoText("open"));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) return ioError(errnoText("stat"));
    // Checked on the open descriptor, not on the path, so the answer holds for the very file that
    // is read. Folders, pipes and devices stop here, before their size is used.
    if (!S_ISREG(st.st_mode)) return ioError("not a regular file");
    // The size is tested before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > HiddenObjectsFile::kMaxFileBytes) {
        HiddenObjectsRead r;
        r.status = HiddenObjectsRead::Status::Error;
        r.error = HiddenObjectsError{HiddenObjectsErrorKind::TooLarge, 0,
                                     "file of " + std::to_string(st.st_size) + " bytes"};
        return r;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A read may deliver less than asked for, so the loop continues from `got`. It stops at the
    // size taken by fstat; bytes appended since then are not read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ioError(errnoText("read"));
        if (n == 0) break; // shrank while reading: decode what is there
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);

    HiddenObjectsDecoded decoded = HiddenObjectsFile::decode(bytes);
    HiddenObjectsRead r;
    if (!decoded.ok()) {
        r.status = HiddenObjectsRead::Status::Error;
        r.error = std::move(decoded.error);
        r.readable = hiddenObjectsAmong(decoded.readable);
        return r;
    }
    if (checkNames) {
        // The first foreign name fails the whole read; the valid names, those after it included,
        // still go into `readable`.
        for (std::size_t i = 0; i < decoded.names.size(); ++i) {
            if (!parseHiddenObjectNumber(decoded.names[i])) {
                r.status = HiddenObjectsRead::Status::Error;
                r.error = HiddenObjectsError{HiddenObjectsErrorKind::NotAHiddenObject, 0,
                                             "entry " + std::to_string(i) + " " + printableName(decoded.names[i])};
                r.readable = hiddenObjectsAmong(decoded.names);
                return r;
            }
        }
    }
    r.status = HiddenObjectsRead::Status::Ok;
    r.names = std::move(decoded.names);
    return r;
}

// A write may take only part of the buffer, so the loop goes on from `done`. On false, part of the
// data may already be in the file, and the caller has to discard it.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string hiddenObjectName(int n) { return std::string(kHiddenObjectPrefix) + std::to_string(n); }

// Accepts only the spelling that hiddenObjectName gives for a number of zero or more, so each such
// number has one name. After the prefix "0" and "7" pass, while "07", an empty rest and "-5" do
// not.
std::optional<int> parseHiddenObjectNumber(std::string_view name) {
    if (name.substr(0, kHiddenObjectPrefix.size()) != kHiddenObjectPrefix) return std::nullopt;
    const std::string_view digits = name.substr(kHiddenObjectPrefix.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    // from_chars alone would take a minus sign, hence the test for digits first. A number too
    // large for int passes this test and is refused by the error code below.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) return std::nullopt;
    return n;
}

std::string HiddenObjectsError::describe() const {
    std::string s = kindText(kind);
    // These two kinds are created with offset 0 as a filler, so printing a position would mislead.
    if (kind != HiddenObjectsErrorKind::Io && kind != HiddenObjectsErrorKind::NotAHiddenObject)
        s += " at byte " + std::to_string(offset);
    if (!detail.empty()) s += ": " + detail;
    // Details can hold folder names or system messages; replacing line breaks keeps the
    // description on one line.
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return s;
}

// Doubles from 4 until the count fits: 0 gives 0, 3 gives 4, 5 gives 8 and 9 gives 16. The sum is
// 64-bit because the step after 2^30 no longer fits an int32; the cap then applies.
std::int32_t HiddenObjectsFile::growingCapacity(std::size_t count) {
    if (count == 0) return 0;
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("too many hidden objects");
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
    // A list that would outgrow the largest array stops at the largest array.
    return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
}

// Each name is written as a string of its own with a fresh id, equal names included, so no
// references appear among the elements. Throws std::length_error when the list or a name is too
// long.
std::vector<std::uint8_t> HiddenObjectsFile::encode(const std::vector<std::string>& names,
                                                    std::optional<std::int32_t> arrayLength,
                                                    std::int32_t version) {
    // Ids of the strings count up from 3 and must stay positive int32.
    if (names.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - kFirstStringId))
        throw std::length_error("too many hidden objects");
    const auto count = static_cast<std::int32_t>(names.size());
    // A given arrayLength can only enlarge the array: a value below the count, even a negative
    // one, gives way to the count.
    const std::int32_t length = std::max(count, arrayLength.value_or(growingCapacity(names.size())));

    ByteWriter w;
    w.u8(kSerializationHeader);
    w.i32(kRootId);
    w.i32(-1);
    w.i32(1);
    w.i32(0);

    w.u8(kSystemClassWithMembersAndTypes);
    w.i32(kRootId);
    w.lengthPrefixed(kListClassName);
    w.i32(3);
    for (std::string_view m : kMemberNames) w.lengthPrefixed(m);
    w.u8(kBinaryTypeStringArray);
    w.u8(kBinaryTypePrimitive);
    w.u8(kBinaryTypePrimitive);
    w.u8(kPrimitiveInt32);
    w.u8(kPrimitiveInt32);

    w.u8(kMemberReference);
    w.i32(kArrayId);
    w.i32(count);
    w.i32(version);

    w.u8(kArraySingleString);
    w.i32(kArrayId);
    w.i32(length);
    std::int32_t id = kFirstStringId;
    for (const std::string& name : names) {
        w.u8(kBinaryObjectString);
        w.i32(id++);
        w.lengthPrefixed(name);
    }
    // Slots without a name must still be described, or the decoder would wait for more elements.
    // Five names in an array of 8 leave 3, written as the one-byte form with count 3; 513 names in
    // 1024 leave 511, which needs the int32 form.
    const std::int32_t spare = length - count;
    if (spare == 1) {
        w.u8(kObjectNull);
    } else if (spare >= 2 && spare <= 255) {
        w.u8(kObjectNullMultiple256);
        w.u8(static_cast<std::uint8_t>(spare));
    } else if (spare > 255) {
        w.u8(kObjectNullMultiple);
        w.i32(spare);
    }
    w.u8(kMessageEnd);
    return w.take();
}

HiddenObjectsDecoded HiddenObjectsFile::decode(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    HiddenObjectsDecoded result;
    // On failure the partial list moves from `names` to `readable`, so that it cannot be taken for
    // a complete one.
    if (!decodeInto(in, result.names)) {
        result.readable = std::move(result.names);
        result.names.clear();
        result.error = in.error();
    }
    return result;
}

std::string HiddenObjectsFile::path(const std::string& dataFolder) {
    return dataFolder + "/" + std::string(kHiddenObjectsFileName);
}

HiddenObjectsRead HiddenObjectsFile::read(const std::string& dataFolder) { return readPath(path(dataFolder), true); }

HiddenObjectsRead HiddenObjectsFile::readRaw(const std::string& dataFolder) {
    return readPath(path(dataFolder), false);
}

HiddenObjectsRead HiddenObjectsFile::readFile(const std::string& filePath) { return readPath(filePath, true); }

bool HiddenObjectsFile::isTemporaryName(std::string_view fileName) {
    // mkstemp's six characters after the file's own name and a dot.
    const std::string_view base = kHiddenObjectsFileName;
    // The 7 is the dot plus six characters. The size is compared first, so the index of the dot is
    // within range.
    if (fileName.size() != base.size() + 7 || fileName.substr(0, base.size()) != base || fileName[base.size()] != '.')
        return false;
    const std::string_view tail = fileName.substr(base.size() + 1);
    return std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Deletes each matching file, so it must not run between a writeTemporary and the rename of its
// result. A folder that cannot be opened gives 0, and files that cannot be removed are not
// counted.
int HiddenObjectsFile::removeLeftovers(const std::string& dataFolder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryName(name) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool HiddenObjectsFile::write(const std::string& dataFolder, const std::vector<std::string>& names,
                              std::string* error) {
    const std::string temporary = writeTemporary(dataFolder, names, error);
    if (temporary.empty()) return false;
    const std::string target = path(dataFolder);
    const std::string temp = dataFolder + "/" + temporary;
    // The temporary lies in the same folder, so the rename stays on one file system and replaces
    // the old file in a single step. The contents were synced before, so the new name does not
    // come to stand for unwritten data.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = errnoText("rename");
        ::unlink(temp.c_str());
        if (error) *error = why;
        return false;
    }
    // Make the rename itself durable. Some file systems refuse to sync a
    // folder; the new file is complete either way, so that is not a failure.
    const int dirFd = ::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Listeners hear of a save only once the new file is in place; the failure paths return
    // earlier.
    notifySaved();
    return true;
}

// Returns the bare file name without the folder, or an empty string on failure. On success the
// file stays on disk and the caller must rename or remove it. `error` may be null.
std::string HiddenObjectsFile::writeTemporary(const std::string& dataFolder, const std::vector<std::string>& names,
                                              std::string* error) {
    auto failed = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::string();
    };

    std::vector<std::uint8_t> bytes;
    try {
        // Encoding comes before anything touches the disk, so a list that is too long leaves the
        // folder as it was. The list's version is set to the number of names.
        bytes = encode(names, std::nullopt,
                       static_cast<std::int32_t>(std::min<std::size_t>(names.size(), std::numeric_limits<std::int32_t>::max())));
    } catch (const std::length_error& e) {
        return failed(e.what());
    }

    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) return failed("cannot create " + dataFolder + ": " + ec.message());

    const std::string target = path(dataFolder);
    std::string temp = target + ".XXXXXX";
    // mkstemp replaces the six X characters in `temp` itself, so from here on it holds the real
    // path.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failed(errnoText("create temporary file"));
    // mkstemp makes the file private; give it the mode an ordinary new file has.
    ::fchmod(fd, 0644);

    const char* step = nullptr;
    if (!writeAll(fd, bytes)) step = "write";
    else if (::fsync(fd) != 0) step = "fsync";
    // close runs even after a failed step and may overwrite errno. The saved value is put back
    // below unless close itself was the first to fail, so the message names the real cause.
    const int stepErrno = errno;
    if (::close(fd) != 0 && !step) step = "close";
    if (step) {
        if (step != std::string_view("close")) errno = stepErrno;
        const std::string why = errnoText(step);
        ::unlink(temp.c_str());
        return failed(why);
    }
    return std::filesystem::path(temp).filename().string();
}

} // namespace ld
