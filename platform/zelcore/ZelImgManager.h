#pragma once
#include <cstdint>

#include "zelcore/ZelFManager.h"

class ZelImage;

// An item table whose items are images.
class ZelImgManager : public ZelFManager {
public:
    static ZelImgManager* Create();  // count 1, empty

    // The image under id, or null; no reference added.
    ZelImage* GetImageByIdi(int32_t id) const;
    ZelImage* GetImageByIndexi(int32_t index) const;

protected:
    ZelImgManager() = default;
    ~ZelImgManager() override = default;
};
