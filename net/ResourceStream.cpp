/*
 * Gives the answers of a stream that has nothing to offer, for derived streams to override, and a
 * shared helper that writes a file whole or leaves none.
 */
#include "net/ResourceStream.h"

#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelString.h"

int32_t ResourceStream::GetDateTime(ZELDATETIME*) { return -1; }
int32_t ResourceStream::GetUrl(ZelString&) { return -1; }
int32_t ResourceStream::GetFilePath(ZelString&) { return -1; }
int32_t ResourceStream::GetKind() { return 0; }
int32_t ResourceStream::GetLength() { return 0; }
int32_t ResourceStream::GetTotalLength() { return 0; }
int32_t ResourceStream::GetReserved() { return 0; }
int32_t ResourceStream::GetLoaded() { return 0; }
int32_t ResourceStream::GetReceived() { return 0; }
int32_t ResourceStream::RequestData(int32_t, int32_t) { return 0; }
int32_t ResourceStream::Abort() { return -1; }
int32_t ResourceStream::SaveToFile(const ZelString&) { return -1; }
ChunkDecoder* ResourceStream::CreateDecoder() { return nullptr; }

int32_t ResourceStream::WriteNewFile(const ZelString& path, const uint8_t* data, int32_t n) {
    ZelStream* out = ZelStream::Create(path, ZelStream::kCreate);
    if (!out) return -1;
    // With n of 0 or less nothing is written and the empty file counts as whole.
    bool whole = n <= 0 || out->Write(data, 1, n) == n;
    // Close stands first so that it runs even after a failed write; its own failure also makes the
    // file incomplete.
    whole = out->Close() == 0 && whole;
    out->Release();
    if (whole) return 0;
    ZelOSUtil::DeleteFile(path);
    return -1;
}
