#pragma once
#include <cstdint>

// Receives the events that climb a page's element tree (the browser control
// implements it). Never counted: elements keep a plain pointer.
class UiMessageListener {
public:
    virtual int32_t OnUiMessage(uint32_t code, void* arg) = 0;

protected:
    ~UiMessageListener() = default;
};
