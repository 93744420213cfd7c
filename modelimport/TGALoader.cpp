/*
 * Decodes uncompressed true-colour TGA images of 24 or 32 bits into an RGBA texture. The file
 * overload opens the file, hands it to the stream overload and adds the file name to any TGAError.
 * The stream overload checks the header, then the length, and only then allocates and reads the
 * pixels.
 */
#include "modelimport/TGALoader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace Halcyra {

namespace {
constexpr int HEADER_SIZE = 18;
constexpr uint8_t TYPE_TRUE_COLOUR = 2;
constexpr uint8_t ORIGIN_RIGHT = 0x10;
constexpr uint8_t ORIGIN_TOP = 0x20;

// Joins two bytes, low byte first: 0x00 0x02 gives 512. The result is signed, so sizes from 32768
// up turn negative and are refused by the size check in LoadTGA.
int16_t ReadInt16(const std::array<uint8_t, HEADER_SIZE>& h, int at) {
    return int16_t(uint16_t(h[size_t(at)]) | uint16_t(h[size_t(at) + 1] << 8));
}

// Bytes left from the current position to the end (-1 when the stream cannot tell).
std::streamoff Remaining(std::istream& in) {
    std::streampos here = in.tellg();
    if (here < 0) return -1;
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    // Puts the position back where it was, because the caller reads the pixels from there next.
    in.seekg(here);
    return end < 0 ? -1 : std::streamoff(end - here);
}
} // namespace

std::shared_ptr<Host::Texture2D> TGALoader::LoadTGA(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw TGAError("TGA file could not be opened: " + fileName);
    try {
        return LoadTGA(file);
    } catch (const TGAError& e) {
        throw TGAError(std::string(e.what()) + " (" + fileName + ")");
    }
}

std::shared_ptr<Host::Texture2D> TGALoader::LoadTGA(std::istream& in) {
    // A stream used before may still carry an end or fail state, which would make the reads below
    // fail. Decoding starts at the beginning of the stream, wherever it stood.
    in.clear();
    in.seekg(0);
    std::array<uint8_t, HEADER_SIZE> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), HEADER_SIZE))
        throw TGAError("TGA file ended inside its header");
    const int idLength = header[0];
    const int colourMapType = header[1];
    const int imageType = header[2];
    const int width = ReadInt16(header, 12);
    const int height = ReadInt16(header, 14);
    const int bits = header[16];
    const uint8_t descriptor = header[17];

    if (colourMapType != 0 || imageType == 1 || imageType == 9)
        throw TGAError("TGA texture is colour-mapped; only true-colour images are read");
    if (imageType == 10 || imageType == 11)
        throw TGAError("TGA texture is run-length encoded; only uncompressed images are read");
    if (imageType != TYPE_TRUE_COLOUR)
        throw TGAError("TGA texture has image type " + std::to_string(imageType) +
                       "; only uncompressed true-colour images are read");
    if (bits != 24 && bits != 32) throw TGAError("TGA texture had non 32/24 bit depth.");
    if (width <= 0 || height <= 0)
        throw TGAError("TGA texture has a size of " + std::to_string(width) + " x " + std::to_string(height));

    // The ID field lies between the header and the pixels. No colour map has to be skipped as
    // well, since files that have one were refused above.
    in.seekg(idLength, std::ios::cur);
    const int bytesPerPixel = bits / 8;
    // The cast comes first so that the whole product is computed in the wider type: 32767 x 32767
    // pixels of 4 bytes would overflow an int.
    const std::streamoff needed = std::streamoff(width) * height * bytesPerPixel;
    const std::streamoff available = Remaining(in);
    if (available < 0) throw TGAError("TGA stream cannot tell its length");
    // Tested before the buffer is allocated, so a short file with a large declared size costs no
    // memory.
    if (!in || available < needed)
        throw TGAError("TGA file is too short for its " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");

    std::vector<uint8_t> data(static_cast<size_t>(needed));
    if (!in.read(reinterpret_cast<char*>(data.data()), needed))
        throw TGAError("TGA file ended inside its pixels");

    // File rows run bottom first unless the top-origin bit is set; the bitmap holds the top row first.
    Host::Bitmap pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.pixels.resize(size_t(width) * size_t(height) * 4);
    const bool topFirst = descriptor & ORIGIN_TOP, rightFirst = descriptor & ORIGIN_RIGHT;
    const uint8_t* src = data.data();
    for (int row = 0; row < height; ++row) {
        // With a height of 4 and no top-origin bit, file row 0 lands in bitmap row 3. The source
        // pointer just runs forward; only the target position is mirrored, here for rows and below
        // for columns.
        int y = topFirst ? row : height - 1 - row;
        for (int column = 0; column < width; ++column, src += bytesPerPixel) {
            int x = rightFirst ? width - 1 - column : column;
            uint8_t* dst = pixels.pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // The file stores blue, green, red, so the first and third bytes swap places. Pixels
            // of 24 bits carry no alpha and become opaque.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = bytesPerPixel == 4 ? src[3] : 255;
        }
    }
    auto texture = std::make_shared<Host::Texture2D>(std::move(pixels));
    texture->Apply();
    return texture;
}

} // namespace Halcyra
