/*
 * Feeds byte streams to an AsyncImgManager and checks the table of images it builds. A stream
 * holds either a list marker, a count and ids, which enters empty images, or a record count and
 * that many records of kind, id and image data, which fill images. TrickleStream hands over the
 * bytes whole at Open, which then answers 1 for a finished parse, or in pieces that may cut a word
 * in two. The library parses one stream at a time and goes back to kIdle at its end, so several
 * can be fed to it in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "StreamImageFixtures.h"
#include "image/AsyncImgManager.h"
#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "support/TrickleStream.h"

namespace {

ZelRef<AsyncImgManager> Make() { return ZelRef<AsyncImgManager>::Adopt(AsyncImgManager::Create()); }

// Kind 1, the id, then a raw image stream with its own header. The record carries no length, so
// its end is known only by parsing the image.
std::string RawRecord(int32_t id, int32_t w = 3, int32_t h = 2) { return Words({1, uint32_t(id)}) + RawStream(w, h); }
std::string RleRecord(int32_t id) { return Words({2, uint32_t(id)}) + RunLengthStream(3, 3, 0x07E0); }

// The pointer is borrowed from the library's table. Null means either that the id is missing or
// that its item is of the other kind.
AsyncRawImage* Raw(AsyncImgManager* library, int32_t id) {
    return dynamic_cast<AsyncRawImage*>(library->GetItemById(id));
}
AsyncRLEImage* Rle(AsyncImgManager* library, int32_t id) {
    return dynamic_cast<AsyncRLEImage*>(library->GetItemById(id));
}

}  // namespace

TEST(ImageLibrary, AnnouncedIdsGetEmptyImages) {
    auto library = Make();
    TrickleStream raws(Words({uint32_t(AsyncImgManager::kRawList), 3, 10, 11, 12}), true);
    EXPECT_EQ(raws.Open(library.Get()), 1);
    ASSERT_EQ(library->GetCount(), 3);
    for (int32_t id : {10, 11, 12}) {
        ASSERT_NE(Raw(library.Get(), id), nullptr) << id;
        // An image without a header draws a 16 x 16 outline, hence 0 to 15. A fresh target for
        // each id keeps the drawings apart.
        auto target = Target();
        Raw(library.Get(), id)->BltTo(target.Get(), 0, 0, 0, 0);
        EXPECT_EQ(Drawn(target.Get()), Outline(0, 0, 15, 15));
    }
    EXPECT_EQ(library->GetParseState(), AsyncImgManager::kIdle);

    // A list of no ids is complete with its count word and leaves the three earlier images in
    // place.
    TrickleStream none(Words({uint32_t(AsyncImgManager::kRleList), 0}));
    none.Open(library.Get());
    none.Trickle(1);
    EXPECT_EQ(none.lastAnswer, 1);
    EXPECT_EQ(library->GetCount(), 3);

    // Four words in pieces of 3 bytes: each word arrives split and has to be put together again.
    TrickleStream rles(Words({uint32_t(AsyncImgManager::kRleList), 2, 20, 21}));
    rles.Open(library.Get());
    EXPECT_EQ(rles.Trickle(3), 1);
    EXPECT_NE(Rle(library.Get(), 21), nullptr);
    EXPECT_EQ(library->GetCount(), 5);
}

TEST(ImageLibrary, RecordsFillTheirImagesWholeAndInPieces) {
    const std::string bytes = Word(2) + RawRecord(5) + RleRecord(6);
    for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(50)}) {
        SCOPED_TRACE(piece);
        auto library = Make();
        TrickleStream stream(bytes, piece == 0);
        EXPECT_EQ(stream.Open(library.Get()), piece == 0 ? 1 : 0);
        if (piece) {
            EXPECT_EQ(stream.Trickle(piece), 1);
        }
        ASSERT_NE(Raw(library.Get(), 5), nullptr);
        ASSERT_NE(Rle(library.Get(), 6), nullptr);
        EXPECT_TRUE(Raw(library.Get(), 5)->IsReady());
        EXPECT_TRUE(Rle(library.Get(), 6)->IsReady());
        // Row 1, column 2: 0x010000 * 1 + 2 + 1.
        EXPECT_EQ(Raw(library.Get(), 5)->GetPixel(2, 1), 0x010003u);
        EXPECT_EQ(library->GetParseState(), AsyncImgManager::kIdle);
        EXPECT_EQ(Raw(library.Get(), 5)->GetRefCount(), 1) << "the table's reference alone";
    }
}

TEST(ImageLibrary, ARecordRefillsAnAnnouncedImageAndSparesAReadyOne) {
    auto library = Make();
    TrickleStream list(Words({uint32_t(AsyncImgManager::kRawList), 1, 10}), true);
    list.Open(library.Get());
    AsyncRawImage* announced = Raw(library.Get(), 10);
    TrickleStream records(Word(3) + RawRecord(10, 3, 2) + RawRecord(10, 5, 5) + RleRecord(11), true);
    EXPECT_EQ(records.Open(library.Get()), 1);
    EXPECT_EQ(Raw(library.Get(), 10), announced) << "filled in place";
    EXPECT_TRUE(announced->IsReady());
    EXPECT_EQ(announced->GetWidth(), 3) << "the second record is read and dropped";
    EXPECT_TRUE(Rle(library.Get(), 11)->IsReady()) << "and the parse goes on after it";
    EXPECT_EQ(library->GetCount(), 2);
}

TEST(ImageLibrary, RefusesWhatDoesNotFit) {
    // items is the table's count after the stream. 0x40000000 ids of 4 bytes make 2^32 bytes,
    // which is 0 in 32 bits, so the count must be refused before it is multiplied. The cut list
    // promises 3 ids and brings 2: none is entered, yet nothing is aborted.
    const struct {
        const char* name;
        std::string bytes;
        int32_t items;
        bool aborted;
    } cases[] = {
        {"N of 0", Word(0) + RawRecord(1), 0, true},
        {"N below the list markers", Word(uint32_t(-5)) + RawRecord(1), 0, true},
        {"more records than items", Word(65537) + RawRecord(1), 0, true},
        {"a list count that overflows", Words({uint32_t(AsyncImgManager::kRawList), 0x40000000}), 0, true},
        {"a negative list count", Words({uint32_t(AsyncImgManager::kRleList), 0xFFFFFFFF}), 0, true},
        {"a list cut short", Words({uint32_t(AsyncImgManager::kRawList), 3, 1, 2}), 0, false},
        {"an unknown kind stops the parse", Word(2) + RawRecord(1) + Words({3, 2}) + RawStream(1, 1), 1, false},
        {"a damaged image", Word(2) + Words({1, 4, 0, 4, 32}) + RawRecord(1), 1, true},
    };
    for (const auto& c : cases) {
        for (bool whole : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? ", whole" : ", in pieces"));
            auto library = Make();
            TrickleStream stream(c.bytes, whole);
            stream.Open(library.Get());
            if (!whole) stream.Trickle(5);
            EXPECT_EQ(library->GetCount(), c.items);
            EXPECT_EQ(stream.aborts, c.aborted ? 1 : 0);
            // The cut list still waits for its third id here; the end of the stream has to bring
            // the parser back to kIdle.
            stream.Complete();
            EXPECT_EQ(library->GetParseState(), AsyncImgManager::kIdle);
        }
    }

    // A record of the other kind for an id aborts the stream.
    auto library = Make();
    TrickleStream list(Words({uint32_t(AsyncImgManager::kRawList), 1, 10}), true);
    list.Open(library.Get());
    TrickleStream wrong(Word(2) + RleRecord(10) + RawRecord(12), true);
    // Open answers 1 even though the record is refused, so the abort count is what tells the two
    // apart.
    EXPECT_EQ(wrong.Open(library.Get()), 1);
    EXPECT_EQ(wrong.aborts, 1);
    EXPECT_FALSE(Raw(library.Get(), 10)->IsReady());
    // Looked up without a cast, so an item of either kind would show.
    EXPECT_EQ(library->GetItemById(12), nullptr);
}

TEST(ImageLibrary, OneStreamAtATimeAndTheImageBeingFilledIsToldWhenItGoes) {
    const std::string bytes = Word(2) + RawRecord(5, 8, 8) + RawRecord(6);
    {  // the stream fails inside a record
        auto library = Make();
        TrickleStream stream(bytes);
        stream.Open(library.Get());
        // The record count, kind and id, the raw header, then 20 bytes of payload, far short of
        // the 8 * 8 * 4 = 256 bytes of pixels.
        stream.Arrive(4 + 8 + 12 + 20);
        TrickleStream other(bytes, true);
        EXPECT_EQ(other.Open(library.Get()), -1);
        EXPECT_EQ(other.Position(), 0u);
        stream.Fail();
        ASSERT_NE(Raw(library.Get(), 5), nullptr);
        EXPECT_EQ(Raw(library.Get(), 5)->GetLoadState(), 4);
        EXPECT_EQ(Raw(library.Get(), 5)->GetRefCount(), 1);
        EXPECT_EQ(library->GetParseState(), AsyncImgManager::kIdle);
    }
    {  // the library goes inside a record: the stream is aborted once
        auto library = Make();
        TrickleStream stream(bytes);
        stream.Open(library.Get());
        stream.Arrive(4 + 8 + 12 + 20);
        // The test's own reference keeps the image alive past the library, so that its state can
        // still be read.
        ZelRef<AsyncRawImage> kept;
        kept.Set(Raw(library.Get(), 5));
        library.Reset();
        EXPECT_EQ(stream.aborts, 1);
        EXPECT_EQ(kept->GetLoadState(), 5) << "cancelled, its stream let go";
        kept.Reset();
        EXPECT_EQ(stream.aborts, 1);
    }
}
