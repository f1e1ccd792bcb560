#include "zelcore/ZelIoObject.h"

#include "zelcore/ZelStream.h"

int32_t ZelIoObject::SaveToFile(const ZelString& path) {
    ZelStream* stream = ZelStream::Create(path, ZelStream::kCreate);
    if (!stream) return -1;
    int32_t r = SaveToStream(stream);
    // Buffered data reaches the file at the close; a failure there is a
    // failed save too.
    if (stream->Close() != 0) r = -1;
    stream->Release();
    return r == 0 ? 0 : -1;
}

int32_t ZelIoObject::LoadFmFile(const ZelString& path) {
    ZelStream* stream = ZelStream::Create(path, ZelStream::kRead);
    if (!stream) return -1;
    int32_t r = LoadFmStream(stream);
    stream->Release();
    return r == 0 ? 0 : -1;
}
