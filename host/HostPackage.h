#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "vekstdui/VekKIVPackage.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRef.h"

// The host's skin: the fonts and frames a page's nodes look up by key
// (the keys of core/host/SkinFrames.h), made of plain colours. Fonts by id: 0 text, 1 "h1",
// 2 "h2"; with the fixed font all three are the bitmap font.
class HostPackage final : public VekKIVPackage {
public:
    static constexpr int32_t kTextSize = 12;
    static constexpr int32_t kH1Size = 18;
    static constexpr int32_t kH2Size = 15;

    // Null (and why) when DejaVu Sans cannot be loaded.
    static HostPackage* Create(bool fixedFont, std::string& error);

    void Free() override;
    void Releasei() override;
    int32_t GetImageIndex(uint32_t) override { return -1; }
    int32_t GetFontIndex(uint32_t id) override;
    int32_t Find3x3Index(uint32_t) override { return -1; }
    int32_t GetExtraIndex(uint32_t) override { return -1; }
    int32_t FindFrameIndex(uint32_t id) override;
    ZelImage* GetImage(uint32_t) override { return nullptr; }
    ZelFont* GetFont(uint32_t id) override { return GetFontAt(GetFontIndex(id)); }
    VekKIV3x3Item* Find3x3(uint32_t) override { return nullptr; }
    void* GetExtra(uint32_t) override { return nullptr; }
    VekKIVFrame* GetFrame(uint32_t id) override { return GetFrameAt(FindFrameIndex(id)); }
    VekKIVFrame* FindFrameByKey(int32_t key) override;
    ZelImage* GetImageAt(int32_t) override { return nullptr; }
    ZelFont* GetFontAt(int32_t position) override;
    VekKIV3x3Item* Get3x3At(int32_t) override { return nullptr; }
    void* GetExtraAt(int32_t) override { return nullptr; }
    VekKIVFrame* GetFrameAt(int32_t position) override;
    ZelString GetName(int32_t, int32_t) override { return u"vekhost"; }
    ZelString GetDescription(int32_t, int32_t) override { return u"The host's plain skin"; }

private:
    HostPackage() = default;
    ~HostPackage() override = default;

    // A frame of kind under key, its font slots filled with font id font.
    VekKIVFrame* AddFrame(int32_t key, int32_t kind, int32_t font);
    void MakeFrames();

    std::vector<ZelRef<ZelFont>> m_fonts;  // the id is the position
    std::vector<VekKIVFrame*> m_frames;  // ours: deleted in Free
};
