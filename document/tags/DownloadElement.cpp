/*
 * Carries one download from its tag to its follow-up page. ParseTag builds the bar, picks a
 * destination, hands the request to the page's manager and adds the cancel button. The stream then
 * reports through OnStreamOpen and OnStreamEvent, while UpdateProgress passes its counts to the
 * bar. m_state and m_stream link these steps: progress shows only while loading with a stream
 * open. A cancel arrives as a command in HandleEvent, any other stop through Stop.
 */
#include "document/tags/DownloadElement.h"

#include <utility>

#include "core/host/EventCodes.h"
#include "core/host/SkinFrames.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/PageContext.h"
#include "net/NetManager.h"
#include "net/NetRequest.h"
#include "net/ResourceStream.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "view/PageView.h"
#include "view/ProgressBar.h"
#include "zelcore/ZelOSUtil.h"

namespace {

constexpr int32_t kDownloadFlags = REQ_NO_CACHE | REQ_KEEP_PARTIAL;

// Text for the inside of generated markup: no "<" ends the element early
// or adds one, and no variable reference is expanded a second time.
ZelString AsMarkupText(const ZelString& text) {
    ZelString out;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t unit = *text.GetAt(i);
        switch (unit) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'[': out += u"&#91;"; break;
            default: out += ZelString(&unit, 1); break;
        }
    }
    return out;
}

}  // namespace

Element* DownloadElement::Create() { return new DownloadElement(); }

void DownloadElement::Free() {
    Element::Free();
    // The bar belongs to the view's node tree and may outlive this element, so it must stop asking
    // it for progress.
    if (m_bar) m_bar->SetProgressSource(nullptr);
    m_bar = nullptr;
}

VekUCNode* DownloadElement::GetNode() { return m_bar; }

ZelString DownloadElement::FileName(const ZelString& url, const ZelString* target) {
    ZelString name;
    if (target) {
        name = *target;
    } else {
        // The path ends before a query or a fragment.
        int32_t end = url.GetLength();
        // The earlier of the two marks wins, whichever is tried first.
        for (const char16_t* mark : {u"?", u"#"}) {
            int32_t at = url.Find(mark);
            if (at >= 0 && at < end) end = at;
        }
        ZelString path = url.Left(end);
        int32_t slash = path.ReverseFind(u"/");
        int32_t scheme = path.Find(u"://");
        if (slash < 0) name = kFallbackName;
        // "http://host" has no path to take a name from.
        else if (scheme < 0 || slash >= scheme + 3) name = path.Mid(slash + 1, ZelString::kRest);
    }
    if (name.IsEmpty() || name == u"." || name == u"..") return ZelString();
    // This applies to a target from the tag as well as to a URL segment, because the name is
    // joined to the install folder and must stay directly inside it.
    for (int32_t i = 0; i < name.GetLength(); ++i) {
        char16_t unit = *name.GetAt(i);
        if (unit == u'/' || unit == u'\\' || unit == u':' || unit == 0) return ZelString();
    }
    return name;
}

void DownloadElement::MakeBar(uint32_t colour, bool explicitColour) {
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    VekKIVFrame* frame = engine ? engine->FindFrameByKey(FRAME_PROGRESS) : nullptr;
    if (!frame || !GetView()) return;
    frame->pos = ZelPoint(0, 0);
    ProgressBar* bar = ProgressBar::Create(engine, frame);
    if (!bar) return;
    // Stretched over the rest of the row.
    bar->SetSize(ZelPoint(-1, bar->GetSize().y));
    if (explicitColour)
        for (int32_t state = 0; state < ProgressBar::kSlots; ++state) bar->SetColor(state, colour);
    if (GetView()->AddInline(bar) != 0) {
        bar->Release();
        return;
    }
    // Linked only after the view has taken the bar, so a refused and released bar is never kept in
    // m_bar.
    bar->SetProgressSource(this);
    m_bar = bar;
}

bool DownloadElement::PickDestination() {
    NetManager* manager = GetPage() ? GetPage()->manager.Get() : nullptr;
    if (!manager || manager->GetInstallFolder().IsEmpty()) return false;
    ZelString target;
    const bool targeted = GetOwnAttribute(u"target", target) == 0;
    ZelString name = FileName(GetHref(), targeted ? &target : nullptr);
    if (name.IsEmpty()) return false;
    const ZelString& folder = manager->GetInstallFolder();
    if (ZelOSUtil::GetPathType(folder) == ZelOSUtil::kMissing) ZelOSUtil::CreateFolder(folder);
    // Asked again because the folder may not have been created, or the path may name something
    // other than a folder.
    if (ZelOSUtil::GetPathType(folder) != ZelOSUtil::kFolder) return false;
    m_file = folder * name;
    return true;
}

void DownloadElement::MakeCancelButton(const ZelString& caption) {
    ZelString markup(u"<br></br><p align=center><input size=45 type=button onclick=");
    markup += kCancelCommand;
    markup += u">";
    markup += AsMarkupText(caption);
    markup += u"</input></p>";
    MarkupBuffer buffer(std::move(markup));
    // The button is parsed as content of this element, so its command climbs to HandleEvent.
    ParseContent(buffer);
}

void DownloadElement::SetCaption(const ZelString& caption) {
    if (m_bar) m_bar->SetCaption(caption);
}

int32_t DownloadElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    uint32_t colour = GetPage() ? GetPage()->pageTextColor : 0;
    const bool explicitColour = GetOwnColor(u"color", colour);
    MakeBar(colour, explicitColour);

    bool started = false;
    if (!GetHref().IsEmpty() && PickDestination()) {
        m_state = kLoading;
        started = GetPage()->manager->Download(this, GetHref(), m_file, kPriority, kDownloadFlags) == 0;
    }

    // Both are pages of this one's site, like every other URL of the page.
    GetOwnAttribute(u"onclick", m_onclick);
    if (!m_onclick.IsEmpty()) ResolveUrl(m_onclick);
    GetOwnAttribute(u"successmsg", m_successMessage);
    GetOwnAttribute(u"successhref", m_successHref);
    if (!m_successHref.IsEmpty()) ResolveUrl(m_successHref);
    if (GetOwnAttribute(u"failmessage", m_failMessage) != 0) m_failMessage = u"Download failed";
    GetOwnAttribute(u"donemessage", m_doneMessage);
    ZelString buttonText;
    if (GetOwnAttribute(u"buttontext", buttonText) != 0) buttonText = u"Cancel";
    MakeCancelButton(buttonText);

    // Reached for an empty href, a missing destination or a request the manager turned down. The
    // bar and button stay on the page, and the cleared m_file tells callers that nothing was
    // written.
    if (!started) {
        m_stream = nullptr;
        m_file.Clear();
        SetCaption(m_failMessage);
        m_state = kFailed;
    }
    return 0;
}

void DownloadElement::Stop() {
    // Complete reads this between its events, so a stop from inside one of them holds back those
    // that remain.
    m_stopped = true;
    NetManager* manager = GetPage() ? GetPage()->manager.Get() : nullptr;
    if (manager) manager->Cancel(this);
    // m_stream is emptied before Abort runs, so a call that comes back here during the abort finds
    // no stream to abort twice.
    if (ResourceStream* stream = std::exchange(m_stream, nullptr)) stream->Abort();
}

int32_t DownloadElement::HandleEvent(uint32_t code, void* arg) {
    // The receiver of the event may let go of this element; the extra reference keeps it alive
    // until the last line.
    AddRef();
    const auto* command = static_cast<const ZelString*>(arg);
    if (code == EVT_COMMAND && command && *command == kCancelCommand) {
        NetManager* manager = GetPage() ? GetPage()->manager.Get() : nullptr;
        // An open stream is aborted directly; before one has opened, the request can only be
        // withdrawn at the manager.
        if (ResourceStream* stream = std::exchange(m_stream, nullptr)) stream->Abort();
        else if (manager) manager->Cancel(this);
        // The event hands out a writable pointer, so a local copy goes out and m_onclick keeps its
        // value. Without an onclick, the cancel command itself travels on up.
        ZelString copy(m_onclick.IsEmpty() ? ZelString(kCancelCommand) : m_onclick);
        SendEvent(m_onclick.IsEmpty() ? EVT_COMMAND : EVT_NAVIGATE_URL, &copy);
    } else {
        SendEvent(code, arg);
    }
    Release();
    return 0;
}

void DownloadElement::Complete() {
    // Done before anyone hears of it: the host or the follow-up page may
    // stop or release this element from inside the events.
    m_stream = nullptr;
    m_state = kDone;
    if (!m_doneMessage.IsEmpty()) SetCaption(m_doneMessage);
    // Cleared here so that only a stop during the events below counts. If the host calls Stop on
    // EVT_DOWNLOAD_DONE, neither the command nor the follow-up page is sent.
    m_stopped = false;
    ZelString path(m_file);
    SendEvent(EVT_DOWNLOAD_DONE, &path);
    if (!m_stopped && !m_successMessage.IsEmpty()) {
        ZelString command(m_successMessage);
        SendEvent(EVT_COMMAND, &command);
    }
    if (!m_stopped && !m_successHref.IsEmpty()) {
        ZelString url(m_successHref);
        SendEvent(EVT_NAVIGATE_URL, &url);
    }
}

int32_t DownloadElement::OnStreamEvent(int32_t code, intptr_t, int32_t) {
    // Held because Complete sends events that may drop the last outside reference.
    AddRef();
    switch (code) {
        case STREAM_ERROR:
        case STREAM_FAILED:
            m_stream = nullptr;
            SetCaption(m_failMessage);
            m_state = kFailed;
            break;
        case STREAM_COMPLETE:
            Complete();
            break;
        default:
            break;
    }
    Release();
    return 0;
}

int32_t DownloadElement::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) {
    m_stream = stream;
    return 0;
}

int32_t DownloadElement::UpdateProgress() {
    if (m_state != kLoading || !m_stream || !m_bar) return 0;
    int32_t length = m_stream->GetLength();
    int32_t loaded = m_stream->GetLoaded();
    // With no length known or nothing loaded yet, the bar stays as it was. At 200 of 1000 bytes it
    // gets maximum 1000 and position 200.
    if (length <= 0 || loaded <= 0) return 0;
    m_bar->SetMax(length);
    m_bar->SetPosition(loaded);
    return 0;
}
