#pragma once
#include <cstdint>

#include "net/ResourceStream.h"
#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class StreamListener;

// Serves a local file synchronously: within one Open the file is opened,
// reported complete (the client reads it then), handed to the manager and
// closed again. The manager makes one and reuses it.
class FileStream : public ResourceStream {
public:
    static FileStream* Create(NetManager* manager);

    void Free() override;
    void Releasei() override;

    int32_t Close() override;  // does nothing: the stream closes itself
    int32_t Reserved() override;
    int32_t Write(const void* data, int32_t size, int32_t count) override;
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

    int32_t GetDateTime(ZELDATETIME* out) override;
    int32_t GetUrl(ZelString& out) override;
    int32_t GetFilePath(ZelString& out) override;
    int32_t GetKind() override;
    int32_t GetLength() override;
    int32_t GetTotalLength() override;
    int32_t GetLoaded() override;
    int32_t GetReceived() override;
    int32_t RequestData(int32_t n, int32_t cookie) override;
    int32_t Abort() override;
    int32_t SaveToFile(const ZelString& target) override;
    ChunkDecoder* CreateDecoder() override;

    virtual int32_t Open(StreamListener* listener, const ZelString& path, const ZelString& url);

private:
    explicit FileStream(NetManager* manager) : ResourceStream(manager) {}
    ~FileStream() override;
    // Closes the file and forgets the request.
    void CloseFile();

    ZelRef<ZelStream> m_file;
    int32_t m_length = 0;
    ZelString m_path;
    ZelString m_url;
    ZELDATETIME m_date{};
    StreamListener* m_listener = nullptr;
};
