/*
 * Gives typed access to the inherited item table; the casts are unchecked, so every item must be a
 * ZelImage.
 */
#include "zelcore/ZelImgManager.h"

#include "zelcore/ZelImage.h"

ZelImgManager* ZelImgManager::Create() { return new ZelImgManager(); }

ZelImage* ZelImgManager::GetImageByIdi(int32_t id) const { return static_cast<ZelImage*>(GetItemByIdNamei(id)); }

ZelImage* ZelImgManager::GetImageByIndexi(int32_t index) const {
    return static_cast<ZelImage*>(GetItemByIndexi(index));
}
