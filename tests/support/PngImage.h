#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A PNG file read back with libpng as 8-bit RGB, for the tests that check
// what was written.
class PngImage {
public:
    // False when the file is no PNG.
    bool Read(const std::string& path);

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    // 0xRRGGBB of a pixel inside the image.
    uint32_t At(uint32_t x, uint32_t y) const;

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_rgb;
};
