// Writes the seed corpus of the progress fuzz target into the folder given:
// files from our writer, hand-made files with references and null runs that
// only other writers produce, and a few position texts.
#include "progress/HiddenObjectsFile.h"
#include "progress/PositionText.h"

#include "NrbfBytes.h" // tests/progress

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Numbers the files and ends as the total printed. Both overloads share it, so no seed of a run
// overwrites another.
int count = 0;

// The folder must already exist: opening the stream creates the file, not its directories.
void seed(const std::string& folder, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder + "/seed-" + std::to_string(count++), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void seed(const std::string& folder, const std::string& text) { seed(folder, std::vector<std::uint8_t>(text.begin(), text.end())); }

} // namespace

int main(int argc, char** argv) {
    using namespace ld;
    if (argc != 2) {
        std::cerr << "usage: make_progress_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];

    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) names.push_back(hiddenObjectName(i));
    seed(folder, HiddenObjectsFile::encode({}));
    seed(folder, HiddenObjectsFile::encode({"hidden_7"}, 1));
    seed(folder, HiddenObjectsFile::encode({"hidden_0", "hidden_12"}));
    seed(folder, HiddenObjectsFile::encode({"hidden_0", "hidden_12"}, 300, 4));
    seed(folder, HiddenObjectsFile::encode(names));
    // In NRBF a string's length takes seven bits per byte, so 200 needs two bytes (C8 01), while
    // the empty name has length zero.
    seed(folder, HiddenObjectsFile::encode({std::string(200, 'x'), ""}, 3));

    test::NrbfBytes refs;
    // The second argument counts the elements that follow: two strings and a reference, then 1, 2
    // and 256 nulls, 262 in all. A run of 256 no longer fits a one-byte count.
    refs.prologue(3, 3 + 1 + 2 + 256).string(3, "hidden_1").reference(3).string(4, "hidden_2").null().nulls256(2).nulls(256).end();
    seed(folder, refs.bytes);
    test::NrbfBytes past;
    // Three elements follow a first argument of 1, and more bytes come after the end record.
    past.prologue(1, 3).string(3, "hidden_5").string(4, "stale").reference(4).end().raw("trailing");
    seed(folder, past.bytes);

    seed(folder, positionText({-2.5f, 0.00001f, 1.0f}));
    // The first number is the largest finite float.
    seed(folder, positionText({3.4028235e38f, -123456789.0f, 0.0001f}));
    // The fuzz target gives the same bytes to each of its readers, so bare text needs no marker.
    seed(folder, std::string("1,2,3"));
    seed(folder, std::string("hidden_23"));
    std::cout << count << " seeds in " << folder << '\n';
    return 0;
}
