#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zelcore/ZelString.h"

class ByteBuffer;

// The body of a "multipart/form-data" submission. Names and file names have
// '"', CR and LF written %22, %0D and %0A, so that no part can end its
// header or forge another; the boundary is chosen again while it occurs in
// any part's bytes.
class MultipartWriter {
public:
    struct Part {
        ZelString name;
        ZelString value;           // not for a file part
        bool file = false;
        ZelString fileName;
        std::string contentType;
        std::vector<uint8_t> bytes;  // a file part's content
    };

    // The boundary that the timer value and the platform's generator give:
    // 10 to 29 dashes, then the first 7 characters of two further states.
    static std::string NextBoundary(int32_t& state);
    // The content type of a chosen file, by its extension.
    static std::string ContentTypeFor(const ZelString& path);
    static ZelString EscapeHeaderText(const ZelString& text);

    // Chooses a boundary from seed that no part holds and writes the parts;
    // the boundary is returned in boundary.
    static void Write(const std::vector<Part>& parts, int32_t seed, std::string& boundary, ByteBuffer& out);
    // The parts' bytes with the given boundary.
    static std::string Body(const std::vector<Part>& parts, const std::string& boundary);
};
