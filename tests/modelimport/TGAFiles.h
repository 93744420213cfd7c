#pragma once
// Small TGA images built in memory for the reader's tests.
#include <cstdint>
#include <string>
#include <vector>

struct TGAHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 2;
    int16_t width = 1;
    int16_t height = 1;
    uint8_t bits = 24;
    uint8_t descriptor = 0;
};

// Header, `id` bytes of image ID, then `pixels` as stored.
inline std::string MakeTGA(const TGAHeader& h, const std::vector<uint8_t>& pixels,
                           const std::string& id = "") {
    std::string out(18, '\0');
    out[0] = char(id.size());
    out[1] = char(h.colourMapType);
    out[2] = char(h.imageType);
    out[12] = char(h.width & 0xff);
    out[13] = char((h.width >> 8) & 0xff);
    out[14] = char(h.height & 0xff);
    out[15] = char((h.height >> 8) & 0xff);
    out[16] = char(h.bits);
    out[17] = char(h.descriptor);
    out += id;
    out.append(pixels.begin(), pixels.end());
    return out;
}
