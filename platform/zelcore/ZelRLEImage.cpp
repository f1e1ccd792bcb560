#include "zelcore/ZelRLEImage.h"

ZelRLEImage* ZelRLEImage::Create() { return new ZelRLEImage(); }
void ZelRLEImage::Free() { ZelImage::Free(); }
int32_t ZelRLEImage::SaveToStream(ZelStream*) { return -1; }
int32_t ZelRLEImage::LoadFmStream(ZelStream*) { return -1; }
int32_t ZelRLEImage::BltTo(ZelRawImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, intptr_t) {
    return -1;
}
int32_t ZelRLEImage::FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) { return -1; }
uint8_t* ZelRLEImage::ResetData(int32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
