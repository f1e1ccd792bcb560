#pragma once
#include <cstdint>

#include "core/PtrList.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class ChunkDecoder;
class RequestDoneListener;
class ResourceStream;
class StreamListener;
struct PackedDateTime;

// The resource manager's interface, with the registry of request-done
// listeners. The operations without a manager behind them refuse (-1).
class ListenerHost : public ZelObject {
public:
    virtual int32_t Request(StreamListener* listener, const ZelString& url, int32_t priority, int32_t flags);
    virtual int32_t Download(StreamListener* listener, const ZelString& url, const ZelString& file,
                             int32_t priority, int32_t flags);
    virtual int32_t OpenFile(StreamListener* listener, const ZelString& path, int32_t priority, int32_t flags);
    virtual int32_t Cancel(StreamListener* listener);
    virtual int32_t OpenTempCache(const ZelString& folder, int32_t limit);
    virtual int32_t CloseTempCache();
    virtual int32_t Tick();
    virtual int32_t OnStreamDone(ResourceStream* stream);
    virtual ChunkDecoder* CreateDecoder();
    // 1 when p is registered, else 0.
    virtual int32_t HasListener(RequestDoneListener* p);
    // 1 when p is registered already, else its index in the list.
    virtual int32_t AddListener(RequestDoneListener* p);
    // Removes every occurrence of p; returns how many went.
    virtual int32_t RemoveListener(RequestDoneListener* p);
    virtual int32_t OnFetchDone(const PackedDateTime* date);

protected:
    PtrList m_doneListeners;  // RequestDoneListener*, not owned
};
