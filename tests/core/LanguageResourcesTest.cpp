// Texts and voice clips by language: a screen asks by id or path, the resources answer in
// the chosen language, and English stands in for what a language lacks.
#include "common/TempDir.h"
#include "core/Resources.h"
#include "core/TextTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace ld {
namespace {

// Marked parts are written in capitals and lose their asterisks. The language decides the letters:
// "haydi" becomes HAYDI in English and HAYDİ in Turkish, where the dotted i keeps its dot and ı
// becomes I.
TEST(TextTable, PartsBetweenAsterisksAreCapitalisedByTheLanguagesRules) {
    struct Case {
        const char* language;
        const char* written;
        const char* shown;
    } cases[] = {
        {"en", "One, two, three... *splash*!", "One, two, three... SPLASH!"},
        {"tr", "Bir, iki, üç... *haydi, suya*!", "Bir, iki, üç... HAYDİ, SUYA!"},
        {"en", "*haydi*", "HAYDI"},
        {"tr", "*ılık* ve *çiçek*", "ILIK ve ÇİÇEK"},
        {"tr", "no capitals here", "no capitals here"},
        {"tr", "", ""},
        {"tr", "**", ""},
        // An asterisk left open capitalises to the end (the build refuses such a text).
        {"tr", "deniz *kızı", "deniz KIZI"},
    };
    // A Turkish process locale must not change the English capitals, nor a C one the Turkish.
    for (const char* locale : {"C", "tr_TR.UTF-8"}) {
        // On a system without the Turkish locale this call changes nothing, and the second round
        // simply repeats the first.
        std::setlocale(LC_ALL, locale);
        for (const Case& c : cases) {
            TextTable t(c.language);
            t.set("id", c.written);
            // The fallback "?" appears in no expected text, so a missing entry cannot pass for one
            // that is rightly empty.
            EXPECT_EQ(t.find("id").value_or("?"), c.shown) << c.language << " " << c.written << " " << locale;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(TextTable, ReadsAnObjectOfTextsAndRefusesAnythingElse) {
    TextTable t("tr");
    std::string error;
    ASSERT_TRUE(t.parse(R"({"level.paused": "Mola", "level.again": "Bir daha?"})", error)) << error;
    EXPECT_EQ(t.find("level.paused").value_or(""), "Mola");
    EXPECT_FALSE(t.find("level.well_done"));
    // The ids come sorted, not in the order of the file, where "level.paused" is first.
    EXPECT_EQ(t.ids(), (std::vector<std::string>{"level.again", "level.paused"}));
    for (const char* bad : {"", "[]", R"({"a": 1})", R"({"a": "x", "b": null})", "{"}) {
        SCOPED_TRACE(bad);
        // Cleared each time, so that a message found below must come from this call.
        error.clear();
        // One bad value refuses the whole table: in the fourth text "a" is valid, yet the null
        // after it makes parse() fail.
        EXPECT_FALSE(t.parse(bad, error));
        EXPECT_FALSE(error.empty());
        // A refused file leaves what was read before.
        EXPECT_TRUE(t.has("level.paused"));
    }
}

// A clip without any sound data. Its name is left unset, so the name checked later must have been
// given by Resources.
std::shared_ptr<AudioClip> clip(const std::string& file) {
    auto c = std::make_shared<AudioClip>();
    c->file = file;
    c->length = 1;
    return c;
}

TEST(LanguageResources, TextsFallBackToEnglishThenToTheId) {
    Resources r;
    r.addText("en", "level.paused", "Paused");
    r.addText("en", "level.again", "Again?");
    r.addText("tr", "level.paused", "Mola");
    // No language has been chosen yet, so this also shows that English is the default.
    EXPECT_EQ(r.text("level.paused"), "Paused");
    r.setLanguage("tr");
    EXPECT_EQ(r.text("level.paused"), "Mola");
    EXPECT_EQ(r.text("level.again"), "Again?");
    // An unknown id is shown as it is, so a gap is visible on screen instead of blank.
    EXPECT_EQ(r.text("no.such.text"), "no.such.text");
    // An empty language selects English.
    r.setLanguage("");
    EXPECT_EQ(r.language(), "en");
}

// A clip added without a language is the English one; the overload with a language adds a variant
// under the same path. German has no variant at all here, and Turkish has one for a single path,
// so both use the English file elsewhere.
TEST(LanguageResources, AClipPathGivesTheChosenLanguagesFile) {
    Resources r;
    r.addClip("Sounds_Intro/map1_1", clip("map1_1.ogg"));
    r.addClip("Sounds_Intro/map1_1", "tr", clip("tr/map1_1.ogg"));
    r.addClip("Sound_Info_0/fish3", clip("fish3.ogg"));
    r.addClip("Effects/click", clip("click.ogg"));
    struct Case {
        const char* language;
        const char* path;
        const char* file;
    } cases[] = {
        {"en", "Sounds_Intro/map1_1", "map1_1.ogg"}, {"tr", "Sounds_Intro/map1_1", "tr/map1_1.ogg"},
        {"tr", "Sound_Info_0/fish3", "fish3.ogg"},   {"tr", "Effects/click", "click.ogg"},
        {"de", "Sounds_Intro/map1_1", "map1_1.ogg"},
    };
    for (const Case& c : cases) {
        r.setLanguage(c.language);
        auto got = r.loadClip(c.path);
        // Stops the test on null, as the next lines read through the pointer.
        ASSERT_TRUE(got) << c.language << " " << c.path;
        EXPECT_EQ(got->file, c.file) << c.language << " " << c.path;
        // The name is the part after the slash, "map1_1" for "Sounds_Intro/map1_1", and is the
        // same in each language.
        EXPECT_EQ(got->name, std::string(c.path).substr(std::string(c.path).find('/') + 1));
    }
    r.setLanguage("tr");
    // The fallback ends at English: a path that has no clip there either gives null.
    EXPECT_EQ(r.loadClip("Sounds_Intro/mapMenu_1"), nullptr);
    // Lists only the additional languages; the English clip is not mentioned.
    EXPECT_EQ(r.clipLanguages("Sounds_Intro/map1_1"), (std::vector<std::string>{"tr"}));
    EXPECT_TRUE(r.clipLanguages("Effects/click").empty());
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before anything reads it.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The index as the build writes it: a spoken line's other languages inside its English
// entry, and one text file per language.
TEST(LanguageResources, TheIndexGivesEachLanguageItsClipsAndTexts) {
    test::TempDir dir;
    write(dir.file("index.json"), R"({"clips": {
        "Sounds_Intro/aqua_0": {"file": "Sounds_Intro/aqua_0.ogg", "length": 2.5, "voice": "hts x",
            "languages": {"tr": {"file": "tr/Sounds_Intro/aqua_0.ogg", "length": 3.25, "voice": "espeak-ng tr"}}},
        "Effects/click": {"file": "Effects/click.ogg", "length": 0.1}},
      "texts": {"en": {"file": "texts/en.json"}, "tr": {"file": "texts/tr.json"}, "de": {"file": "texts/de.json"}}})");
    // An ofstream does not create folders, so this has to come before the text files are written.
    std::filesystem::create_directories(dir.file("texts"));
    write(dir.file("texts/en.json"), R"({"level.paused": "Paused", "story.splash": "*splash*!"})");
    write(dir.file("texts/tr.json"), R"({"level.paused": "Mola", "story.splash": "*haydi*!"})");
    // A number where a text belongs, which makes this table unreadable.
    write(dir.file("texts/de.json"), R"({"level.paused": 7})");
    Resources r;
    // Succeeds although the German table is broken: one bad text file does not stop the index from
    // loading.
    ASSERT_TRUE(r.loadIndex(dir.path()));
    r.setLanguage("tr");
    auto aqua = r.loadClip("Sounds_Intro/aqua_0");
    ASSERT_TRUE(aqua);
    // Paths in the index are relative to its folder, and the loaded clip carries the joined path.
    EXPECT_EQ(aqua->file, dir.file("tr/Sounds_Intro/aqua_0.ogg"));
    // The length comes from the Turkish entry, not the 2.5 of the English one around it.
    EXPECT_FLOAT_EQ(aqua->length, 3.25f);
    EXPECT_EQ(r.text("story.splash"), "HAYDİ!");
    // A broken table is left out; its language shows English.
    r.setLanguage("de");
    EXPECT_EQ(r.text("level.paused"), "Paused");
    EXPECT_EQ(r.loadClip("Sounds_Intro/aqua_0")->file, dir.file("Sounds_Intro/aqua_0.ogg"));
    r.setLanguage("en");
    EXPECT_EQ(r.text("story.splash"), "SPLASH!");
    EXPECT_EQ(r.texts("tr").ids(), (std::vector<std::string>{"level.paused", "story.splash"}));
    // Nothing of the refused table is kept, and asking for its texts gives an empty table.
    EXPECT_TRUE(r.texts("de").ids().empty());
}

} // namespace
} // namespace ld
