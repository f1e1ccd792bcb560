#pragma once
#include <cstdint>

#include "zelcore/ZelRect.h"

// A host object that draws and animates a block of the page (the
// "csmblock" tag). Every call names the block by its number: opened once
// with its size, painted and updated while its node lives, closed once
// when its element goes. The rectangle's right and bottom are exclusive.
// The page holds no reference on it.
class BlockPainter {
public:
    virtual int32_t Open(uint32_t block, int32_t width, int32_t height) = 0;
    virtual int32_t Paint(uint32_t block, const ZelRect& rect) = 0;
    virtual int32_t Update(uint32_t block, int32_t flag) = 0;
    virtual int32_t Close(uint32_t block) = 0;

protected:
    virtual ~BlockPainter() = default;
};

// EVT_GET_BLOCK's record: the host writes the painter of block (null on
// entry, left null for a block it does not draw).
struct BlockRequest {
    uint32_t block = 0;
    BlockPainter* painter = nullptr;
};
