#pragma once
#include "net/NetRequest.h"

// The manager's queue: a doubly linked list ordered by priority, nodes of
// equal priority in their order of arrival. Its cursor survives the removal
// of the node it stands on, so callbacks made during a walk may add and
// remove requests. A walk visits only the nodes queued before it began: what
// a callback queues waits for the next walk, so a walk always ends.
class RequestQueue {
public:
    struct Node {
        NetRequest request;
        Node* next = nullptr;
        Node* prev = nullptr;
        uint64_t arrival = 0;  // the order of insertion
    };

    RequestQueue() = default;
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void Insert(const NetRequest& request);
    // -1 when the queue is empty or node is null.
    int32_t Remove(Node* node);
    void Clear();
    // Begins a walk: the first node; the cursor moves to its successor.
    Node* First();
    // The cursor's node (null at the end); the cursor advances. Nodes queued
    // since First are passed over.
    Node* Next();
    Node* FindByListener(const StreamListener* listener) const;
    bool IsEmpty() const { return m_first == nullptr; }

private:
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
    uint64_t m_arrivals = 0;
    uint64_t m_walkLimit = 0;  // nodes of this arrival and later are not the walk's
};
