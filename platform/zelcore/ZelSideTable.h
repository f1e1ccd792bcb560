#pragma once
#include <mutex>
#include <unordered_map>
#include <utility>

// Records that few objects of a kind carry, kept in one table beside the
// objects instead of a pointer in each. An owner marks with a bit of its own
// that it has a record, asks the table only then, and drops the record when
// it goes. Owners may be made and freed on several threads. A record stays
// where it is until dropped.
template <typename Record>
class ZelSideTable {
public:
    // The owner's record, which must exist.
    Record& Get(const void* owner) {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records.find(owner)->second;
    }
    // The owner's record, made empty on first use.
    Record& Make(const void* owner) {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records[owner];
    }
    // Removes the owner's record. It is destroyed outside the lock, as it
    // may hold owners whose records go from the same table.
    void Drop(const void* owner) {
        [[maybe_unused]] Record gone;  // unread: only its destructor matters
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_records.find(owner);
        if (it == m_records.end()) return;
        gone = std::move(it->second);
        m_records.erase(it);
    }

    bool IsEmpty() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records.empty();
    }

    // For a table that a library makes with its first record and ends with
    // its last, so that nothing of it outlives the library when it is
    // unloaded: Make, making the table first when there is none.
    static Record& MakeIn(ZelSideTable*& table, const void* owner) {
        if (!table) table = new ZelSideTable;
        return table->Make(owner);
    }
    // Drop, ending the table with its last record.
    static void DropFrom(ZelSideTable*& table, const void* owner) {
        table->Drop(owner);
        if (!table->IsEmpty()) return;
        delete table;
        table = nullptr;
    }

private:
    std::mutex m_lock;
    std::unordered_map<const void*, Record> m_records;
};
