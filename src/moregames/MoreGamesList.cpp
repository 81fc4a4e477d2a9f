/*
 * Unescapes the body, then streams it through a JSON parser whose callbacks build the list without
 * a document tree. Nesting depth decides what a value means: at depth 1 it is an element, at depth
 * 2 a member's value, and deeper ones are dropped. As an element ends it is counted and, while
 * reading is still on, its member slots become an id and perhaps a game. The result is handed out
 * only when the whole parse succeeded on a top-level array.
 */
#include "moregames/MoreGamesList.h"

#include "moregames/RegexUnescape.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace ld {

namespace {

using json = nlohmann::json;

// Reads the array element by element as the parser walks it, keeping only the members
// of each element; the list is put together as each element ends.
class ListReader : public nlohmann::json_sax<json> {
public:
    explicit ListReader(const MoreGamesListLimits& limits) : limits_(limits) {}

    MoreGamesList list;
    bool parseFailed = false;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& s) override {
        if (depth_ == 2 && member_) {
            // An overlong string leaves the slot empty, so endElement() treats it like a missing
            // member.
            member_->value = s.size() <= kMaxMemberBytes ? std::optional<std::string>(std::move(s)) : std::nullopt;
            member_ = nullptr;
            return true;
        }
        return scalar();
    }

    bool start_object(std::size_t) override {
        if (depth_ == 1)
            beginElement(true);
        else if (depth_ == 2)
            notAString();
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        // An unknown key gives null, so its value is dropped. A repeated key reuses its slot and
        // the last value counts: "id":"3" followed by "id":5 leaves no id.
        if (depth_ == 2) member_ = memberNamed(k);
        return true;
    }
    bool end_object() override {
        // Lowered first, so that 1 means an element has just closed; closing the outer array gives
        // 0 and ends no element.
        --depth_;
        if (depth_ == 1) endElement();
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0)
            list.readable = true;
        else if (depth_ == 1)
            beginElement(false);
        else if (depth_ == 2)
            notAString();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (depth_ == 1) endElement();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        parseFailed = true;
        return false;
    }

private:
    struct Member {
        const char* name;
        std::optional<std::string> value; // empty: missing, not a string, or too long
    };

    // A value that is not a string: an element of its own at the top of the array, or a
    // member that cannot be used.
    bool scalar() {
        // A bare value still takes a position: in [7, {…}] the object is at position 1.
        if (depth_ == 1) {
            beginElement(false);
            endElement();
        } else if (depth_ == 2) {
            notAString();
        }
        return true;
    }
    void notAString() {
        if (member_) member_->value.reset();
        member_ = nullptr;
    }
    Member* memberNamed(const std::string& k) {
        for (auto& m : members_)
            if (k == m.name) return &m;
        return nullptr;
    }

    void beginElement(bool isObject) {
        isObject_ = isObject;
        // The slots are shared by all elements; without this, an element lacking a name would
        // inherit the one before it.
        for (auto& m : members_) m.value.reset();
        member_ = nullptr;
    }

    void endElement() {
        // Counted before any early return, so skipped elements keep later positions equal to the
        // server's indexes.
        const int position = static_cast<int>(list.length++);
        if (!reading_) return;
        // With a limit of 64, positions 0 to 63 are read; the next element makes the length 65 and
        // turns reading off, while parsing and counting go on.
        if (list.length > limits_.maxElements) {
            reading_ = false;
            return;
        }
        // No usable id skips just this element, whereas an id string that fails to parse ends the
        // reading below.
        if (!isObject_ || !members_[0].value) return;
        const std::optional<int> id = parseDecimal(*members_[0].value);
        if (!id) {
            list.stoppedAtBadId = true;
            reading_ = false;
            return;
        }
        // Recorded before the checks that follow, so ids can hold more entries than games.
        list.ids.push_back(*id);
        if (*id == limits_.ownId) return;
        for (const auto& m : members_)
            if (!m.value) return;
        list.games.push_back({position, *id, *members_[1].value, *members_[2].value, *members_[3].value});
    }

    const MoreGamesListLimits& limits_;
    int depth_ = 0; // 1 inside the array, 2 inside one of its elements
    bool reading_ = true;
    bool isObject_ = false;
    // endElement() picks these by index, so the order must stay id, name, icon, android.
    Member members_[4] = {{"id", {}}, {"name", {}}, {"icon", {}}, {"android", {}}};
    Member* member_ = nullptr; // the member whose value comes next
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

const MoreGame* MoreGamesList::gameAt(int position) const {
    for (const auto& g : games)
        if (g.position == position) return &g;
    return nullptr;
}

std::optional<int> parseDecimal(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would pass, because from_chars would accept the minus left
        // after the plus.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // The error code covers text without digits and values outside int; the end check covers
    // leftovers, such as the "a" in "12a".
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

MoreGamesList readMoreGamesList(std::string_view body, const MoreGamesListLimits& limits) {
    const std::string text = regexUnescape(body);
    ListReader reader(limits);
    // The true makes the parse strict, so text after the closing bracket is an error; the false
    // refuses comments.
    const bool ok = json::sax_parse(text, &reader, json::input_format_t::json, true, false);
    // A top-level object also runs the callbacks and may fill the reader, but never sets readable,
    // so its contents are dropped here.
    if (!ok || reader.parseFailed || !reader.list.readable) return {};
    return std::move(reader.list);
}

} // namespace ld
