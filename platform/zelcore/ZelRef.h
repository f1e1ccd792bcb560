#pragma once
#include <cstddef>
#include <utility>

// An owning pointer to a counted object. Copying adds a reference,
// destruction and reassignment release the one held. A pointer fresh from
// a Create (count 1) is adopted with ZelRef<T>::Adopt; a pointer someone
// else owns is shared with ZelRef<T>(p), which adds a reference.
template <class T>
class ZelRef {
public:
    ZelRef() = default;
    ZelRef(std::nullptr_t) {}
    explicit ZelRef(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ZelRef(const ZelRef& other) : ZelRef(other.m_p) {}
    ZelRef(ZelRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U>
    ZelRef(const ZelRef<U>& other) : ZelRef(other.Get()) {}
    template <class U>
    ZelRef(ZelRef<U>&& other) noexcept : m_p(other.Detach()) {}
    ~ZelRef() { Reset(); }

    // Takes over the reference the caller holds (a Create's count of 1).
    static ZelRef Adopt(T* p) {
        ZelRef r;
        r.m_p = p;
        return r;
    }

    ZelRef& operator=(const ZelRef& other) {
        ZelRef(other).Swap(*this);
        return *this;
    }
    ZelRef& operator=(ZelRef&& other) noexcept {
        ZelRef(std::move(other)).Swap(*this);
        return *this;
    }
    ZelRef& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Releases the reference held; the pointer is cleared first, so code the
    // release runs sees this one already empty.
    void Reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    // Shares p (adds a reference) in place of what is held.
    void Set(T* p) { ZelRef(p).Swap(*this); }
    // Gives the reference held to the caller.
    T* Detach() { return std::exchange(m_p, nullptr); }
    void Swap(ZelRef& other) noexcept { std::swap(m_p, other.m_p); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const T* p) const { return m_p == p; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

private:
    T* m_p = nullptr;
};
