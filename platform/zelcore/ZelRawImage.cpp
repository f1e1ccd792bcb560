#include "zelcore/ZelRawImage.h"

ZelRawImage* ZelRawImage::Create() { return new ZelRawImage(); }
void ZelRawImage::Free() { ZelImage::Free(); }
int32_t ZelRawImage::SaveToStream(ZelStream*) { return -1; }
int32_t ZelRawImage::LoadFmStream(ZelStream*) { return -1; }
uint8_t* ZelRawImage::LockData(int32_t, int32_t) { return nullptr; }
int32_t ZelRawImage::Reset(int32_t, int32_t, int32_t) { return -1; }
int32_t ZelRawImage::BltTo(ZelRawImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, intptr_t) {
    return -1;
}
int32_t ZelRawImage::SBltTo(ZelRawImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            uint32_t) {
    return -1;
}
int32_t ZelRawImage::FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) { return -1; }
void ZelRawImage::GetClip(ZelRect* clip) { *clip = m_clip; }
void ZelRawImage::SetClip(const ZelRect& clip) { m_clip = clip; }
void ZelRawImage::SetClipIn(const ZelRect&) {}
void ZelRawImage::SetPixel(int32_t, int32_t, uint32_t) {}
uint32_t ZelRawImage::GetPixel(int32_t, int32_t) const { return 0; }
int32_t ZelRawImage::AssignFrom(ZelRawImage*, int32_t) { return -1; }
int32_t ZelRawImage::GetPixelFormat() const { return m_bitsPerPixel; }
void ZelRawImage::WriteSpan(int32_t, int32_t, const uint8_t*, int32_t, int32_t, int32_t, const ZelPalette*, bool,
                            uint32_t) {}
