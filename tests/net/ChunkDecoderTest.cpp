/*
 * Feeds hand-made payloads to a chunk decoder and checks what it writes, what it answers and that
 * it stays inside its output area. Client is both the stream's listener and the owner of the
 * output: Start begins a decode, and each data event the stream raises goes to the decoder's Step.
 * An answer of 1 means the decoder still waits and 0 means it has ended, so success and failure
 * are told apart only by IsFailed. The last test takes decoders from the manager and from a file
 * stream.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "NetFixture.h"
#include "net/ChunkDecoder.h"
#include "net/StreamListener.h"
#include "support/ChunkedPayload.h"
#include "support/TrickleStream.h"
#include "zelcore/ZelRef.h"

using ChunkedPayload::Compressed;
using ChunkedPayload::Stored;
using ChunkedPayload::Word;

namespace {

// The seed is fixed, so a failing case repeats with the same bytes.
std::string Noise(size_t n, uint32_t seed = 7) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(random());
    return s;
}

constexpr char kCanary = '\x5A';

// Decodes payload into an area of room bytes (followed by canary bytes
// that must stay), fed by the stream as the test lets bytes arrive.
class Client : public StreamListener {
public:
    // The size of out comes from the parameter room because m_room is declared last and has no
    // value yet while out is built.
    Client(std::string payload, int32_t room, bool allThere)
        : stream(std::move(payload), allThere),
          decoder(ZelRef<ChunkDecoder>::Adopt(ChunkDecoder::Create())),
          out(size_t(room) + 16, kCanary),
          m_room(room) {
        // The room is zeroed and only the 16 bytes after it keep the canary, so a test can also
        // see that nothing was written inside the room.
        std::fill(out.begin(), out.begin() + room, '\0');
        stream.listener = this;
    }
    TrickleStream stream;
    ZelRef<ChunkDecoder> decoder;
    std::string out;
    int32_t answer = -1;  // of the last Start or Step

    int32_t Start() { return answer = decoder->Start(&stream, out.data(), m_room); }
    // The value of a data event is the cookie of the awaited step; the decoder gets it back
    // unchanged and can tell a stale one.
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t) override {
        if (code == STREAM_DATA) answer = decoder->Step(int32_t(value));
        return 0;
    }
    int32_t OnStreamOpen(ResourceStream*, int32_t, int32_t) override { return 0; }
    std::string Written() const { return out.substr(0, size_t(m_room)); }
    bool CanaryIntact() const { return out.find_first_not_of(kCanary, size_t(m_room)) == std::string::npos; }

private:
    int32_t m_room;
};

}  // namespace

TEST(ChunkDecoder, DecodesStoredAndCompressedPayloadsWholeAndInPieces) {
    const std::string six = "abcdef";
    const std::string big = Noise(30000);
    const struct {
        const char* name;
        std::string payload;
        std::string data;
    } cases[] = {
        {"stored", Stored(six), six},
        {"stored, empty", Stored(""), ""},
        {"zlib, one chunk", Compressed(1, big.substr(0, 100)), big.substr(0, 100)},
        // The first chunk is larger than the initial buffer.
        {"zlib, chunks beyond the buffer", Compressed(1, big, 25000), big},
        {"raw deflate, method 2", Compressed(2, big, 4096), big},
        {"raw deflate, method 3", Compressed(3, six), six},
        {"raw deflate, method 4", Compressed(4, six), six},
        {"unknown method", Word(7) + Stored(six), ""},
        {"method above 4 as unsigned", Word(0xFFFFFFFF) + Stored(six), ""},
    };
    // The room equals the expected data, so one byte too many would hit the canary. An unknown
    // method expects no data and hence a room of 0: it ends without failing and writes nothing.
    for (const auto& c : cases) {
        // Piece 0 has the whole payload there at once; pieces of 1 split every header word.
        for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(5000)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            Client client(c.payload, int32_t(c.data.size()), piece == 0);
            int32_t started = client.Start();
            if (piece == 0) EXPECT_EQ(started, 0);
            else client.stream.Trickle(piece);
            // For trickled payloads this is the answer of the last Step, as Start may have
            // returned while still waiting.
            EXPECT_EQ(client.answer, 0);
            EXPECT_FALSE(client.decoder->IsFailed());
            EXPECT_EQ(client.Written(), c.data);
            EXPECT_EQ(client.decoder->GetWritten(), int32_t(c.data.size()));
            EXPECT_TRUE(client.CanaryIntact());
        }
    }
}

TEST(ChunkDecoder, ThousandsOfChunksThatAreThereDecodeInOneCall) {
    const std::string data = Noise(40000, 3);
    const std::string payload = Compressed(2, data, 4);
    // With pieces of 4, a chunk takes 8 bytes including its length word, so this makes sure that
    // more than 5000 chunks are really in play.
    ASSERT_GT(payload.size() / 8, 5000u);
    Client client(payload, int32_t(data.size()), true);
    EXPECT_EQ(client.Start(), 0);
    EXPECT_EQ(client.Written(), data);
}

TEST(ChunkDecoder, NeverWritesPastItsRoomAndFailsWhatDoesNotFit) {
    const std::string data = Noise(3000, 5);
    std::string damaged = Compressed(1, data);
    // Byte 12 lies behind the method word, the length word and the 2-byte zlib header, so the
    // damage hits the deflate data itself.
    damaged[12] = char(damaged[12] ^ 0x55);
    // The limits are missed narrowly: 3000 bytes for a room of 2999, and a chunk of 1048577 bytes.
    // As signed numbers 0xFFFFFFF0 is -16 and 0x80000000 is the lowest 32-bit value.
    const struct {
        const char* name;
        std::string payload;
        int32_t room;
    } cases[] = {
        {"stored longer than the room", Stored(data), 2999},
        {"negative stored length", Word(0) + Word(0xFFFFFFF0) + data, 3000},
        {"unpacked data beyond the room", Compressed(1, data), 2999},
        {"unpacked beyond a room of 0", Compressed(2, data), 0},
        {"negative chunk length", Word(1) + Word(0x80000000), 3000},
        {"chunk above 1 MiB", Word(2) + Word((1 << 20) + 1) + std::string((1 << 20) + 1, '\0'), 3000},
        {"damaged compressed data", damaged, 3000},
    };
    for (const auto& c : cases) {
        for (bool allThere : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (allThere ? ", whole" : ", in pieces"));
            Client client(c.payload, c.room, allThere);
            client.Start();
            // 13 is no multiple of 4, so header words arrive split between pieces.
            if (!allThere) client.stream.Trickle(13);
            // A failure also ends the decode with 0; a 1 here would leave a caller waiting for
            // data that cannot help.
            EXPECT_EQ(client.answer, 0);
            EXPECT_TRUE(client.decoder->IsFailed());
            EXPECT_TRUE(client.CanaryIntact());
        }
    }
}

TEST(ChunkDecoder, WaitsOnATruncatedPayloadAndIgnoresStaleCookies) {
    const std::string payload = Stored("abcdef");
    // The payload is 4 bytes of method, 4 of length and 6 of data; 9 bytes leave just one byte of
    // data.
    Client client(payload.substr(0, 9), 6, true);  // the stream ends inside the data
    EXPECT_EQ(client.Start(), 1);
    EXPECT_FALSE(client.decoder->IsFailed());
    // The one byte that did arrive is not written: stored data is copied only once it is all
    // there.
    EXPECT_EQ(client.Written(), std::string(6, '\0'));

    Client waiting(payload, 6, false);
    EXPECT_EQ(waiting.Start(), 1);
    EXPECT_EQ(waiting.decoder->Step(6), 1) << "data of a step not awaited";
    // The stale cookie must not make the decoder read, or the real step would later start at the
    // wrong place.
    EXPECT_EQ(waiting.stream.Position(), 0u);
    waiting.stream.Trickle(100);
    EXPECT_EQ(waiting.Written(), "abcdef");
    EXPECT_EQ(waiting.decoder->Step(0), 0) << "a payload that has ended stays ended";
}

using ChunkDecoderFromManager = NetWorld;

TEST_F(ChunkDecoderFromManager, TheManagerAndItsStreamsHandOutNewDecoders) {
    Start();
    ChunkDecoder* a = manager->CreateDecoder();
    ChunkDecoder* b = manager->CreateDecoder();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The caller owns the one reference of a new decoder and has to release it.
    EXPECT_EQ(a->GetRefCount(), 1);
    a->Release();
    b->Release();

    folder.Write("picture.bin", Stored("abc"));
    RecordingListener file("file", &log);
    std::string out(3, '\0');
    int32_t decoded = -1;
    file.onOpen = [&](ResourceStream* stream) {
        ChunkDecoder* decoder = stream->CreateDecoder();
        decoded = decoder->Start(stream, out.data(), 3);
        decoder->Release();
    };
    ASSERT_EQ(manager->OpenFile(&file, folder.Path("picture.bin"), 128, 0), 0);
    // The file opens on a later tick; decoded starts at -1 so that the wait ends only when Start
    // has answered.
    TickUntil([&] { return decoded >= 0; });
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(out, "abc");
}
