// Fuzz target for the reading of the preferences database, whatever its bytes (a
// damaged disk, a file from elsewhere): the read ends, tells a complete read from a
// partial one with a one-line reason, changes nothing of the file and leaves nothing
// behind in the temporary folder. Built by scripts/fuzz.
#include "progress/PreferencesFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

namespace fs = std::filesystem;

fs::path base;    // removed at exit
fs::path folder;  // the input file lives here
fs::path scratch; // the temporary folder of the reader

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string made = (fs::temp_directory_path() / "prefs-fuzz-XXXXXX").string();
    if (!::mkdtemp(made.data())) std::abort();
    base = made;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(base, ec);
    });
    folder = base / "data";
    scratch = base / "tmp";
    fs::create_directories(folder);
    fs::create_directories(scratch);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    const fs::path file = folder / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const PreferencesRead read = readPreferencesCopy(file.string());
    if (read.complete)
        check(!read.damaged && read.problem.empty());
    else
        check(!read.problem.empty());
    check(read.problem.find('\n') == std::string::npos && read.problem.size() <= 163);
    check(fs::is_empty(scratch));
    // Reading changes nothing of the file.
    check(fs::file_size(file) == size);
    return 0;
}
