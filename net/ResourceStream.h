#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelStream.h"

class ChunkDecoder;
class NetManager;
class ZelString;

// A resource on its way to a client: a local file, an HTTP response or a
// private-protocol transfer. Streams are made and owned by the resource
// manager; clients keep the pointer from OnStreamOpen until the final event
// or their own Abort, and never release it.
class ResourceStream : public ZelStream {
public:
    explicit ResourceStream(NetManager* owner) : m_owner(owner) {}

    // The resource's date; -1 when there is none to give.
    virtual int32_t GetDateTime(ZELDATETIME* out);
    virtual int32_t GetUrl(ZelString& out);
    virtual int32_t GetFilePath(ZelString& out);
    // 1 local file, 2 network resource.
    virtual int32_t GetKind();
    // The whole resource's length in bytes.
    virtual int32_t GetLength();
    virtual int32_t GetTotalLength();
    virtual int32_t GetReserved();
    virtual int32_t GetLoaded();
    virtual int32_t GetReceived();
    // Whether n more bytes from the read position can be read: STREAM_DATA
    // now, STREAM_OUT_OF_RANGE beyond the known total, or 0 and a later
    // STREAM_DATA event carrying cookie.
    virtual int32_t RequestData(int32_t n, int32_t cookie);
    // Stops the transfer, drops the listener, tells the owner the stream is
    // done; -1 when there was nothing to stop.
    virtual int32_t Abort();
    // Writes the whole resource to a new file; -1 without complete data or
    // when the file cannot be created.
    virtual int32_t SaveToFile(const ZelString& path);
    virtual ChunkDecoder* CreateDecoder();

protected:
    // Writes n bytes to a new file at path: 0, or -1 (and no file) when it
    // cannot be written whole.
    static int32_t WriteNewFile(const ZelString& path, const uint8_t* data, int32_t n);

    NetManager* m_owner;
};
