/*
 * Checks unpacking at three levels: ZelZip::UnzipData on a whole zlib stream, ZelDataDecoder fed
 * piece by piece, and DecodeDataFromStream on chunked payloads in a ZelMemStream. One known text,
 * packed as zlib and as raw deflate, serves them all, and the helpers build the payloads around
 * it. Beyond the right text, the tests look at output limits, at damaged or cut input, and at
 * where the stream stands afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zelcore/ZelDataDecoder.h"
#include "zelcore/ZelMemStream.h"
#include "zelcore/ZelZip.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::string kText =
    "Vek pages travel packed: abcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabcabc end.";

// kText as a zlib stream and as raw deflate (made with Python's zlib, level 9).
const Bytes kZlib = {0x78, 0xda, 0x0b, 0x4b, 0xcd, 0x56, 0x28, 0x48, 0x4c, 0x4f, 0x2d, 0x56, 0x28, 0x29,
                     0x4a, 0x2c, 0x4b, 0xcd, 0x01, 0x72, 0x92, 0xb3, 0x53, 0x53, 0xac, 0x14, 0x12, 0x93,
                     0x92, 0xa9, 0x82, 0x14, 0x52, 0xf3, 0x52, 0xf4, 0x00, 0xa0, 0x8a, 0x25, 0xfc};
// A zlib stream is raw deflate between a 2-byte header and a 4-byte checksum, so cutting both
// leaves the raw form. kZlib must stay defined above this line, since it is read during
// initialization.
const Bytes kRaw(kZlib.begin() + 2, kZlib.end() - 4);

// Unpacks into an exactly sized heap block, so that any overrun shows.
int32_t Unzip(const Bytes& in, int32_t capacity, std::string& out) {
    std::unique_ptr<char[]> buf(new char[size_t(capacity > 0 ? capacity : 1)]);
    // Goes in as the room available and comes back as the number of bytes written, also when the
    // call fails; the text is cut to it below.
    int32_t length = capacity;
    int32_t r = ZelZip::UnzipData(buf.get(), &length, in.data(), int32_t(in.size()));
    out.assign(buf.get(), size_t(length));
    return r;
}

// Appends v with its low byte first: 0x5EC0DE becomes DE C0 5E 00.
void Word(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)(uint32_t(v) >> (8 * i)));
}

// A chunked payload: method, then data split into chunks of at most `chunk`
// bytes and a 0 length (or, for method 0, one length and the data).
Bytes Payload(int32_t method, const Bytes& data, size_t chunk) {
    Bytes b;
    Word(b, method);
    if (method == 0) {
        Word(b, int32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
    // For methods other than 0 the chunk size must be above 0, or the loop would not advance. The
    // 41 bytes of kZlib in chunks of 7 give five full chunks and one of 6.
    for (size_t at = 0; at < data.size(); at += chunk) {
        size_t n = std::min(chunk, data.size() - at);
        Word(b, int32_t(n));
        b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    Word(b, 0);
    return b;
}

// Writing leaves the position at the end, so it goes back to the start for reading. The caller
// owns the stream and must Release it.
ZelMemStream* StreamOf(const Bytes& b) {
    ZelMemStream* m = ZelMemStream::Create();
    m->Write(b.data(), int32_t(b.size()), 1);
    m->Seek(0, 0);
    return m;
}

}  // namespace

TEST(ZelZip, UnzipIsBoundedByTheStatedLength) {
    std::string out;
    EXPECT_EQ(Unzip(kZlib, int32_t(kText.size()), out), 0);
    EXPECT_EQ(out, kText);
    EXPECT_EQ(Unzip(kZlib, int32_t(kText.size()) + 50, out), 0);
    EXPECT_EQ(out, kText) << "a larger block reports the real length";

    EXPECT_EQ(Unzip(kZlib, 40, out), -1);
    EXPECT_EQ(out, kText.substr(0, 40)) << "what fitted is kept and counted";
    EXPECT_EQ(Unzip(kZlib, 0, out), -1);
    EXPECT_EQ(out, "");

    Bytes damaged = kZlib;
    damaged[20] ^= 0x55;
    EXPECT_EQ(Unzip(damaged, 200, out), -1);
    // Cuts the 4 checksum bytes and the last 2 bytes of the packed data.
    EXPECT_EQ(Unzip(Bytes(kZlib.begin(), kZlib.end() - 6), 200, out), -1) << "truncated";
    EXPECT_EQ(Unzip(kRaw, 200, out), -1) << "raw deflate is not a zlib stream";
}

TEST(ZelDataDecoder, DecodesInPiecesIntoBoundedOutput) {
    // Kind 1 expects a zlib stream and kind 2 raw deflate; another kind, such as 3 below, gets no
    // decoder.
    for (int32_t kind : {1, 2}) {
        const Bytes& in = kind == 1 ? kZlib : kRaw;
        ZelDataDecoder* d = ZelDataDecoder::Create(kind);
        ASSERT_NE(d, nullptr);
        std::unique_ptr<char[]> out(new char[kText.size()]);
        // Room for 30 bytes first; the rest must come out after the next
        // SetOutput, even though the input has all been given by then.
        d->SetOutput(out.get(), 30);
        int32_t total = 0;
        // Decode returns the bytes written by that call alone, so the sum stops at 30 once the
        // output is full, while the remaining input is still taken in.
        for (size_t i = 0; i < in.size(); ++i) total += d->Decode(&in[i], 1, 3);
        EXPECT_EQ(total, 30) << kind;
        d->SetOutput(out.get() + total, int32_t(kText.size()) - total);
        // With no new input, this brings out what the decoder held back for lack of room.
        total += d->Decode(nullptr, 0, 3);
        EXPECT_EQ(total, int32_t(kText.size())) << kind;
        EXPECT_EQ(std::string(out.get(), kText.size()), kText) << kind;
        EXPECT_EQ(d->Decode(in.data(), 4, 3), 0) << "input after the end is ignored";
        d->Release();
    }
    EXPECT_EQ(ZelDataDecoder::Create(3), nullptr);
}

TEST(ZelDataDecoder, DamagedDataFailsForGood) {
    Bytes bad = kRaw;
    bad[0] = 0xFF;  // final block of the reserved type
    ZelDataDecoder* d = ZelDataDecoder::Create(2);
    char out[16];
    d->SetOutput(out, sizeof out);
    EXPECT_EQ(d->Decode(bad.data(), int32_t(bad.size()), 3), -1);
    // The data is good this time, but a decoder that has failed once keeps answering -1.
    EXPECT_EQ(d->Decode(kRaw.data(), int32_t(kRaw.size()), 3), -1);
    d->Release();
}

TEST(ZelDataDecoder, DecodeDataFromStreamReadsWholePayloads) {
    const Bytes text(kText.begin(), kText.end());
    const int32_t n = int32_t(kText.size());
    struct Case {
        const char* name;
        Bytes payload;
        int32_t size;
        int32_t result;
    } cases[] = {
        {"stored", Payload(0, text, 0), n, n},
        {"stored, small output", Payload(0, text, 0), 10, 10},
        {"zlib in chunks of 7", Payload(1, kZlib, 7), n, n},
        {"raw deflate, method 3", Payload(3, kRaw, 1000), n, n},
        {"raw deflate, small output", Payload(2, kRaw, 5), 20, 20},
        {"unknown method: ends after its word", {7, 0, 0, 0}, n, 0},
        {"stored, length 0", Payload(0, {}, 0), n, 0},
    };
    for (const Case& c : cases) {
        Bytes stream = c.payload;
        // This marker can only be read back correctly if the decoder took exactly the payload.
        // With a small output it must therefore still read past the chunks it has no room for,
        // through the closing 0.
        Word(stream, 0x5EC0DE);  // what follows the payload
        ZelMemStream* m = StreamOf(stream);
        std::unique_ptr<char[]> out(new char[size_t(c.size)]);
        EXPECT_EQ(ZelDataDecoder::DecodeDataFromStream(m, out.get(), c.size), c.result) << c.name;
        EXPECT_EQ(std::string(out.get(), size_t(std::max(c.result, 0))), kText.substr(0, size_t(std::max(c.result, 0))))
            << c.name;
        EXPECT_EQ(m->ReadInt(), 0x5EC0DE) << c.name << ": read to its end";
        m->Release();
    }

    Bytes truncated = Payload(1, kZlib, 7);
    // The last 10 bytes are the closing 0 word and the 6 data bytes of the final chunk, so the
    // stream ends just after a length that promises 6 more.
    truncated.resize(truncated.size() - 10);
    Bytes negative;
    Word(negative, 1);
    Word(negative, -5);
    Bytes damaged = Payload(2, kRaw, 8);
    // Index 8 is the first packed byte, after the method word and the first chunk's length.
    damaged[8] = 0xFF;
    for (const Bytes& b : {truncated, negative, damaged}) {
        ZelMemStream* m = StreamOf(b);
        char out[200];
        EXPECT_EQ(ZelDataDecoder::DecodeDataFromStream(m, out, sizeof out), -1);
        m->Release();
    }
}
