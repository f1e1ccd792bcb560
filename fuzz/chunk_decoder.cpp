// The chunk decoder over arbitrary payloads, fed whole or in small pieces:
// it writes nothing past the room it is given (an exact heap block, so
// ASan sees any overrun) and every call ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/ChunkDecoder.h"
#include "net/StreamListener.h"
#include "support/TrickleStream.h"

namespace {

class Client : public StreamListener {
public:
    ChunkDecoder* decoder = nullptr;
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t) override {
        if (code == STREAM_DATA) decoder->Step(int32_t(value));
        return 0;
    }
    int32_t OnStreamOpen(ResourceStream*, int32_t, int32_t) override { return 0; }
};

}  // namespace

// The first two bytes give the room, the third the piece size (0: whole).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int32_t room = data[0] | data[1] << 8;
    const size_t piece = data[2];
    TrickleStream stream(std::string(reinterpret_cast<const char*>(data + 3), size - 3), piece == 0);
    Client client;
    client.decoder = ChunkDecoder::Create();
    stream.listener = &client;
    std::vector<uint8_t> out(static_cast<size_t>(room));
    client.decoder->Start(&stream, out.data(), room);
    if (piece) stream.Trickle(piece);
    if (client.decoder->GetWritten() > room) std::abort();
    client.decoder->Release();
    return 0;
}
