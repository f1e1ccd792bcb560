#pragma once
#include <cstdint>
#include <memory>

#include "document/Markup.h"

class Element;
class MarkupBuffer;
class TagRegistry;
class ZelString;

// Parses an element's content into its children, left to right: text runs
// become "pre" elements, tags become elements made by the tag registry,
// title, params, dyna and object are handled here, and the content of a tag
// without a creator is parsed in its place. The walk keeps a view of the
// rest of the markup instead of copying it.
//
// Content nested deeper than kMaxNesting is not parsed, so hostile markup
// cannot exhaust the stack.
class MarkupParser {
public:
    static constexpr int32_t kMaxNesting = 256;

    static void Parse(Element& owner, const Markup& markup);

private:
    explicit MarkupParser(Element& owner);
    ~MarkupParser();

    void Run(Markup rest);
    void AddTextRun(const Markup& run);
    // Inits and links a new child of the owner.
    void Adopt(Element* child);
    void SetTitle(const Markup& element);
    void AddMark(const Markup& element);
    void ReadParams(const Markup& element);
    // The markup to go on with: the host's answer for the dyna, then after.
    Markup InsertDyna(const Markup& element, const Markup& after);
    // The element that an object's start tag (at the start of rest) names
    // by its ids; null when it names none.
    Element* CreateObject(const Markup& rest);

    Element& m_owner;
    TagRegistry* m_registry = nullptr;
    // The markup a dyna put in front of the rest, with that rest.
    std::unique_ptr<MarkupBuffer> m_inserted;
};
