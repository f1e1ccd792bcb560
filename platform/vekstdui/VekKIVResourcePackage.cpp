/*
 * Stores fonts, images, 3x3 items and frames and answers look-ups by id, key or position. The font
 * table exists from construction, while the image table is null until SetImageManager supplies
 * one. Items are counted references kept in a list of plain pointers, and frames are owned
 * outright, so Free has to release the two in different ways.
 */
#include "vekstdui/VekKIVResourcePackage.h"

#include <cstddef>

#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/ZelFontManager.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelImage.h"

VekKIVResourcePackage::VekKIVResourcePackage() : m_fonts(ZelRef<ZelFManager>::Adopt(ZelFontManager::Create(nullptr))) {}

// Free leaves the lists empty and the tables null, so running it again after an explicit Free
// releases nothing twice.
VekKIVResourcePackage::~VekKIVResourcePackage() { Free(); }

void VekKIVResourcePackage::Free() {
    // The list does not count references, so each one taken in Add3x3 is given back here before
    // Empty forgets the pointers.
    for (int32_t i = 0; i < m_items.GetCount(); ++i)
        if (VekKIV3x3Item* item = m_items.GetAt(i)) item->Release();
    m_items.Empty(0);
    for (VekKIVFrame* frame : m_frames) VekKIVFrame::DeleteFrame(frame);
    m_frames.clear();
    m_images.Reset();
    m_fonts.Reset();
}

int32_t VekKIVResourcePackage::GetImageIndex(uint32_t id) {
    return m_images ? m_images->GetIndexByIdName(int32_t(id)) : -1;
}

int32_t VekKIVResourcePackage::GetFontIndex(uint32_t id) {
    return m_fonts ? m_fonts->GetIndexByIdName(int32_t(id)) : -1;
}

int32_t VekKIVResourcePackage::FindFrameIndex(uint32_t id) {
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i]->id == id) return int32_t(i);
    return -1;
}

ZelImage* VekKIVResourcePackage::GetImage(uint32_t id) {
    // An entry that is not a ZelImage gives null through the cast.
    return m_images ? dynamic_cast<ZelImage*>(m_images->GetItemByIdNamei(int32_t(id))) : nullptr;
}

ZelFont* VekKIVResourcePackage::GetFont(uint32_t id) {
    return m_fonts ? dynamic_cast<ZelFont*>(m_fonts->GetItemByIdNamei(int32_t(id))) : nullptr;
}

VekKIVFrame* VekKIVResourcePackage::FindFrameByKey(int32_t key) {
    for (VekKIVFrame* frame : m_frames)
        if (frame->key == key) return frame;
    return nullptr;
}

ZelImage* VekKIVResourcePackage::GetImageAt(int32_t position) {
    return m_images ? dynamic_cast<ZelImage*>(m_images->GetItemByIndexi(position)) : nullptr;
}

ZelFont* VekKIVResourcePackage::GetFontAt(int32_t position) {
    return m_fonts ? dynamic_cast<ZelFont*>(m_fonts->GetItemByIndexi(position)) : nullptr;
}

VekKIVFrame* VekKIVResourcePackage::GetFrameAt(int32_t position) {
    // GetFrame relies on the range test: an unknown id arrives as -1 and comes out as null.
    return position >= 0 && size_t(position) < m_frames.size() ? m_frames[size_t(position)] : nullptr;
}

int32_t VekKIVResourcePackage::AddFont(int32_t id, ZelIoObject* font) {
    return m_fonts ? m_fonts->AddItem(id, font) : -1;
}

int32_t VekKIVResourcePackage::AddFrame(int32_t key, VekKIVFrame* frame) {
    // The frame must not be null, and must be added only once, because Free deletes every entry.
    frame->key = key;
    m_frames.push_back(frame);
    return int32_t(m_frames.size()) - 1;
}

int32_t VekKIVResourcePackage::SetImageManager(ZelFManager* manager) {
    m_images.Set(manager);
    return 0;
}

int32_t VekKIVResourcePackage::Add3x3(uint32_t id, VekKIV3x3Item* item) {
    if (!item) return -1;
    item->AddRef();
    // The id lives in the item, so adding one item under two ids leaves both entries with the
    // later id.
    item->id = id;
    return m_items.Add(item);
}
