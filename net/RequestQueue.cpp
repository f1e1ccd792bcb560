/*
 * Implements the linked queue and its removal-tolerant walk. Insert stamps each node with a rising
 * arrival number, First stores the current number as the walk's limit, and Next skips nodes at or
 * above it. Remove deletes the node, so callers copy what they need first.
 */
#include "net/RequestQueue.h"

RequestQueue::~RequestQueue() { Clear(); }

void RequestQueue::Insert(const NetRequest& request) {
    Node* node = new Node{request};
    node->arrival = m_arrivals++;
    // Stops at the first node with a larger value: inserting 3 into 1, 3, 5 places it after the
    // existing 3.
    Node* at = m_first;
    while (at && at->request.priority <= request.priority) at = at->next;
    node->next = at;
    node->prev = at ? at->prev : m_last;
    (node->prev ? node->prev->next : m_first) = node;
    (at ? at->prev : m_last) = node;
}

int32_t RequestQueue::Remove(Node* node) {
    if (!node || !m_first) return -1;
    // Moves the cursor on before the node is deleted, or Next would read freed memory.
    if (m_cursor == node) m_cursor = node->next;
    (node->prev ? node->prev->next : m_first) = node->next;
    (node->next ? node->next->prev : m_last) = node->prev;
    delete node;
    return 0;
}

void RequestQueue::Clear() {
    while (m_first) Remove(m_first);
    m_cursor = nullptr;
}

RequestQueue::Node* RequestQueue::First() {
    m_walkLimit = m_arrivals;
    m_cursor = m_first ? m_first->next : nullptr;
    return m_first;
}

RequestQueue::Node* RequestQueue::Next() {
    Node* node = m_cursor;
    while (node && node->arrival >= m_walkLimit) node = node->next;
    m_cursor = node ? node->next : nullptr;
    return node;
}

RequestQueue::Node* RequestQueue::FindByListener(const StreamListener* listener) const {
    for (Node* n = m_first; n; n = n->next)
        if (n->request.listener == listener) return n;
    return nullptr;
}
