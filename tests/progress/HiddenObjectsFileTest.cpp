/*
 * Checks the byte format of the hidden-objects list and the file that carries it, first in memory
 * and then on disk. The expected bytes come from the separate NrbfBytes builder or from literal
 * tables, so encode() is not judged by decode() alone. Decoding is tried on round trips, on valid
 * input that encode() is not shown to write, on each truncation of sample files and on a table of
 * malformed ones. The file tests then use a fresh temporary folder each and cover missing, damaged
 * and unreadable files, failed writes and writers killed midway. Two of them fork, because a file
 * size limit and SIGKILL act on a whole process.
 */
#include "progress/HiddenObjectsFile.h"

#include "NrbfBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ld {
namespace {

using test::NrbfBytes;
using K = HiddenObjectsErrorKind;

// Gives hidden_0 up to hidden_(count - 1), so a count of 3 ends at hidden_2 and a count of 0 gives
// an empty list. The names are distinct and pass the name check in read(), so a failure in a test
// that uses them comes from the file and not from an entry.
std::vector<std::string> numberedNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(hiddenObjectName(i));
    return names;
}

// ---- writing ----

TEST(HiddenObjectsFile, EmptyListHasTheRecordTableBytes) {
    // Written out by hand so that one test does not lean on the NrbfBytes builder. The integers
    // are little-endian: after the record type 0x00 come root id 1, header id -1, and format
    // version 1.0.
    std::vector<std::uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x04, 0x01, 0x00, 0x00, 0x00, 0x7F, // class record, id 1, class name of 127 bytes:
    };
    // 127 is the largest length that fits one prefix byte, since the eighth bit marks that another
    // byte follows. A class name one byte longer would change the prefix as well.
    expected.insert(expected.end(), test::kListClass.begin(), test::kListClass.end());
    const std::vector<std::uint8_t> rest = {
        0x03, 0x00, 0x00, 0x00,                                    // three members
        0x06, '_', 'i', 't', 'e', 'm', 's',                        //
        0x05, '_', 's', 'i', 'z', 'e',                             //
        0x08, '_', 'v', 'e', 'r', 's', 'i', 'o', 'n',              //
        0x06, 0x00, 0x00, 0x08, 0x08,                              // string array, int32, int32
        0x09, 0x02, 0x00, 0x00, 0x00,                              // _items -> object 2
        0x00, 0x00, 0x00, 0x00,                                    // _size
        0x05, 0x00, 0x00, 0x00,                                    // _version
        0x11, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,      // array 2 of length 0
        0x0B,                                                      // end
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(HiddenObjectsFile::encode({}, std::nullopt, 5), expected);
}

TEST(HiddenObjectsFile, TwoNamesHaveTheRecordTableBytes) {
    // A growing list holding two names has a backing array of 4: two spare slots.
    NrbfBytes expected;
    // Ids 1 and 2 belong to the list and its array, so strings are numbered from 3. Two of the
    // four slots are filled, and one record with a run of 2 covers the rest.
    expected.header().listClass().members(2, 9).array(4).string(3, "hidden_0").string(4, "hidden_12").nulls256(2).end();
    EXPECT_EQ(HiddenObjectsFile::encode({"hidden_0", "hidden_12"}, std::nullopt, 9), expected.bytes);
}

// The array length minus the one name gives the spare slots: length 256 leaves 255, the most that
// a one-byte run count can hold, and length 257 leaves 256, which needs the record with a
// four-byte count. A single spare slot gets the plain null record, which carries no count.
TEST(HiddenObjectsFile, SpareSlotsUseTheShortestNullRecord) {
    struct Case {
        std::int32_t length;
        NrbfBytes tail;
    };
    Case cases[] = {{1, {}}, {2, {}}, {3, {}}, {256, {}}, {257, {}}, {1000, {}}};
    cases[0].tail.end();                 // no spare slot
    cases[1].tail.null().end();          // one
    cases[2].tail.nulls256(2).end();     // two
    cases[3].tail.nulls256(255).end();   // 255
    cases[4].tail.nulls(256).end();      // 256
    cases[5].tail.nulls(999).end();
    for (const Case& c : cases) {
        NrbfBytes expected;
        expected.prologue(1, c.length).string(3, "hidden_5");
        // The tails were built without a prologue because the prologue depends on the length of
        // the case, so their bytes are appended here.
        expected.bytes.insert(expected.bytes.end(), c.tail.bytes.begin(), c.tail.bytes.end());
        EXPECT_EQ(HiddenObjectsFile::encode({"hidden_5"}, c.length), expected.bytes) << "length " << c.length;
    }
}

// The prefix holds seven bits per byte, lowest first. 200 is 72 + 1 * 128, so the first byte is
// 0x48 with the continuation bit set, 0xC8, and the second is 0x01.
TEST(HiddenObjectsFile, LongStringsGetAMultiByteLengthPrefix) {
    const std::string name(200, 'x');
    NrbfBytes expected;
    expected.prologue(1, 1).u8(6).i32(3).u8(0xC8).u8(0x01).raw(name).end();
    EXPECT_EQ(HiddenObjectsFile::encode({name}, 1), expected.bytes);
}

// Capacity starts at 0, becomes 4 with the first name and then doubles until the count fits: 5
// names need 8, and 300 names pass 256 and need 512.
TEST(HiddenObjectsFile, DefaultBackingArrayGrowsLikeAList) {
    const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {300, 512}};
    for (const auto& [count, capacity] : cases) EXPECT_EQ(HiddenObjectsFile::growingCapacity(count), capacity);
    // A requested length below the count cannot hold the list.
    NrbfBytes expected;
    // The requested length of 1 is raised to the count of 2, which leaves no spare slot and
    // therefore no null record.
    expected.prologue(2, 2).string(3, "hidden_1").string(4, "hidden_2").end();
    EXPECT_EQ(HiddenObjectsFile::encode({"hidden_1", "hidden_2"}, 1), expected.bytes);
}

// ---- round trips ----

TEST(HiddenObjectsFile, RoundTrips) {
    // 300 names take the ids and the count past what one byte holds, and 0 names leave an array of
    // nothing but nulls, or of no slots at all.
    for (int count : {0, 1, 3, 300}) {
        const auto names = numberedNames(count);
        // Spare slots added to the count, chosen around the limits of the null records. The empty
        // optional leaves the length to the encoder's own growth rule; 0 asks for an exact fit,
        // which is a different case.
        for (std::optional<std::int32_t> extra : {std::optional<std::int32_t>{}, std::optional<std::int32_t>{0}, {1}, {2},
                                                  {255}, {256}, {5000}}) {
            const auto length = extra ? std::optional<std::int32_t>(count + *extra) : std::nullopt;
            const auto decoded = HiddenObjectsFile::decode(HiddenObjectsFile::encode(names, length, 77));
            ASSERT_TRUE(decoded.ok()) << count << " names: " << decoded.error->describe();
            EXPECT_EQ(decoded.names, names) << count << " names, array length " << length.value_or(-1);
        }
    }
}

TEST(HiddenObjectsFile, RoundTripsArbitraryText) {
    // Covers a zero length, a two-byte length prefix (1000), characters of several bytes and a
    // zero byte inside a name. The last needs the explicit length 3, as a plain C string would end
    // after "a". decode() has to accept them all, because the check for hidden-object names
    // belongs to read().
    const std::vector<std::string> names = {"", "hidden_3", std::string(1000, 'q'), "fiş ☃", std::string("a\0b", 3)};
    const auto decoded = HiddenObjectsFile::decode(HiddenObjectsFile::encode(names));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.names, names);
}

// ---- reading what other writers may produce ----

TEST(HiddenObjectsFile, AcceptsReferencesAndEveryKindOfNullRun) {
    NrbfBytes b;
    // The sum lists the slots in the order of the records: 4 entries, then nulls of 1, 3, 300 and
    // 1, which makes 309. A wrong sum would fail as a run past the array or as an early end, not
    // as the case meant here.
    b.prologue(4, 4 + 1 + 3 + 300 + 1)
        .string(3, "hidden_1")
        .reference(3)
        .string(7, "hidden_2") // ids need only be unique
        .reference(7)
        .null()
        .nulls256(3)
        .nulls(300)
        .null()
        .end();
    const auto decoded = HiddenObjectsFile::decode(b.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->describe();
    EXPECT_EQ(decoded.names, (std::vector<std::string>{"hidden_1", "hidden_1", "hidden_2", "hidden_2"}));
}

TEST(HiddenObjectsFile, IgnoresSlotsPastTheCount) {
    NrbfBytes b;
    // The size is 1 but the array has 4 slots. The three after the first must still be parsed to
    // reach the end record, yet neither the string nor the reference among them may show up in the
    // names.
    b.prologue(1, 4).string(3, "hidden_1").string(4, "stale").reference(3).null().end();
    const auto decoded = HiddenObjectsFile::decode(b.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->describe();
    EXPECT_EQ(decoded.names, std::vector<std::string>{"hidden_1"});
}

TEST(HiddenObjectsFile, AcceptsNonMinimalLengthPrefixAndIgnoresDataAfterTheEnd) {
    NrbfBytes b;
    // 0x88 0x00 is a two-byte spelling of 8: the low seven bits give 8 and the second byte adds 0
    // * 128. One byte, 0x08, would have done.
    b.prologue(1, 1).u8(6).i32(3).u8(0x88).u8(0x00).raw("hidden_4").end().raw("left over");
    const auto decoded = HiddenObjectsFile::decode(b.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->describe();
    EXPECT_EQ(decoded.names, std::vector<std::string>{"hidden_4"});
}

// ---- malformed input ----

TEST(HiddenObjectsFile, EveryTruncationFailsCleanly) {
    // Together with the mixed file below, these contain each null record, a reference and a
    // two-byte length prefix, so that cuts fall inside all of them.
    std::vector<std::vector<std::uint8_t>> files = {
        HiddenObjectsFile::encode({}),
        HiddenObjectsFile::encode({"hidden_0", "hidden_12"}, 300),
        HiddenObjectsFile::encode({std::string(300, 'z')}, 2),
    };
    NrbfBytes mixed;
    // 2 entries and nulls of 1, 3 and 256 fill the 262 slots exactly.
    mixed.prologue(2, 262).string(3, "hidden_1").reference(3).null().nulls256(3).nulls(256).end();
    files.push_back(mixed.bytes);
    for (const auto& file : files) {
        // The whole file must decode first; otherwise a failure of its prefixes would prove
        // nothing about the cut.
        ASSERT_TRUE(HiddenObjectsFile::decode(file).ok());
        // Stops one byte short of the full size, so the last prefix lacks only the end record. Cut
        // 0 is the empty file.
        for (std::size_t cut = 0; cut < file.size(); ++cut) {
            const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
            const auto decoded = HiddenObjectsFile::decode(prefix);
            ASSERT_FALSE(decoded.ok()) << "cut at " << cut;
            EXPECT_EQ(decoded.error->kind, K::Truncated) << "cut at " << cut << ": " << decoded.error->describe();
            EXPECT_TRUE(decoded.names.empty());
        }
    }
}

// Each case carries one intended fault and the kind it must be reported as. Several stop right
// after the fault, so the decoder has to notice it before it runs out of data; checking later
// would turn the kind into Truncated.
TEST(HiddenObjectsFile, RejectsMalformedFiles) {
    struct Case {
        const char* name;
        NrbfBytes bytes;
        K kind;
    };
    std::vector<Case> cases;
    // The returned reference points into the vector and holds only until the next add(), which may
    // move the elements. Each case must therefore finish its chain of calls in its own statement.
    auto add = [&](const char* name, K kind) -> NrbfBytes& {
        cases.push_back({name, {}, kind});
        return cases.back().bytes;
    };
    // The same generic list of strings, but with the string type taken from another assembly. The
    // class name is compared with its assembly part, so this one is refused.
    const std::string coreLib =
        "System.Collections.Generic.List`1[[System.String, System.Private.CoreLib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]";

    add("not a header", K::BadHeader).u8(1).i32(1).i32(-1).i32(1).i32(0);
    add("format version 2", K::BadHeader).header(1, 2, 0).listClass().members(0).array(0).end();
    add("no root", K::BadHeader).header(0).listClass("", 0);
    add("root is another object", K::BadHeader).header(1).listClass(test::kListClass, 5);
    add("class with library", K::UnexpectedRecord).header().u8(5).i32(1);
    add("other list class", K::WrongClass).header().listClass(coreLib).members(0).array(0).end();
    add("list of ints", K::WrongClass)
        .header()
        .listClass("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
                   "PublicKeyToken=b77a5c561934e089]]");
    add("two members", K::WrongClass).header().u8(4).i32(1).lps(test::kListClass).i32(2);
    add("member misnamed", K::WrongClass).header().u8(4).i32(1).lps(test::kListClass).i32(3).lps("_items").lps("_count");
    add("items not a string array", K::WrongClass)
        .header().u8(4).i32(1).lps(test::kListClass).i32(3).lps("_items").lps("_size").lps("_version").u8(5);
    // The codes after the three member types stand for _size and _version, and both should be 8 as
    // in the byte table above. Here the first is 9, and the file ends before the second.
    add("size not int32", K::WrongClass)
        .header().u8(4).i32(1).lps(test::kListClass).i32(3).lps("_items").lps("_size").lps("_version")
        .u8(6).u8(0).u8(0).u8(9);
    add("items inline", K::UnexpectedRecord).header().listClass().array(0);
    add("items null", K::UnexpectedRecord).header().listClass().null();
    // The third argument is the id that _items refers to. Id 1 is the list itself, which cannot be
    // its own array.
    add("items refer to the list", K::BadReference).header().listClass().members(0, 0, 1);
    add("negative size", K::BadLength).header().listClass().members(-1).array(0).end();
    add("array is not of strings", K::UnexpectedRecord).header().listClass().members(0).u8(15).i32(2).i32(0);
    // _items refers to object 2, but the array that follows calls itself 3.
    add("array under another id", K::BadReference).header().listClass().members(0).array(0, 3).end();
    add("negative array length", K::BadLength).header().listClass().members(0).array(-4).end();
    add("size beyond array", K::SizeBeyondArray).prologue(3, 2).string(3, "hidden_1").string(4, "hidden_2").end();
    // The file claims 2147483647 entries and holds one. The answer must be Truncated, so a claimed
    // length cannot be taken as proof that the data is there.
    add("huge array, little data", K::Truncated).prologue(0x7FFFFFFF, 0x7FFFFFFF).string(3, "hidden_1");
    add("huge array of nulls, no end", K::Truncated).prologue(0, 0x7FFFFFFF).nulls(1000);
    add("element of another type", K::UnexpectedRecord).prologue(1, 1).u8(5).i32(3);
    add("element is a header", K::UnexpectedRecord).prologue(1, 1).header();
    add("reference to unknown id", K::BadReference).prologue(1, 1).reference(7).end();
    add("reference to the array", K::BadReference).prologue(1, 1).reference(2).end();
    add("reference to the list", K::BadReference).prologue(1, 1).reference(1).end();
    // String 4 does exist, but only after the reference to it. References may point backwards
    // only.
    add("forward reference", K::BadReference).prologue(2, 2).reference(4).string(4, "hidden_1").end();
    add("duplicate string id", K::DuplicateId).prologue(2, 2).string(3, "hidden_1").string(3, "hidden_2").end();
    add("string under the list's id", K::DuplicateId).prologue(1, 1).string(1, "hidden_1").end();
    add("string under the array's id", K::DuplicateId).prologue(1, 1).string(2, "hidden_1").end();
    // Ids must be positive; a negative one is reported under the same kind as a repeated one.
    add("negative string id", K::DuplicateId).prologue(1, 1).string(-3, "hidden_1").end();
    add("null inside the list", K::NullEntry).prologue(2, 2).string(3, "hidden_1").null().end();
    // The run fits the three slots, but its first null falls on slot 0, which lies inside the list
    // of size 1.
    add("null run into the list", K::NullEntry).prologue(1, 3).nulls256(3).end();
    // After the string two slots are left, one fewer than the run covers.
    add("null run past the array", K::BadLength).prologue(1, 3).string(3, "hidden_1").nulls256(3).end();
    add("big null run past the array", K::BadLength).prologue(0, 300).nulls(301).end();
    // A run of 0 fills no slot. It is refused even though the next record would fill the array
    // correctly.
    add("empty null run", K::BadLength).prologue(0, 2).nulls256(0).nulls256(2).end();
    add("negative null run", K::BadLength).prologue(0, 2).nulls(-1).end();
    // Four bytes give 28 set bits and 0x0F gives the last four, so all 32 bits are set, which is
    // -1 as a signed number.
    add("negative string length", K::BadLength).prologue(1, 1).u8(6).i32(3).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F);
    // The fifth byte still has its continuation bit set. Five bytes already cover 32 bits, so a
    // sixth is refused although the value would be just 1.
    add("six-byte length prefix", K::BadLength)
        .prologue(1, 1).u8(6).i32(3).u8(0x81).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x00);
    // The prefix means 127 + 127 * 128 + 3 * 16384 = 65535 bytes, and 8 follow.
    add("string longer than the data", K::Truncated).prologue(1, 1).u8(6).i32(3).u8(0xFF).u8(0xFF).u8(0x03).raw("hidden_1");
    // The largest positive length, 2147483647: adding it to a position in 32 bits would overflow,
    // so the bounds check has to hold for it too.
    add("class name longer than the data", K::Truncated).header().u8(4).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07);
    add("more elements than slots", K::UnexpectedRecord).prologue(1, 1).string(3, "hidden_1").string(4, "hidden_2").end();
    add("no end record", K::UnexpectedRecord).prologue(0, 0).header();
    add("empty file", K::Truncated);

    for (const Case& c : cases) {
        const auto decoded = HiddenObjectsFile::decode(c.bytes.bytes);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded.error->kind, c.kind) << c.name << ": " << decoded.error->describe();
        // The offset may equal the size, because running out of data is noticed at the end of the
        // file.
        EXPECT_LE(decoded.error->offset, c.bytes.bytes.size()) << c.name;
        // The entries read before the fault must not be handed out as if they were the list.
        EXPECT_TRUE(decoded.names.empty()) << c.name;
        EXPECT_EQ(decoded.error->describe().find('\n'), std::string::npos) << c.name;
    }
}

TEST(HiddenObjectsFile, RefusesToExpandReferencesWithoutBound) {
    // 66 KB of input that would decode to over 16 MiB of text.
    const int copies = 300;
    NrbfBytes b;
    // The text would come to 300 * 65536 = 19660800 bytes, above the 16777216 of 16 MiB. Each
    // reference costs only 5 bytes of input, so the size of the file does not bound the size of
    // the result.
    b.prologue(copies, copies).string(3, std::string(64 * 1024, 'a'));
    // Starts at 1 because the string itself fills the first slot; the 299 references fill the
    // others.
    for (int i = 1; i < copies; ++i) b.reference(3);
    b.end();
    const auto decoded = HiddenObjectsFile::decode(b.bytes);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error->kind, K::TooLarge);
}

// ---- names ----

TEST(HiddenObjectsFile, ParsesHiddenObjectNumbers) {
    // A number has one accepted spelling: no sign, no space and no leading zero, though 0 alone is
    // fine. 2147483647 is the largest int, and one more must be refused instead of wrapping round.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"hidden_0", 0},          {"hidden_7", 7},       {"hidden_23", 23},    {"hidden_2147483647", 2147483647},
        {"hidden_", std::nullopt}, {"hidden_07", std::nullopt}, {"hidden_00", std::nullopt},
        {"hidden_-1", std::nullopt}, {"hidden_+1", std::nullopt}, {"hidden_ 1", std::nullopt},
        {"hidden_1 ", std::nullopt}, {"hidden_1a", std::nullopt}, {"hidden_2147483648", std::nullopt},
        {"Hidden_1", std::nullopt}, {"hidden1", std::nullopt},  {"fish1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(parseHiddenObjectNumber(name), expected) << name;
    EXPECT_EQ(hiddenObjectName(12), "hidden_12");
}

// ---- the file in the data folder ----

TEST(HiddenObjectsFile, MissingFileIsNotAnError) {
    // A missing file and a missing folder both give Missing, so a caller can tell a first start
    // from a damaged list, which gives Error.
    test::TempDir dir;
    EXPECT_EQ(HiddenObjectsFile::read(dir.path()).status, HiddenObjectsRead::Status::Missing);
    EXPECT_EQ(HiddenObjectsFile::read(dir.file("no-such-folder")).status, HiddenObjectsRead::Status::Missing);
}

TEST(HiddenObjectsFile, WritesAndReadsTheFile) {
    test::TempDir dir;
    const std::string folder = dir.file("created/on/demand");
    const std::vector<std::string> names = {"hidden_3", "hidden_0", "hidden_17"};
    std::string error;
    ASSERT_TRUE(HiddenObjectsFile::write(folder, names, &error)) << error;
    // Three names get an array of 4 by the growth rule and the version 3, here the same as the
    // number of names.
    EXPECT_EQ(test::readBytes(folder + "/hiddenObjects.list"), HiddenObjectsFile::encode(names, 4, 3));
    auto read = HiddenObjectsFile::read(folder);
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Ok);
    EXPECT_EQ(read.names, names);

    // An empty list is written too, and replaces the old one.
    ASSERT_TRUE(HiddenObjectsFile::write(folder, {}));
    // An empty list must read as Ok with no names, not as Missing.
    read = HiddenObjectsFile::read(folder);
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Ok);
    EXPECT_TRUE(read.names.empty());
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(HiddenObjectsFile, ReadRejectsEntriesThatAreNotHiddenObjects) {
    test::TempDir dir;
    // write() does not check the names, which is what lets this test put a bad entry into a
    // well-formed file.
    ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), {"hidden_1", "fish4\n", "hidden_2"}));
    const auto read = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Error);
    EXPECT_EQ(read.error->kind, K::NotAHiddenObject);
    // Entries count from 0, so the second one is entry 1. The line feed is shown as \x0a, which
    // keeps the message on one line.
    EXPECT_EQ(read.error->describe(), "not a hidden object: entry 1 \"fish4\\x0a\"");
    EXPECT_TRUE(read.names.empty());

    // readRaw() takes the same file without the check of the names, so the bad entry comes back
    // unchanged and in its place.
    const auto raw = HiddenObjectsFile::readRaw(dir.path());
    ASSERT_EQ(raw.status, HiddenObjectsRead::Status::Ok);
    EXPECT_EQ(raw.names, (std::vector<std::string>{"hidden_1", "fish4\n", "hidden_2"}));
}

TEST(HiddenObjectsFile, ReadReportsUnreadableFiles) {
    test::TempDir dir;
    test::writeText(dir.file("hiddenObjects.list"), "this is not the list");
    auto read = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Error);
    EXPECT_EQ(read.error->kind, K::BadHeader);

    std::filesystem::remove(dir.file("hiddenObjects.list"));
    // A folder under the file's name exists but cannot be read as a file. That has to be an Io
    // error, not Missing.
    std::filesystem::create_directory(dir.file("hiddenObjects.list"));
    read = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Error);
    EXPECT_EQ(read.error->kind, K::Io);

    // A pipe with no writer must not block the reader.
    std::filesystem::remove(dir.file("hiddenObjects.list"));
    ASSERT_EQ(::mkfifo(dir.file("hiddenObjects.list").c_str(), 0600), 0);
    read = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Error);
    EXPECT_EQ(read.error->kind, K::Io);
}

TEST(HiddenObjectsFile, FailedWriteLeavesNothingBehind) {
    test::TempDir dir;
    // The folder path runs through a plain file: nothing can be created there.
    test::writeText(dir.file("plain"), "x");
    std::string error;
    EXPECT_FALSE(HiddenObjectsFile::write(dir.file("plain/data"), {"hidden_1"}, &error));
    EXPECT_FALSE(error.empty());

    // The target cannot be replaced (it is a folder holding something).
    const std::string target = dir.file("hiddenObjects.list");
    // A file cannot be renamed over a folder, so this write gets as far as its last step before it
    // fails.
    std::filesystem::create_directories(target + "/inside");
    // Emptied so that the message checked next can only come from the second write.
    error.clear();
    EXPECT_FALSE(HiddenObjectsFile::write(dir.path(), {"hidden_1"}, &error));
    EXPECT_FALSE(error.empty());
    // The folder must survive the failed write. It and the file "plain" are the two entries
    // counted at the end.
    EXPECT_TRUE(std::filesystem::is_directory(target + "/inside"));
    // ...and its temporary file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(HiddenObjectsFile, WriteThatFailsHalfwayKeepsTheOldFile) {
    test::TempDir dir;
    const auto old = numberedNames(2);
    ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), old));
    const auto before = test::readBytes(dir.file("hiddenObjects.list"));
    // The size limit holds for a whole process and an ordinary user cannot raise its hard part
    // again, so it is set in a child and not in the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may not grow past 300 bytes: the write of a long list fails part way.
        ::signal(SIGXFSZ, SIG_IGN);
        // A string record takes 6 bytes plus the name, so 100 names need about 1490 bytes and
        // cross the limit. With SIGXFSZ ignored, the write call returns an error at that point;
        // the default action would kill the child.
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // The child reports through its exit code, as a failed expectation in it would not reach
        // the parent. Leaving by _exit also keeps the destructors of objects copied from the
        // parent from running.
        const bool written = HiddenObjectsFile::write(dir.path(), numberedNames(100), &error);
        ::_exit(!written && !error.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    EXPECT_EQ(test::readBytes(dir.file("hiddenObjects.list")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A writer killed at any moment leaves the old list or the new one, never a damaged file.
TEST(HiddenObjectsFile, WriterKilledAtRandomMomentsLeavesAWholeFile) {
    test::TempDir dir;
    const auto listA = numberedNames(3);
    // Much longer than the first list, so a mixture of the two files or a partly written one would
    // not pass for either.
    const auto listB = numberedNames(24);
    ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), listA));
    // The fixed seed repeats the same delays on each run; where the child stands when the signal
    // arrives still varies.
    std::mt19937 rng(1234);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Begins with the longer list, since i is 0, and alternates from there. The loop has
            // no exit, so the child cannot fall through into the parent's part of the test.
            for (int i = 0;; ++i) HiddenObjectsFile::write(dir.path(), i % 2 ? listA : listB);
        }
        // Waits between 0.2 and 20 milliseconds, so that kills may land early in the child's life
        // as well as after many writes.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Shows that the signal ended the child; a child that crashed out by exiting would make
        // the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto read = HiddenObjectsFile::read(dir.path());
        ASSERT_EQ(read.status, HiddenObjectsRead::Status::Ok)
            << "round " << round << ": " << (read.error ? read.error->describe() : "missing");
        EXPECT_TRUE(read.names == listA || read.names == listB) << "round " << round;
    }
    // A kill between the temporary file and its rename leaves the temporary; a start clears them all.
    HiddenObjectsFile::removeLeftovers(dir.path());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    const auto read = HiddenObjectsFile::read(dir.path());
    EXPECT_TRUE(read.names == listA || read.names == listB);
}

TEST(HiddenObjectsFile, LeftoverTemporariesGoAndNothingElse) {
    test::TempDir dir;
    ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), {"hidden_4"}));
    // A temporary name is the list's name, a dot and exactly six letters or digits. The entries
    // marked false each break one part of that: another length, a hyphen, no dot or another file's
    // name.
    const std::pair<const char*, bool> names[] = {
        {"hiddenObjects.list.Ab12Cd", true},     {"hiddenObjects.list.000000", true},
        {"hiddenObjects.list.broken-17", false}, {"hiddenObjects.list.abc", false},
        {"hiddenObjects.list.Ab12Cd-", false},   {"hiddenObjects.listXAb12Cd", false},
        {"prefs.db.Ab12Cd", false},              {"hiddenObjects.list.Ab-2Cd", false},
    };
    for (const auto& [name, temporary] : names) {
        EXPECT_EQ(HiddenObjectsFile::isTemporaryName(name), temporary) << name;
        test::writeText(dir.file(name), "x");
    }
    // The result counts the removed files, which are the two marked true. The list itself has no
    // suffix and must stay, as the last check confirms.
    EXPECT_EQ(HiddenObjectsFile::removeLeftovers(dir.path()), 2);
    for (const auto& [name, temporary] : names) EXPECT_EQ(std::filesystem::exists(dir.file(name)), !temporary) << name;
    EXPECT_EQ(HiddenObjectsFile::read(dir.path()).names, std::vector<std::string>{"hidden_4"});
}

// What is left of a damaged file is offered for a look, never taken as the list.
TEST(HiddenObjectsFile, DamagedFileShowsTheNamesThatStillRead) {
    // Four names fill the default array of 4, so the file ends with four string records of 14
    // bytes and one end byte, with no null record between.
    const auto four = HiddenObjectsFile::encode(numberedNames(4));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> readable;
    };
    // Cutting 20 bytes takes the end byte, the whole fourth record and 5 bytes of the third, so
    // two names remain. In the last case the file itself is sound: the foreign entry is left out
    // and the repeated hidden_1 is shown once.
    const Case cases[] = {
        {"missing its last byte", {four.begin(), four.end() - 1}, numberedNames(4)},
        {"cut inside the third name", {four.begin(), four.end() - 20}, numberedNames(2)},
        {"not the list at all", {'n', 'o', 'p', 'e'}, {}},
        {"entries that are not hidden objects", HiddenObjectsFile::encode({"hidden_1", "fish2", "hidden_1", "hidden_3"}),
         {"hidden_1", "hidden_3"}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::writeBytes(dir.file("hiddenObjects.list"), c.bytes);
        const auto read = HiddenObjectsFile::read(dir.path());
        ASSERT_EQ(read.status, HiddenObjectsRead::Status::Error) << c.name;
        // The salvaged names come only in `readable`. Keeping `names` empty means that a caller
        // who overlooks the status does not take part of a list for all of it.
        EXPECT_TRUE(read.names.empty()) << c.name;
        EXPECT_EQ(read.readable, c.readable) << c.name;
    }
}

} // namespace
} // namespace ld
