/*
 * Makes a root element from the page text, joins it to its page and handler, and then lets it
 * parse that text; Build keeps this order and skips the parse when there is no root.
 */
#include "document/PageBuilder.h"

#include <utility>

#include "document/Element.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/TagRegistryInterface.h"

Element* PageBuilder::Start(TagRegistryInterface* registry, const ZelString& text, PageContext& page,
                            UiMessageListener* handler) {
    Element* root = registry ? registry->CreateDocument(text) : nullptr;
    if (!root) return nullptr;
    root->Init(&page, nullptr);
    root->SetHandler(handler);
    return root;
}

int32_t PageBuilder::Parse(Element& root, ZelString text) {
    // The buffer ends with this call, so the markup made from it is valid only during ParseTag.
    MarkupBuffer buffer(std::move(text));
    return root.ParseTag(Markup(buffer));
}

Element* PageBuilder::Build(TagRegistryInterface* registry, ZelString text, PageContext& page,
                            UiMessageListener* handler) {
    Element* root = Start(registry, text, page, handler);
    // Start reads text by reference, so it is moved away only afterwards.
    if (root) Parse(*root, std::move(text));
    return root;
}
