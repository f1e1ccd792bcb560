/*
 * Holds the entries of a cache folder in three structures that change together: m_byUrl owns the
 * slots, m_byPath finds the entry claiming a file, and m_order ranks them for positions and
 * eviction. Insert and Erase keep the three and m_total in agreement. Load parses a file through
 * RecordReader and notes whether Save would reproduce it, which decides m_changed. A ranked entry
 * is not edited in place: Touch removes it and adds it again.
 */
#include "net/CacheIndex.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "zelcore/ZelMemStream.h"
#include "zelcore/ZelOSUtil.h"
#include "net/CacheFileName.h"

namespace {

constexpr int32_t kDateBytes = 28;

// Reads little-endian fields from an index file held in memory.
class RecordReader {
public:
    // Points into the caller's buffer, so the stream that holds it must stay alive while reading
    // goes on.
    RecordReader(const unsigned char* data, int32_t size) : m_data(data), m_left(size) {}

    bool Int(int32_t* out) {
        if (m_left < 4) return false;
        // Built from unsigned bytes, so the result does not depend on the machine's byte order and
        // no shift reaches a sign bit.
        uint32_t v = uint32_t(m_data[0]) | uint32_t(m_data[1]) << 8 | uint32_t(m_data[2]) << 16 |
                     uint32_t(m_data[3]) << 24;
        *out = int32_t(v);
        Skip(4);
        return true;
    }
    bool Date(ZELDATETIME* out) {
        int32_t* fields[] = {&out->year, &out->month, &out->day, &out->weekday,
                             &out->hour, &out->minute, &out->second};
        // Seven fields of 4 bytes are tested for at once, so the results of Int in the loop need
        // no check.
        if (m_left < kDateBytes) return false;
        for (int32_t* f : fields) Int(f);
        return true;
    }
    // Passes the length + 1 units of a URL; out is their text up to the
    // first 0 unit when they fit a record, else empty.
    bool Url(int32_t length, ZelString* out) {
        // In 64 bits the + 1 and the doubling below cannot overflow, even for a length of
        // INT32_MAX.
        int64_t n = int64_t(length) + 1;
        if (length < 0 || n * 2 > m_left) return false;
        char16_t text[CacheIndex::kMaxUrl + 1];
        int32_t len = 0;
        // A URL too long for text is passed over, so the next record is still found. When no 0
        // unit turns up, len ends at length + 1, which Load notices as a mismatch.
        if (n <= CacheIndex::kMaxUrl + 1)
            while (len < n && (text[len] = char16_t(m_data[2 * len] | m_data[2 * len + 1] << 8)) != 0) ++len;
        out->AssignN(len, text);
        Skip(int32_t(2 * n));
        return true;
    }
    bool AtEnd() const { return m_left == 0; }

private:
    void Skip(int32_t n) {
        m_data += n;
        m_left -= n;
    }

    const unsigned char* m_data;
    int32_t m_left;
};

void WriteDate(ZelStream* out, const ZELDATETIME& d) {
    for (int32_t f : {d.year, d.month, d.day, d.weekday, d.hour, d.minute, d.second}) out->WriteInt(f);
}

}  // namespace

// The operands are swapped for day and size, so greater values come first, while seq stays
// ascending. On the same day 500 bytes precede 200, and between equal sizes seq -2 precedes -1,
// which precedes a loaded 0.
bool CacheIndex::Rank::operator<(const Rank& o) const {
    return std::tie(o.year, o.month, o.day, o.size, seq) < std::tie(year, month, day, size, o.seq);
}

void CacheIndex::Clear() {
    // The views and raw pointers in the other two structures go before m_byUrl deletes the slots
    // they refer to.
    m_order.clear();
    m_byPath.clear();
    m_byUrl.clear();
    m_total = 0;
    m_changed = true;
}

void CacheIndex::Insert(std::unique_ptr<Slot> slot, int64_t seq) {
    Slot* s = slot.get();
    const ZELDATETIME& t = s->entry.accessTime;
    // Erase finds the tree node by this rank, so the rank must stay unchanged while the slot is in
    // the index.
    s->rank = {t.year, t.month, t.day, s->entry.size, seq, s};
    auto found = m_byUrl.find(KeyOf(s->entry.url));
    if (found != m_byUrl.end()) {
        // The rejected slot is still owned by the parameter and is deleted on return, so the
        // caller's raw pointer to it is then dangling.
        if (found->second->rank < s->rank) return;
        Erase(found->second.get());
    }
    auto sharing = m_byPath.find(KeyOf(s->entry.path));
    if (sharing != m_byPath.end()) {
        if (sharing->second->rank < s->rank) return;
        Erase(sharing->second);
    }
    m_order.insert(s->rank);
    m_total += s->entry.size;
    m_byPath.emplace(KeyOf(s->entry.path), s);
    // Comes last because it gives up ownership. The key stays valid, since moving the unique_ptr
    // does not move the slot or its URL.
    m_byUrl.emplace(KeyOf(s->entry.url), std::move(slot));
}

// The slot is gone on return, and with it any pointer GetAt gave for its entry.
void CacheIndex::Erase(Slot* slot) {
    m_order.erase(slot->rank);
    m_total -= slot->entry.size;
    m_byPath.erase(KeyOf(slot->entry.path));
    // The key views the slot's URL: erase by position, which deletes the
    // slot last.
    m_byUrl.erase(m_byUrl.find(KeyOf(slot->entry.url)));
}

int32_t CacheIndex::Load(const ZelString& indexPath) {
    Clear();
    int32_t fileSize = ZelOSUtil::GetFileSize(indexPath);
    if (fileSize < 0) return -1;
    // Leaves an empty index with m_changed still set by Clear, so a later save replaces the file.
    if (fileSize > kMaxFileSize) return 0;
    ZelMemStream* file = ZelMemStream::Create(indexPath);
    if (!file) return -1;
    ZelString folder = indexPath.GetFilePath();
    RecordReader in(file->GetData(), file->GetSize());
    int32_t count = 0;
    bool damaged = !in.Int(&count);
    // A record with an empty URL takes 4 + 2 + 4 + 28 + 28 = 66 bytes. Dividing the file size by
    // it keeps a false count from reserving more than the file could hold.
    constexpr int32_t kSmallestRecord = 66;
    if (count > 0) m_byUrl.reserve(size_t(std::min(count, file->GetSize() / kSmallestRecord)));
    // Whether Save would write the file back as it stands: every record
    // kept as it was read, in index order.
    bool asSaved = count >= 0;
    Rank last{};
    for (int32_t i = 0; !damaged && i < count; ++i) {
        auto slot = std::make_unique<Slot>();
        Slot* s = slot.get();
        CacheEntry& e = slot->entry;
        int32_t length = 0;
        ZelString url;
        damaged = !in.Int(&length) || !in.Url(length, &url) || !in.Int(&e.size) ||
                  !in.Date(&e.date) || !in.Date(&e.accessTime);
        // Such a record cannot have come from this writer: it is dropped
        // alone, and the records around it stand.
        if (damaged || length > kMaxUrl || !FitsRecord(url) || e.size < 0) {
            asSaved = false;
            continue;
        }
        e.url = url.ToLower();
        e.path = folder * CacheFileName(e.url);
        asSaved = asSaved && url.GetLength() == length && e.url == url;
        int32_t before = GetCount();
        // The record number serves as seq, so entries of equal day and size keep their file order.
        Insert(std::move(slot), i);
        // Kept, with nothing put out, and after the record before it.
        asSaved = asSaved && GetCount() == before + 1 && (i == 0 || last < s->rank);
        if (asSaved) last = s->rank;
    }
    asSaved = asSaved && in.AtEnd();
    file->Release();
    // Records read before the damage are discarded too.
    if (damaged) Clear();
    m_changed = damaged || !asSaved;
    return 0;
}

int32_t CacheIndex::Save(const ZelString& indexPath) {
    ZelMemStream* out = ZelMemStream::Create();
    out->WriteInt(GetCount());
    for (const Rank& r : m_order) {
        const CacheEntry& e = r.slot->entry;
        e.url.ToFile(out);
        out->WriteInt(e.size);
        WriteDate(out, e.date);
        WriteDate(out, e.accessTime);
    }
    ZelString temp = indexPath + u".tmp";
    // The rename runs only after the whole temporary file is written, so a failed write never
    // touches the existing index.
    int32_t result = out->SaveToFile(temp) == 0 && ZelOSUtil::RenameFile(temp, indexPath) == 0 ? 0 : -1;
    if (result != 0) ZelOSUtil::DeleteFile(temp);
    else m_changed = false;
    out->Release();
    return result;
}

int32_t CacheIndex::AddOrUpdate(const ZelString& url, const ZelString& path, const ZELDATETIME& date) {
    if (!FitsRecord(url)) return -1;
    int32_t size = ZelOSUtil::GetFileSize(path);
    if (size < 0) return -2;
    auto slot = std::make_unique<Slot>();
    CacheEntry& e = slot->entry;
    e.url = url.ToLower();
    e.path = path;
    e.size = size;
    e.date = date;
    // Must be set before Insert, which derives the rank from it.
    ZelOSUtil::SystemDateTime(&e.accessTime);
    // The file now holds this URL's bytes: an older entry of the URL, or of
    // another URL that names the same file, goes.
    auto found = m_byUrl.find(KeyOf(e.url));
    // Insert alone would keep whichever ranks first: a 200-byte file replacing a 500-byte one of
    // the same day would lose to the old entry.
    if (found != m_byUrl.end()) Erase(found->second.get());
    auto sharing = m_byPath.find(KeyOf(e.path));
    if (sharing != m_byPath.end()) Erase(sharing->second);
    // Counts -1, -2 and so on, below the numbers of loaded entries, which start at 0.
    Insert(std::move(slot), --m_newest);
    m_changed = true;
    return 0;
}

int32_t CacheIndex::Find(const ZelString& url) const {
    auto found = m_byUrl.find(KeyOf(url));
    // The position is the number of ranks that sort before this one, which the tree counts without
    // walking the list.
    return found == m_byUrl.end() ? -1 : int32_t(m_order.order_of_key(found->second->rank));
}

const CacheEntry* CacheIndex::GetAt(int32_t i) const {
    if (i < 0 || i >= GetCount()) return nullptr;
    return &m_order.find_by_order(size_t(i))->slot->entry;
}

int32_t CacheIndex::RemoveAt(int32_t i) {
    if (i < 0 || i >= GetCount()) return -1;
    Erase(m_order.find_by_order(size_t(i))->slot);
    m_changed = true;
    return 0;
}

int32_t CacheIndex::Touch(int32_t i) {
    const CacheEntry* e = GetAt(i);
    if (!e) return -1;
    // A full copy, because RemoveAt deletes the slot that e points into.
    CacheEntry copy = *e;
    RemoveAt(i);
    AddOrUpdate(copy.url, copy.path, copy.date);
    return 0;
}
