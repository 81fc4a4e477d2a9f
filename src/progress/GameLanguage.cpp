/*
 * Settles which of the two languages a run uses and keeps it in the preferences store.
 * startLanguage ranks an explicit choice above the stored value and that above the system locale;
 * storedLanguage only reads.
 */
#include "progress/GameLanguage.h"

#include "core/Preferences.h"
#include "progress/Keys.h"

namespace ld {

bool isGameLanguage(std::string_view language) { return language == kEnglish || language == kTurkish; }

std::string languageOfLocale(std::string_view locale) {
    // The language is the part before the region, the encoding or the modifier.
    const std::string_view lang = locale.substr(0, locale.find_first_of("_-.@"));
    // The size test keeps longer codes out: "tr_TR" is cut to "tr" and matches, "trv" becomes
    // English.
    if (lang.size() == 2 && (lang[0] == 't' || lang[0] == 'T') && (lang[1] == 'r' || lang[1] == 'R'))
        return std::string(kTurkish);
    return std::string(kEnglish);
}

std::string startLanguage(PreferencesStore& store, std::string_view chosen, std::string_view systemLocale) {
    const std::string key(keys::kGameLanguage);
    std::string language;
    // An unknown choice, the empty one included, is passed over, not reported.
    if (isGameLanguage(chosen))
        language = chosen;
    else if (store.hasKey(key) && isGameLanguage(store.getString(key)))
        return store.getString(key);
    else
        language = languageOfLocale(systemLocale);
    store.setString(key, language);
    return language;
}

std::string storedLanguage(const PreferencesStore& store) {
    const std::string value = store.getString(std::string(keys::kGameLanguage));
    return isGameLanguage(value) ? value : std::string(kEnglish);
}

} // namespace ld
