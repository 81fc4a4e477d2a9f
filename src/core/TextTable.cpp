/*
 * Keeps texts as written and applies the capitals at every lookup, so the map still holds the
 * asterisks that find takes out. parse gathers the whole file in a map of its own and moves it in
 * at the end, which is why a bad entry halfway leaves the old texts alone.
 */
#include "core/TextTable.h"

#include "core/TurkishUpper.h"

#include <nlohmann/json.hpp>

namespace ld {

bool TextTable::parse(std::string_view json, std::string& error) {
    // With exceptions off, malformed input comes back as a discarded value, which the next check
    // turns into an error.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    std::map<std::string, std::string> read;
    for (auto& [id, v] : j.items()) {
        if (!v.is_string()) {
            error = "\"" + id + "\" is not a text";
            return false;
        }
        read[id] = v.get<std::string>();
    }
    texts_ = std::move(read);
    return true;
}

void TextTable::set(const std::string& id, const std::string& written) { texts_[id] = written; }

std::optional<std::string> TextTable::find(const std::string& id) const {
    auto it = texts_.find(id);
    if (it == texts_.end()) return std::nullopt;
    return applyCapitals(it->second, language_);
}

std::vector<std::string> TextTable::ids() const {
    std::vector<std::string> out;
    out.reserve(texts_.size());
    for (const auto& [id, text] : texts_) out.push_back(id);
    return out;
}

std::string applyCapitals(std::string_view written, std::string_view language) {
    std::string out;
    out.reserve(written.size());
    std::size_t start = 0;
    bool shouted = false;
    // "a *b*" is cut into "a ", "b" and an empty last part, giving "a B". An asterisk without a
    // partner capitalises everything after it.
    while (start <= written.size()) {
        const std::size_t star = written.find('*', start);
        const std::string_view part = written.substr(start,
                                                     star == std::string_view::npos ? written.npos : star - start);
        out += shouted ? upperCase(part, language) : std::string(part);
        if (star == std::string_view::npos) break;
        shouted = !shouted;
        start = star + 1;
    }
    return out;
}

std::string upperCase(std::string_view text, std::string_view language) {
    return language == "tr" ? turkishUpper(text) : unicodeUpper(text);
}

} // namespace ld
