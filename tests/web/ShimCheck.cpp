// The standard-library pieces that the browser build supplies itself (<charconv> for
// float and double, <coroutine>), checked where the WebAssembly compiler runs: the same
// answers as a complete library gives. Built and run by toolchain.sh; prints one line
// per failure and "N passed, N failed".
#include <charconv>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Shared tallies for the whole run. The check function adds to exactly one of them per call, and
// main reads both once the three groups have finished.
int passed = 0, failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

// One row of the table. For "12e3x" the row expects 12000 with consumed 4, the offset of the x.
// value counts only when error is empty, and consumed is ignored for invalid_argument.
struct Parse {
    const char* text;
    std::chars_format format;
    double value; // NaN: any NaN
    int consumed;
    std::errc error;
};

void parses() {
    const auto general = std::chars_format::general, fixed = std::chars_format::fixed,
               scientific = std::chars_format::scientific;
    const double nan = std::nan("");
    const Parse cases[] = {
        {"1.5", general, 1.5, 3, std::errc()},
        {"-0.25,7", general, -0.25, 5, std::errc()},
        {"12e3x", general, 12000, 4, std::errc()},
        {"12e", general, 12, 2, std::errc()}, // no exponent digits: stops before e
        {"12e+", general, 12, 2, std::errc()},
        {".5", general, 0.5, 2, std::errc()},
        {"5.", general, 5, 2, std::errc()},
        {"1e5", fixed, 1, 1, std::errc()}, // fixed reads no exponent
        {"1e5", scientific, 1e5, 3, std::errc()},
        {"15", scientific, 0, 0, std::errc::invalid_argument}, // scientific needs one
        {"+1", general, 0, 0, std::errc::invalid_argument},    // no plus sign
        {" 1", general, 0, 0, std::errc::invalid_argument},    // no leading space
        {"-", general, 0, 0, std::errc::invalid_argument},
        {".", general, 0, 0, std::errc::invalid_argument},
        {"", general, 0, 0, std::errc::invalid_argument},
        {"inf", general, INFINITY, 3, std::errc()},
        {"-Infinity!", general, -INFINITY, 9, std::errc()},
        {"nan(x1)", general, nan, 7, std::errc()},
        {"nanny", general, nan, 3, std::errc()},
        {"1e999", general, 0, 5, std::errc::result_out_of_range},
        {"0.1000000000000000055511151231257827", general, 0.1, 36, std::errc()},
    };
    for (const Parse& c : cases) {
        double v = 0;
        const auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v, c.format);
        // NaN compares unequal even to itself, so an expected NaN needs isnan on both sides.
        const bool valueOk = c.error != std::errc() || (std::isnan(c.value) ? std::isnan(v) : v == c.value);
        // With no match the pointer must stay at the start. An out-of-range number still counts as
        // read, so "1e999" must end at offset 5.
        const bool consumedOk = c.error == std::errc::invalid_argument ? r.ptr == c.text : r.ptr == c.text + c.consumed;
        check(r.ec == c.error && valueOk && consumedOk, std::string("from_chars(\"") + c.text + "\")");
    }
    // float is rounded once, from the text, not through double.
    float f = 0;
    // Just above 1 + 2^-24, the midpoint between 1 and the next float. Going through double would
    // drop the final digit, land on the tie and round to even, giving 1 instead of the upper
    // neighbour.
    const char* close = "1.00000005960464477539062500000001";
    std::from_chars(close, close + std::strlen(close), f);
    check(f == 1.00000011920928955078125f, "from_chars float rounds the text itself");
    // A value out of range leaves the target alone.
    double kept = 7;
    // Too small rather than too large. Starting from 7 shows up a parser that stores the
    // underflowed 0.
    const char* small = "1e-999";
    std::from_chars(small, small + std::strlen(small), kept);
    check(kept == 7, "from_chars leaves the value alone when out of range");
    // The three-argument form of the program's option parser.
    double seconds = 0;
    const char* s23 = "23";
    check(std::from_chars(s23, s23 + 2, seconds).ec == std::errc() && seconds == 23, "from_chars(\"23\")");
}

void prints() {
    char buf[64];
    // to_chars writes no terminator, so the string is cut at the returned pointer. A failure
    // becomes "error", which matches none of the expected texts.
    auto text = [&](double v, std::chars_format fmt, int precision) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
        return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("error");
    };
    check(text(1234.5f, std::chars_format::scientific, 6) == "1.234500e+03", "to_chars scientific");
    check(text(-0.0f, std::chars_format::scientific, 6) == "-0.000000e+00", "to_chars negative zero");
    // 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13, and the even last digit
    // wins.
    check(text(0.125, std::chars_format::fixed, 2) == "0.12", "to_chars fixed rounds to even");
    check(text(1e21, std::chars_format::general, 3) == "1e+21", "to_chars general");
    // "1234.5" needs six characters, two more than fit here.
    char tiny[4];
    check(std::to_chars(tiny, tiny + sizeof tiny, 1234.5, std::chars_format::fixed, 1).ec == std::errc::value_too_large,
          "to_chars reports a buffer too small");
}

// Holds a plain handle with no destructor, so the frame lives until someone calls destroy, and
// copies share that frame.
struct Steps {
    struct promise_type {
        int step = 0;
        Steps get_return_object() { return Steps{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive. Otherwise it would free itself, and the
        // later done and destroy calls would touch a dead frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The frame stores only a reference to seen, so the vector must outlive every resume.
Steps counting(std::vector<int>& seen) {
    for (int i = 1; i <= 3; ++i) {
        seen.push_back(i);
        co_await std::suspend_always{};
    }
}

void coroutines() {
    std::vector<int> seen;
    Steps s = counting(seen);
    check(seen.empty() && !s.handle.done(), "a coroutine waits before its first step");
    // Three resumes push 1, 2 and 3. The fourth leaves the loop and stops at the final suspend,
    // after which resuming again is not allowed.
    for (int i = 0; i < 4; ++i) s.handle.resume();
    check(seen == std::vector<int>{1, 2, 3} && s.handle.done(), "a coroutine resumes where it waited, then ends");
    std::coroutine_handle<> plain = s.handle;
    check(plain == std::coroutine_handle<>::from_address(s.handle.address()), "handles compare by their frame");
    // Frees the frame, leaving both s.handle and plain dangling, so this comes after the last use
    // of either.
    s.handle.destroy();
}

} // namespace

int main() {
    parses();
    prints();
    coroutines();
    std::printf("%d passed, %d failed\n", passed, failed);
    // A nonzero exit status lets the calling script notice failures without reading the output.
    return failed ? 1 : 0;
}
