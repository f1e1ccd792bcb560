#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelRect.h"
#include "zelcore/ZelString.h"

class ClickListener;
class VekKIV3x3Item;
class ZelFont;

// A push button with a caption centred on its 3x3 item. States: 0 normal,
// 1 focused, 2 pressed, 3 disabled; each has a caption colour, and a font
// and item from the frame. The select key or the pen press it (the
// listener gets state 0) and release it (state 1; a pen lifted outside
// releases without a click).
class VekUCButton : public VekUCNode {
public:
    static constexpr int32_t kStates = 4;

    static VekUCButton* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Releasei() override { delete this; }
    void Paint() override;
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;

    void SetCaption(const ZelString& caption) { m_caption = caption; }
    const ZelString& GetCaption() const { return m_caption; }
    void SetClickListener(ClickListener* listener) { m_listener = listener; }
    // 0x00RRGGBB per state.
    void SetCaptionColor(int32_t state, uint32_t rgb);
    uint32_t GetCaptionColor(int32_t state) const;
    int32_t GetState() const;
    // The font and item of a state, falling back to the frame's first.
    ZelFont* GetFont(int32_t state) const;
    VekKIV3x3Item* Get3x3(int32_t state) const;
    // Room beside the caption (left and right are used).
    ZelRect GetPadding() const;

private:
    VekUCButton(VekKIVEngine* engine, VekKIVFrame* frame);
    ~VekUCButton() override = default;
    // Tells the listener, keeping this button alive through the call.
    void Notify(int32_t state);

    ZelString m_caption;
    uint32_t m_captionColours[kStates] = {};
    bool m_pressed = false;
    ClickListener* m_listener = nullptr;
};
