// Reading a PNG file a row at a time, so that a large picture can be shrunk as it is
// decoded without ever holding it whole (AreaScale.h). Interlaced files are refused:
// their rows do not come in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ld {

class PngRows {
public:
    // Opens the file and reads its header; ok() says whether rows can be read.
    explicit PngRows(const std::string& file);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool ok() const;
    int width() const;
    int height() const;
    // The next row, top first, as width() ARGB8888 pixels; false on a broken file.
    bool next(std::uint32_t* row);

    struct State; // the decoder's, in plain data

private:
    std::unique_ptr<State> s_;
};

} // namespace ld
