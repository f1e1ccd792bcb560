#pragma once
#include <cstdint>
#include <string>

#include "vekstdui/VekKIVResourcePackage.h"

// The host's skin: the fonts and frames a page's nodes look up by key
// (the keys of core/host/SkinFrames.h), made of plain colours. Fonts by id: 0 text, 1 "h1",
// 2 "h2"; with the fixed font all three are the bitmap font. The control
// makes the frames of text from these fonts in its own skin, which the
// engine asks first.
class HostPackage final : public VekKIVResourcePackage {
public:
    static constexpr int32_t kTextSize = 12;
    static constexpr int32_t kH1Size = 18;
    static constexpr int32_t kH2Size = 15;

    // Null (and why) when DejaVu Sans cannot be loaded.
    static HostPackage* Create(bool fixedFont, std::string& error);

private:
    HostPackage() = default;
    ~HostPackage() override = default;

    // A frame of kind under key, its font slots filled with font id font.
    VekKIVFrame* AddFrame(int32_t key, int32_t kind, int32_t font);
    void MakeFrames();
};
