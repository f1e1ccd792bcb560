#pragma once
#include <cstdint>

#include "zelcore/ZelRect.h"

// A host object that draws and animates a block of the page. parameter is
// the painter's own value, handed back on every call; the rectangle's right
// and bottom are exclusive.
class BlockPainter {
public:
    virtual int32_t Paint(intptr_t parameter, const ZelRect& rect) = 0;
    virtual int32_t Update(intptr_t parameter, int32_t flag) = 0;

protected:
    virtual ~BlockPainter() = default;
};
