// Hand-assembled hidden-objects files, record by record, independent of the
// game's writer, so the tests can say what the bytes must be.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ld::test {

inline constexpr std::string_view kListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

class NrbfBytes {
public:
    NrbfBytes& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    NrbfBytes& raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Length as 7-bit groups, lowest first.
    NrbfBytes& lps(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        return raw(s);
    }

    // SerializationHeaderRecord.
    NrbfBytes& header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return u8(0).i32(rootId).i32(-1).i32(major).i32(minor);
    }
    // SystemClassWithMembersAndTypes of the list, up to the member values.
    NrbfBytes& listClass(std::string_view className = kListClass, std::int32_t id = 1) {
        u8(4).i32(id).lps(className).i32(3).lps("_items").lps("_size").lps("_version");
        return u8(6).u8(0).u8(0).u8(8).u8(8);
    }
    // MemberReference to the array, then _size and _version.
    NrbfBytes& members(std::int32_t size, std::int32_t version = 0, std::int32_t arrayRef = 2) {
        return u8(9).i32(arrayRef).i32(size).i32(version);
    }
    NrbfBytes& array(std::int32_t length, std::int32_t id = 2) { return u8(17).i32(id).i32(length); }
    NrbfBytes& string(std::int32_t id, std::string_view value) { return u8(6).i32(id).lps(value); }
    NrbfBytes& reference(std::int32_t id) { return u8(9).i32(id); }
    NrbfBytes& null() { return u8(10); }
    NrbfBytes& nulls256(std::uint8_t count) { return u8(13).u8(count); }
    NrbfBytes& nulls(std::int32_t count) { return u8(14).i32(count); }
    NrbfBytes& end() { return u8(11); }

    // Everything up to the first array element.
    NrbfBytes& prologue(std::int32_t size, std::int32_t length) {
        return header().listClass().members(size).array(length);
    }

    std::vector<std::uint8_t> bytes;
};

} // namespace ld::test
