#pragma once
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "host/MessageTransportPool.h"
#include "zelcore/ZelString.h"

// An engine that knows its ini file and hands out the host's own message
// transports, for a loop to pump as the host's does (for what links the
// host's code).
class PoolEngine final : public ZelEngine {
public:
    explicit PoolEngine(ZelString ini) : m_ini(std::move(ini)) {}
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out = m_ini;
        return 0;
    }
    void* QueryObject(const ObjectId* key) override {
        return *key == SVC_MESSAGE_TRANSPORT ? static_cast<MessageTransport*>(pool.Create()) : nullptr;
    }
    MessageTransportPool pool;

private:
    ZelString m_ini;
};
