/*
 * Supplies the recording parts that document tests build a page from. The fixture links page,
 * engine and registry, then makes a root element whose handler is the listener. Parse feeds markup
 * to the root and returns the resulting tree as text, while events sent to the handler are logged
 * and, for variable requests, answered from tables.
 */
#include "DocumentFixtures.h"

#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "zelcore/ZelStrings.h"

// Items are copied before the list is answered, so the log shows the question and not the reply.
// An unknown name leaves the list as it came, and the result is 7 for every event.
int32_t RecordingListener::OnUiMessage(uint32_t code, void* arg) {
    Event e{code, arg, {}};
    if (code == EVT_GET_VARIABLE && arg) {
        auto* list = static_cast<ZelStrings*>(arg);
        for (int32_t i = 0; i < list->GetCount(); ++i) e.items.push_back(ToUtf8(*list->GetAt(i)));
        if (emptyLists) {
            list->RemoveAll(0);
        } else if (list->GetCount() == 1) {
            auto v = variables.find(e.items[0]);
            if (v != variables.end()) list->Add(Z(v->second));
        } else if (list->GetCount() == 2) {
            auto d = dynas.find(e.items[1]);
            if (d != dynas.end()) *list->GetAt(0) = Z(d->second);
        }
    } else if (code == EVT_NAVIGATE_REQUEST && arg) {
        // URL, POST flag, header lines joined by "|", body bytes.
        auto* request = static_cast<PageRequest*>(arg);
        std::string headers;
        for (int32_t i = 0; i < request->requestHeaders.GetCount(); ++i) {
            if (i) headers += "|";
            headers += ToUtf8(*request->requestHeaders.GetAt(i));
        }
        const auto* bytes = reinterpret_cast<const char*>(request->body.GetData());
        // A null body pointer is replaced by an empty literal, since std::string must not be built
        // from null. The explicit length keeps zero bytes in the body.
        e.items = {ToUtf8(request->url), std::to_string(request->post), headers,
                   std::string(bytes ? bytes : "", size_t(request->body.GetLength()))};
    } else if ((code == EVT_FOCUS_IN || code == EVT_FOCUS_OUT || code == EVT_NAVIGATE_URL || code == EVT_COMMAND ||
                code == EVT_REDIRECT || code == EVT_CHANGE) &&
               arg) {
        e.items.push_back(ToUtf8(*static_cast<ZelString*>(arg)));
    } else if (code == EVT_META && arg) {
        auto* list = static_cast<ZelStrings*>(arg);
        for (int32_t i = 0; i < list->GetCount(); ++i) e.items.push_back(ToUtf8(*list->GetAt(i)));
    }
    // Logged before the callback runs, so the callback already finds this event in the log.
    events.push_back(e);
    if (onEvent) onEvent(code);
    return 7;
}

// Takes the last item of each matching event, which for a [content, key] request is the key.
// Events without items are skipped.
std::vector<std::string> RecordingListener::Names(uint32_t code) const {
    std::vector<std::string> names;
    for (const Event& e : events)
        if (e.code == code && !e.items.empty()) names.push_back(e.items.back());
    return names;
}

int ProbeElement::alive = 0;

int32_t ProbeElement::Tick() {
    ++ticks;
    if (onTick) onTick();
    return Element::Tick();
}

void ProbeElement::Stop() {
    ++stops;
    if (onStop) onStop();
}

// The base class broadcasts first in any case; broadcastAnswer replaces only the result. As 0
// means "not set", a test cannot force an answer of 0.
int32_t ProbeElement::Broadcast(uint32_t code, void* arg) {
    int32_t r = Element::Broadcast(code, arg);
    return broadcastAnswer ? broadcastAnswer : r;
}

int32_t PreProbe::ParseTag(const Markup& m) {
    markup = ToUtf8(m.ToString());
    return TextProbe::ParseTag(m);
}

// The root is initialised only after the engine, registry and tag factories are in place. "pre" is
// registered whatever the caller passes, with a probe that keeps its markup.
PageFixture::PageFixture(std::vector<std::string> tags) : root(ProbeElement::CreateProbe()) {
    engine.registry = &registry;
    page.hostEngine = &engine;
    Register("pre", PreProbe::Create);
    for (const std::string& t : tags) Register(t, ProbeElement::Create);
    root->Init(&page, nullptr);
    root->SetHandler(&listener);
}

// Runs while the listener, registry and engine still exist, as members are destroyed only after
// this body. The last call gives up the reference held since the root was created.
PageFixture::~PageFixture() {
    root->DestroyChildren();
    root->Release();
}

void PageFixture::Register(const std::string& name, ElementFactory factory, ObjectId id) {
    RegisterProbe(registry, Z(name), factory, id);
}

std::string PageFixture::Parse(const std::string& markup) {
    root->ParseContent(MarkupBuffer(Z(markup)));
    return Dump(root);
}

// Recurses depth first. A KIND_PRE child is printed as quoted text and its own children are not
// visited. For other elements the tag text is cut at the first space, which drops attributes: a p
// holding the text hi, followed by a br, gives p["hi"], br.
std::string Dump(Element* e) {
    std::string out;
    for (Element* c = e->GetFirstChild(); c; c = c->GetNext()) {
        if (!out.empty()) out += ", ";
        if (c->GetKind() == KIND_PRE) {
            out.append(1, '"').append(ToUtf8(c->GetText())).append(1, '"');
            continue;
        }
        std::string tag = std::string(c->GetTagText());
        out += tag.substr(0, tag.find(' '));
        if (!c->GetName().IsEmpty()) out.append(1, '#').append(ToUtf8(c->GetName()));
        if (c->GetFirstChild()) out.append(1, '[').append(Dump(c)).append(1, ']');
    }
    return out;
}
