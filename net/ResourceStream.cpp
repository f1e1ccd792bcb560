#include "net/ResourceStream.h"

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
