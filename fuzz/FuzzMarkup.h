#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Markup made from a fuzzer's input a byte at a time: each byte picks a
// piece, and a piece may take the bytes that follow as its numbers.
class FuzzMarkup {
public:
    FuzzMarkup(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    virtual ~FuzzMarkup() = default;

    // prefix, the pieces of the whole input, suffix.
    std::string Build(const std::string& prefix, const std::string& suffix);

protected:
    // The next byte, 0 past the end.
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Small numbers mostly, now and then a huge or negative one.
    static std::string NumberOf(int byte);
    std::string Number() { return NumberOf(Next()); }
    virtual void Piece(uint8_t byte, std::string& out) = 0;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
