#pragma once
#include <cstdint>
#include <vector>

#include "vekstdui/VekKIVPackage.h"
#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelRef.h"

class VekKIVFrame;
class VekTextEntry;
class ZelEngine;

// The UI engine: the canvas, the resource packages and a stack of shown
// forms. Input goes to the top form; the top form is drawn.
class VekKIVEngine : public ZelObject {
public:
    static VekKIVEngine* Create();

    void Free() override;
    void Releasei() override { delete this; }

    // Stores the host engine; the two numbers are accepted as given.
    int32_t ResetEngine(ZelEngine* host, int32_t, int32_t);
    ZelEngine* GetHostEngine() const { return m_host; }

    // Holds a reference on the canvas.
    void SetCanvas(ZelCanvas* canvas);
    ZelCanvas* GetCanvas() const { return m_canvas.Get(); }

    // Holds a reference on the package. Returns its position.
    int32_t AddPackage(VekKIVPackage* package);
    // The first frame with the key over the packages in order; no
    // reference is added.
    VekKIVFrame* FindFrameByKey(int32_t key) const;

    // 0x00RRGGBB to the canvas's pixel value (itself without a canvas).
    uint32_t ConvertColor(uint32_t rgb) const;

    // The engine holds a reference on every shown form. Showing a form
    // that is shown moves it to the top.
    int32_t ShowForm(VekUCNode* form);
    // Any shown form may be closed. Closing the form that is being served
    // stops the delivery at once.
    int32_t CloseForm(VekUCNode* form);
    VekUCNode* GetTopForm() const { return m_forms.empty() ? nullptr : m_forms.back().Get(); }

    // Delivers the posted messages to the top form, then ticks it.
    int32_t Update();
    // The nodes below root that take updates, in tree order, kept from one
    // update to the next while no such node is linked or unlinked.
    const std::vector<VekUCNode*>& GetNodesToUpdate(VekUCNode* root);
    // Draws the top form.
    int32_t Render();
    // The top form's SendMsg; 0 without a form.
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2);
    // Queued for the top form's SendMsg at the next Update.
    int32_t PostMessage(uint32_t msg, intptr_t p1, intptr_t p2);

    // True while the form being served has been closed.
    bool IsDispatchStopped() const { return m_dispatchStopped; }

    // The host's text entry for edit boxes (null: boxes cannot be edited).
    void SetTextEntry(VekTextEntry* entry) { m_textEntry = entry; }
    VekTextEntry* GetTextEntry() const { return m_textEntry; }

    // The engine's number among the live engines (a SlotTable's); engines
    // live on the UI thread.
    uint16_t GetSlot() const { return m_slot; }
    static VekKIVEngine* FromSlot(uint16_t slot);

private:
    VekKIVEngine();
    ~VekKIVEngine() override;

    struct Posted {
        uint32_t msg;
        intptr_t p1;
        intptr_t p2;
    };
    enum class Serve { Update, Message };
    // Runs one update or message on the top form with the form held and the
    // stop flag armed for it.
    int32_t ServeTop(Serve what, uint32_t msg, intptr_t p1, intptr_t p2);

    ZelEngine* m_host = nullptr;
    ZelRef<ZelCanvas> m_canvas;
    std::vector<ZelRef<VekKIVPackage>> m_packages;
    std::vector<ZelRef<VekUCNode>> m_forms;
    std::vector<Posted> m_posted;
    VekUCNode* m_serving = nullptr;
    bool m_dispatchStopped = false;
    VekTextEntry* m_textEntry = nullptr;
    VekUCNode* m_updateRoot = nullptr;
    uint32_t m_updateGeneration = 0;
    std::vector<VekUCNode*> m_toUpdate;
    uint16_t m_slot;
};
