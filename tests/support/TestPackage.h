/*
 * Implements the package interface over a plain list of frames. AddFrame stamps the key on a frame
 * and FindFrameByKey finds it again; the other lookups answer as an empty package would, with -1,
 * null or an empty string. Free deletes the frames, while Releasei deletes the package object
 * itself.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "vekstdui/VekKIVPackage.h"

// A package that only holds frames by key, for tests of the UI layer.
class TestPackage : public VekKIVPackage {
public:
    static TestPackage* Create() { return new TestPackage(); }

    // Takes the frame over; returns it.
    VekKIVFrame* AddFrame(int32_t key, VekKIVFrame* frame);

    void Free() override;
    void Releasei() override { delete this; }
    int32_t GetImageIndex(uint32_t) override { return -1; }
    int32_t GetFontIndex(uint32_t) override { return -1; }
    int32_t Find3x3Index(uint32_t) override { return -1; }
    int32_t GetExtraIndex(uint32_t) override { return -1; }
    int32_t FindFrameIndex(uint32_t) override { return -1; }
    ZelImage* GetImage(uint32_t) override { return nullptr; }
    ZelFont* GetFont(uint32_t) override { return nullptr; }
    VekKIV3x3Item* Find3x3(uint32_t) override { return nullptr; }
    void* GetExtra(uint32_t) override { return nullptr; }
    // Null even for a frame that is held: frames are found by key alone.
    VekKIVFrame* GetFrame(uint32_t) override { return nullptr; }
    VekKIVFrame* FindFrameByKey(int32_t key) override;
    ZelImage* GetImageAt(int32_t) override { return nullptr; }
    ZelFont* GetFontAt(int32_t) override { return nullptr; }
    VekKIV3x3Item* Get3x3At(int32_t) override { return nullptr; }
    void* GetExtraAt(int32_t) override { return nullptr; }
    VekKIVFrame* GetFrameAt(int32_t) override { return nullptr; }
    ZelString GetName(int32_t, int32_t) override { return ZelString(); }
    ZelString GetDescription(int32_t, int32_t) override { return ZelString(); }

private:
    // Private, so objects come from Create on the heap, as the delete in Releasei needs.
    TestPackage() = default;
    // Owned from AddFrame until Free.
    std::vector<VekKIVFrame*> m_frames;
};
