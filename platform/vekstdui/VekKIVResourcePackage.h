#pragma once
#include <cstdint>
#include <vector>

#include "vekstdui/VekKIV3x3List.h"
#include "vekstdui/VekKIVPackage.h"
#include "zelcore/ZelFManager.h"
#include "zelcore/ZelRef.h"

class ZelIoObject;

// A package that holds what it is given and answers the engine's look-ups:
// fonts by id in a font table, images from an image table handed over
// later, 3x3 items and frames by id, key and position. Frames are its own
// (deleted in Free); after Free every look-up answers -1 or null.
class VekKIVResourcePackage : public VekKIVPackage {
public:
    void Free() override;
    void Releasei() override { delete this; }

    int32_t GetImageIndex(uint32_t id) override;
    int32_t GetFontIndex(uint32_t id) override;
    int32_t Find3x3Index(uint32_t id) override { return m_items.Find3x3Index(id); }
    int32_t GetExtraIndex(uint32_t) override { return -1; }
    int32_t FindFrameIndex(uint32_t id) override;
    ZelImage* GetImage(uint32_t id) override;
    ZelFont* GetFont(uint32_t id) override;
    VekKIV3x3Item* Find3x3(uint32_t id) override { return m_items.Find3x3(id); }
    void* GetExtra(uint32_t) override { return nullptr; }
    VekKIVFrame* GetFrame(uint32_t id) override { return GetFrameAt(FindFrameIndex(id)); }
    VekKIVFrame* FindFrameByKey(int32_t key) override;
    ZelImage* GetImageAt(int32_t position) override;
    ZelFont* GetFontAt(int32_t position) override;
    VekKIV3x3Item* Get3x3At(int32_t position) override { return m_items.GetAt(position); }
    void* GetExtraAt(int32_t) override { return nullptr; }
    VekKIVFrame* GetFrameAt(int32_t position) override;
    ZelString GetName(int32_t, int32_t) override { return ZelString(); }
    ZelString GetDescription(int32_t, int32_t) override { return ZelString(); }

    // The font table's AddItem; -1 after Free.
    int32_t AddFont(int32_t id, ZelIoObject* font);
    // Writes key into the frame and takes it over; returns its position.
    int32_t AddFrame(int32_t key, VekKIVFrame* frame);
    // Holds manager (null lets the present one go); returns 0.
    int32_t SetImageManager(ZelFManager* manager);
    // Holds the item under id; returns its position, -1 for null.
    int32_t Add3x3(uint32_t id, VekKIV3x3Item* item);
    ZelFManager* GetImageManager() const { return m_images.Get(); }

protected:
    VekKIVResourcePackage();
    ~VekKIVResourcePackage() override;

private:
    VekKIV3x3List m_items;  // one reference each, taken in Add3x3
    std::vector<VekKIVFrame*> m_frames;
    ZelRef<ZelFManager> m_images;
    ZelRef<ZelFManager> m_fonts;
};
