#pragma once
// Reads uncompressed true-colour TGA images (24 or 32 bits a pixel) into textures: the textures of
// imported models whose path names a ".tga" file.
//
// Rules:
// - Only image type 2 (uncompressed true-colour, no colour map) is read; run-length encoded,
//   colour-mapped and grey images are refused, as are depths other than 24 and 32.
// - The image-ID field (its length is byte 0) is skipped, and the origin bits of byte 17 are honoured:
//   rows stored top first or right to left come out the right way up and round.
// - A size of zero or below, or one the file's length cannot hold, is refused before anything is
//   allocated.
// - Every refusal throws TGAError with a text that says why; the file is closed on every path.

#include "host/render/Texture.h"

#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

namespace Halcyra {

class TGAError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGALoader {
public:
    // The image in the file; TGAError when it cannot be opened or read.
    static std::shared_ptr<Host::Texture2D> LoadTGA(const std::string& fileName);
    // The image in the stream, read from its beginning.
    static std::shared_ptr<Host::Texture2D> LoadTGA(std::istream& TGAStream);
};

} // namespace Halcyra
