// Titles upper-cased the Turkish way, the same whatever locale the process runs under:
// the table below runs under C, en_US.UTF-8 and tr_TR.UTF-8, each of which would change
// the answer of a locale-dependent upper case.
#include "common/TempDir.h"
#include "core/TurkishUpper.h"

#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace ld {
namespace {

struct Case {
    const char* in;
    const char* out;
};

// Every Turkish letter, small and capital, in words and sentences.
const Case kTurkish[] = {
    {"çizgi ışık", "ÇİZGİ IŞIK"},
    {"çağrı şöyle", "ÇAĞRI ŞÖYLE"},
    {"balık", "BALIK"},
    {"deniz altı", "DENİZ ALTI"},
    {"istanbul", "İSTANBUL"},
    {"ılık", "ILIK"},
    {"iğne", "İĞNE"},
    {"öğretmen", "ÖĞRETMEN"},
    {"üzüm", "ÜZÜM"},
    {"şişe", "ŞİŞE"},
    {"çiçek", "ÇİÇEK"},
    {"ığdır", "IĞDIR"},
    {"kırmızı balık", "KIRMIZI BALIK"},
    {"Küçük Dalgıç", "KÜÇÜK DALGIÇ"},
    {"Gökkuşağı", "GÖKKUŞAĞI"},
    {"Şirin Denizkızı", "ŞİRİN DENİZKIZI"},
    {"İyi Çocuk", "İYİ ÇOCUK"},
    {"Işıl ışıl", "IŞIL IŞIL"},
    {"hayâl kâğıt", "HAYÂL KÂĞIT"},
    {"Pijamalı hasta yağız şoföre çabucak güvendi.", "PİJAMALI HASTA YAĞIZ ŞOFÖRE ÇABUCAK GÜVENDİ."},
    {"Öğüt: Çığ düşer, İğdır'a gidilmez!", "ÖĞÜT: ÇIĞ DÜŞER, İĞDIR'A GİDİLMEZ!"},
    {"ÇĞIİÖŞÜ", "ÇĞIİÖŞÜ"},
};

// What Unicode upper-cases beyond Turkish, and what it leaves alone.
const Case kOthers[] = {
    {"Little Diver 2", "LİTTLE DİVER 2"},
    {"straße", "STRASSE"},
    {"ﬁsh ﬁ i", "FISH FI İ"}, // the ligature becomes two letters, with a plain I
    {"ελληνικά", "ΕΛΛΗΝΙΚΆ"},
    {"рыбка", "РЫБКА"},
    {"ǆ", "Ǆ"},
    {"🐠 123 ?!", "🐠 123 ?!"},
    {"", ""},
    {"a\xFF"
     "b",
     "A\uFFFDB"},
};

// Makes `name` the locale of the process (C and C++), building it with localedef into a
// folder of its own when the system does not have it. False when that cannot be done.
bool useLocale(const std::string& name) {
    auto apply = [&] {
#ifdef __SANITIZE_ADDRESS__
        // The C library keeps what it read from LOCPATH for good.
        __lsan::ScopedDisabler keptForGood;
#endif
        if (!std::setlocale(LC_ALL, name.c_str())) return false;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    if (apply()) return true;
    // A folder for each locale: the C library remembers a locale it did not find in a
    // folder, even after the locale has been built there.
    static std::vector<std::unique_ptr<test::TempDir>> built;
    built.push_back(std::make_unique<test::TempDir>());
    const std::string source = name.substr(0, name.find('.'));
    const std::string command = "localedef -i " + source + " -f UTF-8 " + built.back()->file(name) + " >/dev/null 2>&1";
    // localedef may warn and still build the locale: whether it worked shows below.
    [[maybe_unused]] const int status = std::system(command.c_str());
    ::setenv("LOCPATH", built.back()->path().c_str(), 1);
    return apply();
}

class TurkishUpperUnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

TEST_P(TurkishUpperUnderLocale, GivesTheSameCapitals) {
    if (!useLocale(GetParam())) GTEST_SKIP() << GetParam() << " is not available and cannot be built here";
    for (const auto& c : kTurkish) EXPECT_EQ(turkishUpper(c.in), c.out) << c.in;
    for (const auto& c : kOthers) EXPECT_EQ(turkishUpper(c.in), c.out) << c.in;
    EXPECT_EQ(unicodeUpper("istanbul ılık"), "ISTANBUL ILIK") << "the plain upper case knows no Turkish";
}

INSTANTIATE_TEST_SUITE_P(Locales, TurkishUpperUnderLocale, ::testing::Values("C", "en_US.UTF-8", "tr_TR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& locale) {
                             std::string n = locale.param;
                             for (char& ch : n)
                                 if (ch == '.' || ch == '-') ch = '_';
                             return n;
                         });

} // namespace
} // namespace ld
