#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelImage.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class CheckListener;

// The check box and radio button of forms: an image and a caption, both
// chosen by the state index checked | disabled << 1. The select key
// released on it, or the pen lifted inside after a press inside, toggles a
// check box and checks an unchecked radio button.
class CheckBox : public VekUCNode {
public:
    static constexpr int32_t kStates = 4;

    // Takes images, fonts, colours, alignments, the radio and checked
    // values and the caption from the frame, which must not be null.
    static CheckBox* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Free() override;
    void Releasei() override { delete this; }
    void Paint() override;
    // 1 for a pen release inside after a press inside, else 0.
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;
    ZelString GetDumpText() const override;

    int32_t SetChecked(int32_t flag) { return m_checked = flag ? 1 : 0; }
    int32_t IsChecked() const { return m_checked; }
    void SetRadio(int32_t flag) { m_radio = flag ? 1 : 0; }
    int32_t IsRadio() const { return m_radio; }
    void SetCaption(const ZelString& caption);
    const ZelString& GetCaption() const { return m_caption; }
    // 0, or -1 for an index outside 0 to 3.
    int32_t SetColor(int32_t index, uint32_t rgb);
    uint32_t GetColor(int32_t index) const;
    // Hold a reference on the object (null allowed) and release the old; 0,
    // or -1 for an index outside 0 to 3.
    int32_t SetImage(int32_t index, ZelImage* image);
    int32_t SetFont(int32_t index, ZelFont* font);
    ZelImage* GetImage(int32_t index) const;
    ZelFont* GetFont(int32_t index) const;
    void SetCheckListener(CheckListener* listener) { m_listener = listener; }
    // Width of the caption in font 0 plus image 0; only with font 0.
    void SizeToCaption();

private:
    CheckBox(VekKIVEngine* engine, VekKIVFrame* frame);
    ~CheckBox() override = default;
    int32_t StateIndex() const { return m_checked | (m_enabled ? 0 : 2); }
    // Applies the user's activation; true when the box changed.
    bool Activate();
    // Tells the listener and, when it accepts, posts the command id.
    void Notify(int32_t state);

    CheckListener* m_listener = nullptr;
    ZelRef<ZelImage> m_images[kStates];
    ZelRef<ZelFont> m_fonts[kStates];
    uint32_t m_colours[kStates] = {};
    int32_t m_radio = 0;
    int32_t m_checked = 0;
    int32_t m_pressed = 0;
    ZelString m_caption;
    int32_t m_hAlign = 0;
    int32_t m_vAlign = 0;
};
