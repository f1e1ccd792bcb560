#pragma once
#include <cstdint>

#include "zelcore/ZelImage.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelRef.h"

// A skin item of nine image cells, row-major: corners 0, 2, 6, 8, edges 1,
// 3, 5, 7, centre 4. Skins fill only some cells (a top row, or a left
// column), so each border width comes from the first cell present along
// that edge.
class VekKIV3x3Item : public ZelObject {
public:
    static constexpr int32_t kCells = 9;

    static VekKIV3x3Item* Create() { return new VekKIV3x3Item(); }
    void Free() override;
    void Releasei() override { delete this; }

    ZelImage* GetCell(int32_t i) const { return i >= 0 && i < kCells ? m_cells[i].Get() : nullptr; }
    // Holds a reference on the image and releases the old one.
    void SetCell(int32_t i, ZelImage* image);

    // True when no cell holds an image.
    bool IsEmpty() const;
    int32_t GetLeft() const;    // width of cell 0, else 3, else 6
    int32_t GetTop() const;     // height of cell 0, else 1, else 2
    int32_t GetRight() const;   // width of cell 2, else 5, else 8
    int32_t GetBottom() const;  // height of cell 6, else 7, else 8

    uint32_t id = 0;

private:
    VekKIV3x3Item() = default;
    ~VekKIV3x3Item() override = default;
    int32_t FirstWidth(int32_t a, int32_t b, int32_t c) const;
    int32_t FirstHeight(int32_t a, int32_t b, int32_t c) const;

    ZelRef<ZelImage> m_cells[kCells];
};
