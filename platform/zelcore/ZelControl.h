#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelPoint.h"

class ZelCanvas;
class ZelControlSink;

// The core control base: a counted object placed on a host canvas, which
// reports to its host through PostMessage.
class ZelControl : public ZelObject {
public:
    void Free() override;          // slot 0: the base holds nothing to give up
    void Releasei() override = 0;  // slot 1
    // slot 2: empties the item list without releasing anything in it.
    ~ZelControl() override;

    virtual void SetCanvas(ZelCanvas* canvas);        // slot 3
    virtual void SetTabNextCtrl(ZelControl* next);    // slot 4
    virtual void ChangeTabStop(int32_t tabStop);      // slot 5
    virtual void SetSize(const ZelPoint& size);       // slot 6
    virtual void SetPos(const ZelPoint& pos);         // slot 7
    virtual void RedrawNow();                         // slot 8: draws at once
    virtual void Draw();                              // slot 9: the base draws nothing

    // Delivers the notification to the host's sink synchronously and returns
    // its answer; 0 while no sink is registered.
    intptr_t PostMessage(uint32_t code, intptr_t arg);
    void SetMessageSink(ZelControlSink* sink) { m_sink = sink; }

    ZelCanvas* GetCanvas() const { return m_canvas; }
    intptr_t GetHostValue() const { return m_hostValue; }
    const ZelPoint& GetPos() const { return m_pos; }
    const ZelPoint& GetSize() const { return m_size; }
    ZelControl* GetTabNextCtrl() const { return m_tabNext; }
    int32_t GetTabStop() const { return m_tabStop; }

    // Plain pointers the control keeps for others; never counted.
    int32_t AddItem(void* item);
    int32_t GetItemCount() const { return int32_t(m_items.size()); }
    void* GetItem(int32_t i) const;

protected:
    ZelControl() = default;

    ZelCanvas* m_canvas = nullptr;  // the host's
    intptr_t m_hostValue = 0;       // given at initialisation, kept for the host
    ZelPoint m_pos;
    ZelPoint m_size;

private:
    ZelControl* m_tabNext = nullptr;
    int32_t m_tabStop = 0;
    ZelControlSink* m_sink = nullptr;
    std::vector<void*> m_items;
};
