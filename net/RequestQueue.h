#pragma once
#include "net/NetRequest.h"

// The manager's queue: a doubly linked list ordered by priority, nodes of
// equal priority in their order of arrival. Its cursor survives the removal
// of the node it stands on, so callbacks made during a walk may add and
// remove requests.
class RequestQueue {
public:
    struct Node {
        NetRequest request;
        Node* next = nullptr;
        Node* prev = nullptr;
    };

    RequestQueue() = default;
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void Insert(const NetRequest& request);
    // -1 when the queue is empty or node is null.
    int32_t Remove(Node* node);
    void Clear();
    // The first node; the cursor moves to its successor.
    Node* First();
    // The cursor's node (null at the end); the cursor advances.
    Node* Next();
    Node* FindByListener(const StreamListener* listener) const;
    bool IsEmpty() const { return m_first == nullptr; }

private:
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
};
