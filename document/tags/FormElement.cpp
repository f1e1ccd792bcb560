/*
 * Turns the named fields below a form into a page request and sends it upward. A navigate request
 * that reaches the form is swallowed and replaced by Submit, which has BuildRequest collect the
 * fields and write them as query text, an encoded body or multipart parts. Nothing is sent when
 * BuildRequest fails, so an unreadable upload stops the whole submission.
 */
#include "document/tags/FormElement.h"

#include "core/PtrList.h"
#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "document/Markup.h"
#include "document/PageContext.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelStream.h"

namespace {

// Overwrites an existing Content-Type line in place, so a request carries one such header rather
// than two. The 14 is the length of "Content-Type: ".
void SetContentType(PageRequest& request, const ZelString& value) {
    ZelString line = ZelString(u"Content-Type: ") + value;
    for (int32_t i = 0; i < request.requestHeaders.GetCount(); ++i) {
        ZelString* existing = request.requestHeaders.GetAt(i);
        if (existing->Left(14) == u"Content-Type: ") {
            *existing = line;
            return;
        }
    }
    request.requestHeaders.Add(line);
}

}  // namespace

Element* FormElement::Create() { return new FormElement(); }

int32_t FormElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // The page's own URL is the default: a form with no action, or an empty one, submits to the
    // page it stands on.
    if (GetPage()) m_action = GetPage()->request.url;
    ZelString value;
    GetOwnAttribute(u"method", value);
    if (value == u"post") m_method = kPost;
    else if (value == u"get") m_method = kGet;
    if (GetOwnAttribute(u"action", value) == 0 && !value.IsEmpty()) m_action = value;
    ResolveUrl(m_action);
    if (m_method == kPost && GetOwnAttribute(u"enctype", value) == 0 && value == u"multipart/form-data")
        m_multipart = 1;
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}

int32_t FormElement::HandleEvent(uint32_t code, void* arg) {
    if (code != EVT_NAVIGATE_REQUEST) return Element::HandleEvent(code, arg);
    AddRef();
    Submit();
    Release();
    return 0;
}

ZelString FormElement::PairText(const PtrList& fields) {
    ZelString text;
    for (int32_t i = 0; i < fields.GetCount(); ++i) {
        auto* field = static_cast<Element*>(fields.GetAt(i));
        if (i) text += u'&';
        text += UrlEncode(field->GetName());
        text += u'=';
        text += UrlEncode(field->GetValue());
    }
    return text;
}

// room is the budget shared by all files of one submission and shrinks with each file read. With
// 32 MB to start, a 20 MB file leaves 12 MB, so a second file of 13 MB returns false.
bool FormElement::ReadFilePart(const ZelString& path, MultipartWriter::Part& part, int64_t& room) {
    part.fileName = path.GetFileName();
    part.contentType = MultipartWriter::ContentTypeFor(path);
    if (path.IsEmpty()) return true;
    ZelRef<ZelStream> stream = ZelRef<ZelStream>::Adopt(ZelStream::Create(path, ZelStream::kRead));
    // A file that does not open is sent without content, as an empty path is.
    if (!stream) return true;
    bool whole = false;
    if (stream->Seek(0, ZelStream::kSeekEnd) == 0) {
        int64_t size = stream->Tell();
        if (size >= 0 && size <= room && stream->Seek(0, ZelStream::kSeekSet) == 0) {
            part.bytes.resize(size_t(size));
            // Read is asked for one block of the full size, so 1 means the whole file arrived. An
            // empty file counts as whole without a read.
            whole = size == 0 || stream->Read(part.bytes.data(), int32_t(size), 1) == 1;
            room -= size;
        }
    }
    stream->Close();
    return whole;
}

bool FormElement::BuildRequest(PageRequest& request) {
    PtrList fields;
    // Starts at the children, so the form's own name is not collected. Flag 1 makes submit buttons
    // count only when they were clicked.
    for (Element* child = m_firstChild; child; child = child->GetNext()) child->CollectNamed(fields, 1);
    request.url = m_action;
    request.post = m_method == kPost ? 1 : 0;
    // Without fields the action is requested as it stands: no "?" is added, and a POST goes out
    // with no body or content type.
    if (fields.GetCount() == 0) return true;
    if (m_multipart) {
        std::vector<MultipartWriter::Part> parts(size_t(fields.GetCount()));
        int64_t room = kMaxUpload;
        for (int32_t i = 0; i < fields.GetCount(); ++i) {
            auto* field = static_cast<Element*>(fields.GetAt(i));
            MultipartWriter::Part& part = parts[size_t(i)];
            part.name = field->GetName();
            part.file = field->GetKind() == KIND_INPUT_FILE;
            if (!part.file) part.value = field->GetValue();
            else if (!ReadFilePart(field->GetValue(), part, room)) return false;
        }
        int32_t seed = int32_t(ZelOSUtil::GetTimer());
        std::string boundary;
        MultipartWriter::Write(parts, seed, boundary, request.body);
        SetContentType(request, ZelString(u"multipart/form-data; boundary=") + ZelString::FromUtf8String(boundary));
        return true;
    }
    ZelString pairs = PairText(fields);
    if (m_method == kPost) {
        std::string bytes = pairs.ToUtf8String();
        request.body.WriteBytes(bytes.data(), int32_t(bytes.size()), false);
        SetContentType(request, u"application/x-www-form-urlencoded");
    } else {
        // Pairs join a query the action already has.
        request.url += m_action.Find(u"?") >= 0 ? u'&' : u'?';
        request.url += pairs;
    }
    return true;
}

void FormElement::Submit() {
    PageRequest request;
    if (BuildRequest(request)) SendEvent(EVT_NAVIGATE_REQUEST, &request);
}
