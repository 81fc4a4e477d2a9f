// The words a screen shows, in one language, looked up by id ("menu.who_dives"). A
// language's file is a JSON object from id to text:
//
//   {"story.page2.line2": "One, two, three... *splash*!"}
//
// A part between asterisks is shown in capitals ("SPLASH"), by the rules of the table's
// language: Turkish capitals dot the i ("haydi" gives "HAYDİ") whatever the process
// locale. A text without asterisks is shown as written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

class TextTable {
public:
    TextTable() = default;
    explicit TextTable(std::string language) : language_(std::move(language)) {}

    // Reads a language's file. False (and `error` says why) when it is not a JSON object
    // of strings; the table is then left as it was.
    bool parse(std::string_view json, std::string& error);
    void set(const std::string& id, const std::string& written);

    const std::string& language() const { return language_; }
    bool has(const std::string& id) const { return texts_.count(id) != 0; }
    // The text as shown, capitals applied; nullopt for an id the table lacks.
    std::optional<std::string> find(const std::string& id) const;
    std::vector<std::string> ids() const;

private:
    std::string language_;
    std::map<std::string, std::string> texts_; // as written, asterisks kept
};

// The text with its *parts* in the language's capitals and the asterisks gone.
std::string applyCapitals(std::string_view written, std::string_view language);
// Upper case by the language's rules: Turkish for "tr", Unicode's default otherwise.
std::string upperCase(std::string_view text, std::string_view language);

} // namespace ld
