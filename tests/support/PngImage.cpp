/*
 * Decodes a PNG through libpng's simplified API into RGB bytes and looks pixels up by position.
 */
#include "PngImage.h"

#include <png.h>

bool PngImage::Read(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    m_rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, m_rgb.data(), 0, nullptr)) return false;
    m_width = image.width;
    m_height = image.height;
    return true;
}

uint32_t PngImage::At(uint32_t x, uint32_t y) const {
    // Rows are packed without padding: at a width of 10, pixel (2, 1) starts at byte 36.
    const uint8_t* p = &m_rgb[(size_t(y) * m_width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
