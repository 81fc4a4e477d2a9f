/*
 * Turns floats and positions into text and back without consulting the locale. Writing takes the
 * rounded digits and decimal exponent from to_chars and lays them out again in plain or exponent
 * form; reading cuts the text at commas and passes each piece to the single-number parser. One bad
 * piece fails the whole position, so a caller never gets a half-read one.
 */
#include "progress/PositionText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace ld {

namespace {

constexpr int kSignificantDigits = 7;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to zero, so it loses its sign here.
    if (value == 0.0f) return "0";

    // Correctly rounded to 7 significant digits: "d.dddddde+XX". to_chars never
    // looks at the locale, which is the point of using it.
    char buf[32];
    // The precision counts digits after the point, hence one less than the significant digits. The
    // longest result, such as "-1.234568e+08", has 13 characters and fits the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   kSignificantDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    const bool negative = sci.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < ePos; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The exponent is the one after rounding: 0.0001f is stored slightly below 0.0001 but rounds
    // to "1.000000e-04", so it gives -4 and stays in plain form.
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    std::string out;
    if (negative) out.push_back('-');
    if (exponent < -4 || exponent >= kSignificantDigits) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        out.append(std::to_string(magnitude));
    } else if (exponent < 0) {
        out.append("0.");
        // For 0.0025 the digits are "25" and the exponent is -3, so two zeros go in between.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        // 1500 has digits "15" and exponent 3, so four integer digits are needed and two zeros are
        // added; 12.5 has digits "125" and exponent 1, so the point goes after two.
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out.append(digits);
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out.push_back('.');
            out.append(digits, intDigits);
        }
    }
    return out;
}

std::string positionText(Vec3 position) {
    return floatText(position.x) + "," + floatText(position.y) + "," + floatText(position.z);
}

std::optional<float> parseFloatText(std::string_view text) {
    text = trimBlanks(text);
    // from_chars does not accept a leading plus, so it is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" is not a number.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The end pointer must reach the end of the text, or "1.5x" would pass as 1.5.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", which are refused here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Vec3> parsePositionText(std::string_view text) {
    float coords[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        // Only the third number may lack a comma after it. "1,2" fails at its second piece; in
        // "1,2,3,4" the fourth piece is never looked at.
        if (comma == std::string_view::npos && i < 2) return std::nullopt;
        const auto value = parseFloatText(text.substr(0, comma));
        if (!value) return std::nullopt;
        coords[i] = *value;
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return Vec3{coords[0], coords[1], coords[2]};
}

} // namespace ld
