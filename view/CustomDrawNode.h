#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"

class BlockPainter;

// A node that a host painter draws and animates, naming its block on every
// call.
class CustomDrawNode : public VekUCNode {
public:
    static CustomDrawNode* Create(VekKIVEngine* engine);

    void Releasei() override { delete this; }
    void Paint() override;
    int32_t Update() override;
    bool TakesUpdates() const override { return true; }

    // painter null detaches it.
    void SetPainter(BlockPainter* painter, uint32_t block);
    BlockPainter* GetPainter() const { return m_painter; }

private:
    explicit CustomDrawNode(VekKIVEngine* engine) : VekUCNode(engine, nullptr) {}
    ~CustomDrawNode() override = default;

    BlockPainter* m_painter = nullptr;
    uint32_t m_block = 0;
};
