/*
 * Checks the text form of floats and positions in both directions and under foreign number
 * settings. One table of values and texts serves the writer, which must match it exactly, and the
 * reader, which must come close to the value. Both table checks run again with a decimal comma in
 * the C++ locale and then in the C locale. Those two settings belong to the whole process, so each
 * test first probes that the comma is in force and puts the setting back before later tests run.
 */
#include "progress/PositionText.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace ld {
namespace {

struct FormatCase {
    float value;
    const char* text;
};

// At most seven significant digits are kept, and the exponent left after rounding picks the form:
// 9999999 stays plain, 10000000 becomes "1E+07", and anything below 0.0001 gets an exponent of at
// least two digits. Negative zero loses its sign.
const FormatCase kFormatCases[] = {
    {1.0f, "1"},
    {-2.5f, "-2.5"},
    {0.1f, "0.1"},
    {1.5f, "1.5"},
    {0.00001f, "1E-05"},
    {123456789.0f, "1.234568E+08"},
    {-0.0001f, "-0.0001"},
    {1e15f, "1E+15"},
    {3.4028235e38f, "3.402823E+38"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {10.0f, "10"},
    {100.0f, "100"},
    {1234567.0f, "1234567"},
    {9999999.0f, "9999999"},
    {10000000.0f, "1E+07"},
    {12345678.0f, "1.234568E+07"},
    {9.9999997e-05f, "0.0001"},    // rounds up into the next power of ten, out of exponent form
    {0.000123456f, "0.000123456"}, // exponent -4: still plain
    {0.0000123456f, "1.23456E-05"},
    {-3.75f, "-3.75"},
    {0.3f, "0.3"},
    {2.0f / 3.0f, "0.6666667"},
    {-7.123456789f, "-7.123457"},
    {1.17549435e-38f, "1.175494E-38"},
    {1.4e-45f, "1.401298E-45"}, // smallest subnormal
    {-1e20f, "-1E+20"},
    {std::numeric_limits<float>::infinity(), "Infinity"},
    {-std::numeric_limits<float>::infinity(), "-Infinity"},
};

void expectFormatTable() {
    for (const FormatCase& c : kFormatCases) EXPECT_EQ(floatText(c.value), c.text) << "value " << c.value;
    EXPECT_EQ(floatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(positionText({-2.5f, 0.00001f, 1.0f}), "-2.5,1E-05,1");
    EXPECT_EQ(positionText({}), "0,0,0");
}

// The allowed error is a millionth of the value. 123456789 is written as 1.234568E+08, about 10
// off, where about 123 is allowed. For zero the allowance is zero, so it must come back exactly.
void expectParseTable() {
    for (const FormatCase& c : kFormatCases) {
        // Infinities have a written form, but the position reader refuses it, so those rows are
        // checked for writing alone.
        if (!std::isfinite(c.value)) continue;
        const auto parsed = parseFloatText(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // 7 digits do not always give the float back exactly; they give it within half a unit of the 7th digit.
        EXPECT_NEAR(*parsed, c.value, std::fabs(c.value) * 1e-6f) << c.text;
    }
    const auto p = parsePositionText("-2.5,1E-05,1");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, Vec3(-2.5f, 0.00001f, 1.0f));
}

TEST(PositionText, FormatsLikeTheGeneralSevenDigitForm) { expectFormatTable(); }

TEST(PositionText, ParsesWhatItWrites) { expectParseTable(); }

TEST(PositionText, ReadsBackEveryWrittenPositionCloseToIt) {
    // The last position lies near both ends of the float range, where a rounded text must still be
    // readable.
    const Vec3 positions[] = {{1.25f, -3.5f, 0}, {-812.3344f, 0.000012f, 5}, {3.4e38f, -3.4e38f, 1e-30f}};
    for (const Vec3& v : positions) {
        const auto back = parsePositionText(positionText(v));
        ASSERT_TRUE(back) << positionText(v);
        EXPECT_NEAR(back->x, v.x, std::fabs(v.x) * 1e-6f);
        EXPECT_NEAR(back->y, v.y, std::fabs(v.y) * 1e-6f);
        EXPECT_NEAR(back->z, v.z, std::fabs(v.z) * 1e-6f);
    }
}

TEST(PositionText, ReaderTakesTheFirstThreePieces) {
    struct Case {
        const char* text;
        std::optional<Vec3> expected;
    };
    // Blanks may surround a number but not split it, and a digit may be missing on one side of the
    // point. The third piece must be a number, while a fourth is not looked at. "1,5;2,5;3,5"
    // falls apart at the commas into "1", "5;2" and "5;3", and the second piece already fails.
    const Case cases[] = {
        {"1,2,3", Vec3{1, 2, 3}},
        {"1,2,3,4", Vec3{1, 2, 3}},
        {"1,2,3,junk", Vec3{1, 2, 3}},
        {" 1 , 2 ,3 ", Vec3{1, 2, 3}},
        {"+1,2e1,-3E+00", Vec3{1, 20, -3}},
        {".5,5.,0", Vec3{0.5f, 5, 0}},
        {"", std::nullopt},
        {"1", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,", std::nullopt},
        {",2,3", std::nullopt},
        {"1,,3", std::nullopt},
        {"1,2,x", std::nullopt},
        {"1;2;3", std::nullopt},
        {"1,5;2,5;3,5", std::nullopt}, // a comma-decimal writer's text is not ours
        {"1 2,3,4", std::nullopt},
        {"0x10,1,1", std::nullopt},
        {"+-1,1,1", std::nullopt},
        {"1e,1,1", std::nullopt},
        {"NaN,1,1", std::nullopt},
        {"Infinity,1,1", std::nullopt},
        {"1e39,1,1", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parsePositionText(c.text);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << '"' << c.text << '"';
        }
    }
    // The explicit length of 6 carries the zero byte along, which a plain C string would end at.
    // The second piece is then "2" with a zero byte behind it, and that is no number.
    EXPECT_FALSE(parsePositionText(std::string_view("1,2\0,3", 6)));
}

// A number punctuation with "," as the decimal point, whatever locales the machine has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte value 3 means groups of three digits, so a stream would also put separators into
    // large whole numbers.
    std::string do_grouping() const override { return "\3"; }
};

TEST(PositionText, IgnoresTheGlobalCppLocale) {
    // The locale owns the facet and deletes it with its last user, so the new needs no delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A stream takes the global locale when it is constructed, so the probe has to come after the
    // switch.
    std::ostringstream probe;
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5"); // the locale is really in force
    expectFormatTable();
    expectParseTable();
    std::locale::global(previous);
}

// Puts a comma-decimal C locale in force for the test; restores "C" afterwards.
class CommaCLocale {
public:
    // Installed locales are tried first. If nothing works, name_ stays empty and the test skips
    // itself.
    CommaCLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "tr_TR.UTF-8", "de_DE"}) {
            if (tryLocale(name)) return;
        }
        // No such locale installed: build one beside the test when the locale sources are there.
        if (std::system("command -v localedef >/dev/null 2>&1") == 0 &&
            std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
            const std::string out = dir_.file("de_DE.UTF-8");
            const std::string cmd = "localedef -c -i de_DE -f UTF-8 '" + out + "' >/dev/null 2>&1";
            // localedef may report warnings through its exit code and still write the locale, so
            // the output's existence decides.
            if (std::system(cmd.c_str()) >= 0 && std::filesystem::exists(out)) {
                const char* old = std::getenv("LOCPATH");
                // The text is copied now because setenv may invalidate the pointer from getenv.
                if (old) oldLocpath_ = old;
                hadLocpath_ = old != nullptr;
                ::setenv("LOCPATH", dir_.path().c_str(), 1);
                if (tryLocale("de_DE.UTF-8")) return;
            }
        }
    }
    ~CommaCLocale() {
        // The C locale is left while dir_ still exists, since members are destroyed after this
        // body.
        std::setlocale(LC_ALL, "C");
        if (hadLocpath_)
            ::setenv("LOCPATH", oldLocpath_.c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    CommaCLocale(const CommaCLocale&) = delete;
    CommaCLocale& operator=(const CommaCLocale&) = delete;
    const std::string& name() const { return name_; }

private:
    // A locale that loads may still use a decimal point. It is then dropped for "C" again, so a
    // failed try leaves no foreign locale behind.
    bool tryLocale(const char* n) {
        if (!std::setlocale(LC_ALL, n)) return false;
        if (std::string(std::localeconv()->decimal_point) != ",") {
            std::setlocale(LC_ALL, "C");
            return false;
        }
        name_ = n;
        return true;
    }
    test::TempDir dir_;
    std::string name_;
    std::string oldLocpath_;
    bool hadLocpath_ = false;
};

TEST(PositionText, IgnoresTheProcessLocale) {
    CommaCLocale locale;
    if (locale.name().empty()) GTEST_SKIP() << "no comma-decimal locale available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "locale " << locale.name() << " is not in force";
    expectFormatTable();
    expectParseTable();
}

} // namespace
} // namespace ld
