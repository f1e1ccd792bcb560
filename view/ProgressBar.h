#pragma once
#include <cstdint>

#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class ProgressSource;

// A download's bar: background item, a bar item as wide as the share of
// position in maximum, and the caption or the percentage over them. Items
// 0 and 1 (font and colour 0) draw it enabled, 2 and 3 (font and colour 2)
// disabled.
class ProgressBar : public VekUCNode {
public:
    static constexpr int32_t kSlots = 4;

    // With a frame, its four items, fonts and colours.
    static ProgressBar* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Free() override;
    void Releasei() override { delete this; }
    void Paint() override;
    // Asks the source, if any, for fresh figures.
    int32_t Update() override;
    bool TakesUpdates() const override { return true; }
    ZelString GetDumpText() const override { return Quoted(Text()); }

    void SetMax(int32_t max) { m_max = max; }
    int32_t GetMax() const { return m_max; }
    void SetPosition(int32_t pos) { m_position = pos; }
    int32_t GetPosition() const { return m_position; }
    void SetCaption(const ZelString& caption) { m_caption = caption; }
    const ZelString& GetCaption() const { return m_caption; }
    // Ignored for an index outside 0 to 3.
    void SetColor(int32_t index, uint32_t rgb);
    uint32_t GetColor(int32_t index) const;
    // Hold a reference on the object and release the old; 0, or -1 for an
    // index outside 0 to 3.
    int32_t SetSkinItem(int32_t index, VekKIV3x3Item* item);
    int32_t SetFont(int32_t index, ZelFont* font);
    VekKIV3x3Item* GetSkinItem(int32_t index) const;
    ZelFont* GetFont(int32_t index) const;
    void SetProgressSource(ProgressSource* source) { m_source = source; }

    // The bar's width for a node w wide: w x position / maximum, with the
    // position kept to [0, maximum]; 0 without a maximum.
    int32_t BarWidth(int32_t w) const;
    // The caption, else the percentage (0 to 100) and "%", else empty.
    ZelString Text() const;

private:
    ProgressBar(VekKIVEngine* engine, VekKIVFrame* frame);
    ~ProgressBar() override = default;
    int64_t ClampedPosition() const;

    int32_t m_max = 0;
    int32_t m_position = 0;
    ProgressSource* m_source = nullptr;
    ZelString m_caption;
    ZelRef<VekKIV3x3Item> m_items[kSlots];
    ZelRef<ZelFont> m_fonts[kSlots];
    uint32_t m_colours[kSlots] = {};
};
