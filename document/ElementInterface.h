/*
 * Adds pure virtual calls and no data, so code that handles elements depends on the slots alone
 * and not on how Element stores its fields. Reading markup feeds the accessors: ParseTag takes the
 * common attributes from the start tag, and the string getters then give them. The tree calls
 * matter to the accessors too, since an element without a scope of its own takes its view and page
 * from its parent.
 */
#pragma once
#include <cstdint>

#include "core/PtrList.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

// Used here only through pointers and references, so declarations are enough, and Element.h can
// include this header without a cycle.
class Element;
class Markup;
class PageView;
class UiMessageListener;
class VekUCNode;
struct PageContext;

// The contract through which the parser, the tag classes, the page view and
// the browser control deal with elements, in slot order (slots 0 to 2 are
// ZelObject's Free, Releasei and destructor). Element implements all of it;
// every element is an Element, so tree operations take Element pointers.
// The page view tells an element of focus changes through HandleEvent
// (0xC1000006 focus in, 0xC1000007 focus out, with argument 0).
class ElementInterface : public ZelObject {
public:
    // Slots follow the order of declaration and Element numbers its own from 45 on, so a call
    // inserted among these would shift every slot after it.
    virtual int32_t Init(PageContext* page, Element* parent) = 0;                  // 3
    // In Element a string that is set lies in a block which moves when another field is added, so
    // a reference from here must be copied if it is needed after, say, a first SetTitle.
    virtual const ZelString& GetName() const = 0;                                   // 4
    virtual void SetName(const ZelString& name) = 0;                                // 5
    virtual const ZelString& GetValue() const = 0;                                  // 6
    virtual void SetValue(const ZelString& value) = 0;                              // 7
    virtual const ZelString& GetText() const = 0;                                   // 8
    virtual void SetText(const ZelString& text) = 0;                                // 9
    virtual const ZelString& GetTitle() const = 0;                                  // 10
    virtual void SetTitle(const ZelString& title) = 0;                              // 11
    // Although const, Element may resolve the address and store it during this call, so the first
    // call can cost more than later ones.
    virtual const ZelString& GetHref() const = 0;                                   // 12
    virtual void SetHref(const ZelString& href) = 0;                                // 13
    virtual int32_t GetOwnAttribute(const char16_t* name, ZelString& out) = 0;     // 14
    virtual int32_t Query(int32_t a, int32_t b) = 0;                                // 15
    virtual int32_t GetKind() const = 0;                                            // 16
    // Element keeps the kind in 16 bits, so a code must fit int16_t; those of ElementKind end at
    // 37.
    virtual void SetKind(int32_t kind) = 0;                                         // 17
    // Null when neither the element nor a parent supplies a scope, and also once the page is gone;
    // GetView follows the same rule.
    virtual PageContext* GetPage() const = 0;                                       // 18
    virtual VekUCNode* GetNode() = 0;                                               // 19
    virtual void SetNode(VekUCNode* node) = 0;                                      // 20
    virtual PageView* GetView() = 0;                                                // 21
    virtual int32_t ParseTag(const Markup& markup) = 0;                             // 22
    virtual void Stop() = 0;                                                        // 23
    virtual int32_t SendEvent(uint32_t code, void* arg) = 0;                        // 24
    virtual int32_t HandleEvent(uint32_t code, void* arg) = 0;                      // 25
    virtual int32_t Broadcast(uint32_t code, void* arg) = 0;                        // 26
    virtual void SetHandler(UiMessageListener* handler) = 0;                        // 27
    virtual int32_t Tick() = 0;                                                     // 28
    virtual int32_t ParseContent(const Markup& markup) = 0;                         // 29
    virtual void GetInnerContent(Markup& markup) = 0;                               // 30
    virtual int32_t FindElementEnd(const Markup& text, const ZelString& name) = 0;  // 31
    virtual int32_t GetTagName(const Markup& text, ZelString& out, int32_t whole) = 0;  // 32
    virtual int32_t GetAttribute(const ZelString& tagText, const char16_t* name, ZelString& out) = 0;  // 33
    virtual void ExpandVariables(ZelString& text) = 0;                              // 34
    virtual void DecodeEntities(ZelString& text) = 0;                               // 35
    virtual ZelString UrlEncode(const ZelString& text) = 0;                         // 36
    virtual void InsertAfter(Element* element) = 0;                                 // 37
    virtual void AppendSibling(Element* chain) = 0;                                 // 38
    virtual int32_t AddChild(Element* chain) = 0;                                   // 39
    // An unlinked element has no next sibling any more, so a loop over siblings must fetch the
    // next one before this call.
    virtual void Unlink() = 0;                                                      // 40
    virtual void DestroyChildren() = 0;                                             // 41
    virtual void DestroySiblings() = 0;                                             // 42
    virtual int32_t FindByName(const ZelString& name, PtrList& list, int32_t flag) = 0;  // 43
    virtual int32_t CollectNamed(PtrList& list, int32_t flag) = 0;                  // 44
};
