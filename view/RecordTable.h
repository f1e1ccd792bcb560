#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "view/ChunkedList.h"

// Records shared by the many holders that agree on all of one: a holder
// keeps its record's four-byte number (never 0) and a count on it. A record
// asked for is sought among the last few used, as holders come in runs that
// mostly agree, else made. Records lie by value in chunks; a number is given
// again once its record is gone. Record has Same, which compares what the
// holders agree on, and an int32_t users, which the table keeps. Used on
// one thread.
template <class Record, uint32_t kChunk>
class RecordTable {
public:
    // The number of a record the same as record, with a count taken on it.
    uint32_t Share(const Record& record) {
        for (int32_t i = 0; i < kRecent && m_recent[i]; ++i) {
            Record& held = At(m_recent[i]);
            if (!held.Same(record)) continue;
            ++held.users;
            std::rotate(m_recent, m_recent + i, m_recent + i + 1);
            return m_recent[0];
        }
        uint32_t number;
        if (m_free.empty()) {
            number = uint32_t(m_records.Add(Record{})) + 1;
        } else {
            number = m_free.back();
            m_free.pop_back();
        }
        Record& made = At(number);
        made = record;
        made.users = 1;
        ++m_live;
        std::copy_backward(m_recent, m_recent + kRecent - 1, m_recent + kRecent);
        m_recent[0] = number;
        return number;
    }
    // Another count on the record of that number.
    void Hold(uint32_t number) { ++At(number).users; }
    // Lets go of a count; true when the table holds no record any more.
    bool Drop(uint32_t number) {
        Record& record = At(number);
        if (--record.users > 0) return false;
        // An empty record lets go of what the record held.
        record = Record{};
        uint32_t* end = std::remove(m_recent, m_recent + kRecent, number);
        std::fill(end, m_recent + kRecent, 0u);
        m_free.push_back(number);
        return --m_live == 0;
    }
    const Record& Get(uint32_t number) const { return m_records.GetAt(int32_t(number - 1)); }

private:
    static constexpr int32_t kRecent = 8;

    Record& At(uint32_t number) { return m_records.GetAt(int32_t(number - 1)); }

    ChunkedList<Record, kChunk> m_records;
    std::vector<uint32_t> m_free;
    // The numbers of the last records used, the latest first (0 for none).
    uint32_t m_recent[kRecent] = {};
    int32_t m_live = 0;
};
