// The fetch session's reply reader over arbitrary exchanges: the input is a
// sequence of messages, each a 2-byte little-endian length and its bytes,
// delivered as the transport would (a continuation taken after each answer
// 2). Nothing may be read or copied outside the messages and the buffer,
// received never passes the total, and the session ends within its limits.
#include <cstdint>
#include <cstdlib>

#include "core/PackedDateTime.h"
#include "core/host/SessionListener.h"
#include "net/FetchOwner.h"
#include "net/FetchSession.h"
#include "zelcore/ZelRef.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

class Owner final : public FetchOwner, public SessionListener {
public:
    void SetResourceInfo(const PackedDateTime&, int32_t total) override { Check(total >= 0); }
    bool PreparePartialFile(const PackedDateTime&, bool) override { return true; }
    void OnProgress(bool) override {}
    void ServeCachedFile() override {}
    int32_t OnSessionEvent(int32_t, int32_t, int32_t) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    Owner owner;
    PackedDateTime cached;
    cached.date = 1;
    auto session = ZelRef<FetchSession>::Adopt(FetchSession::Create(1, &owner, &owner, &cached, data[0] * 7));
    session->SetPath(u"p");
    session->Start();
    const uint8_t* request = nullptr;
    int32_t length = 0;
    Check(session->GetRequest(&request, &length) == MessageSession::kRequestReady);
    size_t at = 1;
    while (at + 2 <= size) {
        size_t n = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        if (n > size - at) n = size - at;
        // Each message in a block of its own, so that the sanitizer sees any read past it.
        uint8_t* message = static_cast<uint8_t*>(std::malloc(n ? n : 1));
        for (size_t i = 0; i < n; ++i) message[i] = data[at + i];
        at += n;
        int32_t answer = session->OnReply(message, int32_t(n));
        std::free(message);
        Check(answer >= 0 && answer <= 3);
        Check(session->GetReceived() >= 0 && session->GetReceived() <= session->GetCapacity());
        if (session->GetState() == FetchSession::kReceiving) Check(session->GetReceived() <= session->GetTotal());
        if (answer == MessageSession::kRequestReady) {
            Check(session->GetRequest(&request, &length) == MessageSession::kRequestReady && length == 8);
        }
        if (answer == MessageSession::kEnded) break;
    }
    return 0;
}
