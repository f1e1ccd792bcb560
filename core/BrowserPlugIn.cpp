#include "core/BrowserPlugIn.h"

#include "browser/BrowserControl.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/tags/BlockElement.h"
#include "document/tags/BodyElement.h"
#include "document/tags/DownloadElement.h"
#include "document/tags/EventElement.h"
#include "document/tags/FormElement.h"
#include "document/tags/HeadElement.h"
#include "document/tags/HtmlElement.h"
#include "document/tags/ImageElement.h"
#include "document/tags/InputElement.h"
#include "document/tags/LinkElement.h"
#include "document/tags/MetaElement.h"
#include "document/tags/ParagraphElement.h"
#include "document/tags/RedirectElement.h"
#include "document/tags/SelectElement.h"
#include "document/tags/ShortMessageElement.h"
#include "document/tags/TableCellElement.h"
#include "document/tags/TableElement.h"
#include "document/tags/TableRowElement.h"
#include "document/tags/TextAreaElement.h"
#include "document/tags/TextElement.h"
#include "document/wml/AnchorElement.h"
#include "document/wml/CardElement.h"
#include "document/wml/DoElement.h"
#include "document/wml/GoElement.h"
#include "document/wml/OnEventElement.h"
#include "document/wml/PostfieldElement.h"
#include "document/wml/WmlElement.h"
#include "image/AnimatedImage.h"
#include "image/AsyncImgManager.h"
#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "image/SystemImageCodec.h"
#include "image/UrlImage.h"
#include "net/NetManager.h"
#include "zelcore/ZelIniFile.h"

namespace {
// Constructed by the library's static initialiser; its destructor runs at
// unload (the build keeps the library unloadable: no unique symbols).
BrowserPlugIn g_plugIn;

// One row per key the plug-in answers.
struct ObjectRow {
    ObjectId key;
    bool needsEngine;  // the answer is made with, or only offered after, the host engine
    void* (*answer)(BrowserPlugIn& plugIn);
};

const ObjectRow kObjectRows[] = {
    {SVC_NET_MANAGER, true,
     [](BrowserPlugIn& p) -> void* {
         NetManager* manager = NetManager::Create(p.hostEngine);
         manager->Init();
         return manager;
     }},
    {SVC_IMAGE_LIBRARY, true, [](BrowserPlugIn&) -> void* { return AsyncImgManager::Create(); }},
    {SVC_RLE_IMAGE, true, [](BrowserPlugIn&) -> void* { return AsyncRLEImage::Create(); }},
    {SVC_RAW_IMAGE, true, [](BrowserPlugIn&) -> void* { return AsyncRawImage::Create(); }},
    {SVC_ANIMATED_IMAGE, true, [](BrowserPlugIn&) -> void* { return AnimatedImage::Create(); }},
    {SVC_IMAGE_CODEC, true, [](BrowserPlugIn& p) -> void* { return p.GetImageCodec(); }},
    {SVC_URL_IMAGE, true, [](BrowserPlugIn& p) -> void* { return UrlImage::Create(p.hostEngine); }},
    // Every control sends and keeps its cookies in the plug-in's one store.
    {SVC_BROWSER_CONTROL, true,
     [](BrowserPlugIn& p) -> void* {
         return static_cast<PlugInControl*>(BrowserControl::Create(&p.GetCookieStore(), &p.GetTagRegistry()));
     }},
    {SVC_TAG_REGISTRY, true,
     [](BrowserPlugIn& p) -> void* { return static_cast<TagRegistry*>(&p.GetTagRegistry()); }},
    {SVC_COOKIE_STORE, true,
     [](BrowserPlugIn& p) -> void* { return static_cast<CookieStore*>(&p.GetCookieStore()); }},
};

// One row per tag name, in registration order.
struct TagRow {
    const char16_t* name;
    bool documentType;
    ElementFactory factory;
};

// The plug-in registers its tag classes in one fixed order: html, head,
// body, p, br, img, hr, input, csmblock, meta, table, tr, td, form, downurl,
// select, textarea, a, pre, h1, h2, wml, card, postfield, go, anchor, do,
// onevent, tavi, redirect, event. A class not written yet leaves its place
// out.
const TagRow kTagRows[] = {
    {u"html", true, HtmlElement::Create},
    {u"head", false, HeadElement::Create},
    {u"body", false, BodyElement::Create},
    {u"p", false, ParagraphElement::Create},
    {u"br", false, ParagraphElement::Create},
    {u"img", false, ImageElement::Create},
    {u"hr", false, ImageElement::Create},
    {u"input", false, InputElement::Create},
    {u"csmblock", false, BlockElement::Create},
    {u"meta", false, MetaElement::Create},
    {u"table", false, TableElement::Create},
    {u"tr", false, TableRowElement::Create},
    {u"td", false, TableCellElement::Create},
    {u"form", false, FormElement::Create},
    {u"downurl", false, DownloadElement::Create},
    {u"select", false, SelectElement::Create},
    {u"textarea", false, TextAreaElement::Create},
    {u"a", false, LinkElement::Create},
    {u"pre", false, TextElement::Create},
    {u"h1", false, TextElement::Create},
    {u"h2", false, TextElement::Create},
    {u"wml", true, WmlElement::Create},
    {u"card", false, CardElement::Create},
    {u"postfield", false, PostfieldElement::Create},
    {u"go", false, GoElement::Create},
    {u"anchor", false, AnchorElement::Create},
    {u"do", false, DoElement::Create},
    {u"onevent", false, OnEventElement::Create},
    {u"tavi", false, ShortMessageElement::Create},
    {u"redirect", false, RedirectElement::Create},
    {u"event", false, EventElement::Create},
};

// "Cookie\" under the host's save folder; empty without a save folder, and
// then no cookie file is read or written.
ZelString CookieFolder(ZelEngine* host) {
    ZelString iniPath;
    host->GetIniPath(iniPath);
    ZelIniFile* ini = ZelIniFile::Create();
    ini->LoadFmFile(iniPath);
    ZelString saveFolder = ini->GetKey(u"System\\SaveDir");
    ini->Release();
    return saveFolder.IsEmpty() ? ZelString() : saveFolder * u"Cookie\\";
}

}  // namespace

BrowserPlugIn& TheBrowserPlugIn() { return g_plugIn; }

extern "C" PlugIn* PlugInMain() { return &g_plugIn; }

BrowserPlugIn::BrowserPlugIn() {
    number = 90;
    description = u"Vek Lumo Plugin.";
}

BrowserPlugIn::~BrowserPlugIn() = default;

intptr_t BrowserPlugIn::OnEvent(intptr_t) { return 0; }

void* BrowserPlugIn::QueryObject(const ObjectId* key) {
    if (!key || !IsPlugInKey(*key)) return nullptr;
    for (const ObjectRow& row : kObjectRows) {
        if (row.key != *key) continue;
        if (row.needsEngine && !hostEngine) return nullptr;
        return row.answer(*this);
    }
    return nullptr;
}

void BrowserPlugIn::RegisterTagClasses(TagRegistry& registry) {
    for (const TagRow& row : kTagRows) {
        TagCreator creator;
        creator.name = row.name;
        creator.factory = row.factory;
        if (row.documentType) registry.RegisterDocumentType(creator);
        else registry.RegisterTag(creator);
    }
}

int32_t BrowserPlugIn::Initialize() {
    m_cookieStore.SetOwner(hostEngine);
    if (hostEngine) m_cookieStore.SetFolder(CookieFolder(hostEngine));
    RegisterTagClasses(m_tagRegistry);
    return 0;
}

ImageCodec* BrowserPlugIn::GetImageCodec() {
    if (!m_codec) m_codec = ZelRef<ImageCodec>::Adopt(SystemImageCodec::Create());
    return m_codec.Get();
}

int32_t BrowserPlugIn::Shutdown() {
    m_cookieStore.Save();
    m_codec.Reset();
    return 0;
}
