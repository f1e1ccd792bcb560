/*
 * Decodes the first frame of a GIF held in memory onto a canvas the size of the logical screen.
 * GifHandle opens the data through giflib, which pulls its bytes by calling ReadInput. Decode then
 * walks the records in stream order, remembers the transparent index announced ahead of the frame,
 * and paints the rows in the order RowOrder gives. ReadSize needs no more than the opened handle.
 */
#include "osimage/OsGifReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "osimage/OsPicture.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int ReadInput(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* in = static_cast<Input*>(gif->UserData);
    // pos never passes size, so the subtraction cannot wrap. With 3 bytes left and 10 wanted, 3
    // are copied and returned, and giflib takes the short count as a failed read.
    size_t n = std::min(size_t(wanted < 0 ? 0 : wanted), in->size - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return int(n);
}

// Closes the file on every way out.
class GifHandle {
public:
    GifHandle(const uint8_t* data, size_t size) : m_input{data, size, 0} {
        int error = 0;
        m_gif = DGifOpen(&m_input, ReadInput, &error);
    }
    ~GifHandle() {
        int error = 0;
        if (m_gif) DGifCloseFile(m_gif, &error);
    }
    // giflib keeps the address of m_input as its UserData, so a copy would share one open file and
    // close it twice.
    GifHandle(const GifHandle&) = delete;
    GifHandle& operator=(const GifHandle&) = delete;
    GifFileType* Get() const { return m_gif; }

private:
    Input m_input;
    GifFileType* m_gif = nullptr;
};

// The rows of an interlaced frame in the order they are stored: every 8th
// from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int32_t> RowOrder(int32_t height, bool interlaced) {
    // A height of 10, interlaced, gives 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once.
    std::vector<int32_t> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    const int32_t starts[] = {0, 4, 2, 1};
    const int32_t steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
    return order;
}

}  // namespace

bool OsGifReader::ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    GifHandle handle(data, size);
    GifFileType* gif = handle.Get();
    if (!gif || !OsPicture::SizeAllowed(gif->SWidth, gif->SHeight)) return false;
    *width = gif->SWidth;
    *height = gif->SHeight;
    return true;
}

bool OsGifReader::Decode(const uint8_t* data, size_t size, OsPicture* out) {
    GifHandle handle(data, size);
    GifFileType* gif = handle.Get();
    if (!gif || !out->Allocate(gif->SWidth, gif->SHeight, kBackground)) return false;
    // This is -1, which no pixel index equals, so without a control block every pixel is painted.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;  // no frame at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
            // All sub-blocks must be consumed, also those of extensions ignored here, before the
            // next record type can be read. block[0] is the sub-block's length, with its data
            // after it.
            while (block) {
                if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
                    GraphicsControlBlock control;
                    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                        transparent = control.TransparentColor;
                }
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
        const GifImageDesc& frame = gif->Image;
        // The frame's own colour map takes precedence over the screen's.
        const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || frame.Width < 1 || frame.Height < 1 ||
            !OsPicture::SizeAllowed(frame.Width, frame.Height))
            return false;
        std::vector<GifPixelType> line(size_t(frame.Width));
        for (int32_t y : RowOrder(frame.Height, frame.Interlace)) {
            // Rows come from one continuous compressed stream, so even a row that lands off the
            // screen has to be read to reach the next.
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
            // The part of the frame outside the screen is read and dropped.
            int32_t sy = frame.Top + y;
            if (sy < 0 || sy >= out->Height()) continue;
            uint32_t* row = out->Row(sy);
            for (int32_t x = 0; x < frame.Width; ++x) {
                int32_t sx = frame.Left + x;
                int index = line[size_t(x)];
                if (sx < 0 || sx >= out->Width() || index == transparent) continue;
                // An index past the map's end is black.
                if (index >= map->ColorCount) {
                    row[sx] = 0;
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                row[sx] = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
        }
        // Later frames and anything damaged after this one are not looked at.
        return true;
    }
}
