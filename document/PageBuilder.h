#pragma once
#include <cstdint>

#include "zelcore/ZelString.h"

class Element;
class TagRegistryInterface;
class UiMessageListener;
struct PageContext;

// Turns a page text into a document: the root its document type gives it,
// joined to the page and its handler, parsed from a buffer of the text. The
// two steps are apart so that the control can make the root its document and
// count the parse between them; Build runs both.
class PageBuilder {
public:
    // The root the registry's document types choose for text (count 1), on
    // page and reporting to handler; null without a registry or a type.
    static Element* Start(TagRegistryInterface* registry, const ZelString& text, PageContext& page,
                          UiMessageListener* handler);
    // Parses text into root (made by Start from that text); the root's answer.
    static int32_t Parse(Element& root, ZelString text);
    // Start, then Parse: the built root (count 1) or null.
    static Element* Build(TagRegistryInterface* registry, ZelString text, PageContext& page,
                          UiMessageListener* handler);
};
