// The language the game speaks and shows: English or Turkish, kept under "GameLanguage".
// The first start takes it from the system's language; from then on the stored choice
// stands (a grown-up may change it), whatever the system says later.
#pragma once

#include <string>
#include <string_view>

namespace ld {
class PreferencesStore;

inline constexpr std::string_view kEnglish = "en";
inline constexpr std::string_view kTurkish = "tr";

// Whether the text names one of the game's languages ("en", "tr").
bool isGameLanguage(std::string_view language);
// "tr" for a Turkish locale or language tag ("tr", "tr_TR.UTF-8", "tr-TR", "TR"), "en"
// for any other, for none ("", "C", "POSIX") and for one the game does not speak.
std::string languageOfLocale(std::string_view locale);
// The language of this run. `chosen` (the --language option) wins and is stored; else a
// stored language; else the system's, which is stored so that it stays.
std::string startLanguage(PreferencesStore& store, std::string_view chosen, std::string_view systemLocale);
// The stored language; English when none is stored or the value is not one we speak.
std::string storedLanguage(const PreferencesStore& store);

} // namespace ld
