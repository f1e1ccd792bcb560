#pragma once
#include <cstdint>

#include "document/Element.h"
#include "document/MultipartWriter.h"

struct PageRequest;

// The element of "form": a submit button's request (EVT_NAVIGATE_REQUEST)
// that reaches it becomes a submission of the named fields below it, as a
// GET query, a URL-encoded POST body or a multipart POST body.
class FormElement : public Element {
public:
    enum Method : int32_t { kGet = 0, kPost = 1 };
    // What one submission may carry: files past it fail the submission.
    static constexpr int64_t kMaxUpload = int64_t(32) << 20;

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // Takes EVT_NAVIGATE_REQUEST (whatever it holds) and submits.
    int32_t HandleEvent(uint32_t code, void* arg) override;
    void Submit();

    // The request a submission sends, or false when it cannot be made (a
    // file that cannot be read whole, or uploads past kMaxUpload).
    bool BuildRequest(PageRequest& request);
    const ZelString& GetAction() const { return m_action; }

private:
    FormElement() { m_kind = KIND_FORM; }
    ~FormElement() override = default;
    // "name=value" pairs joined by "&", both URL-encoded.
    ZelString PairText(const PtrList& fields);
    // A file field's part; false when its file cannot be read whole within
    // what the submission has left.
    static bool ReadFilePart(const ZelString& path, MultipartWriter::Part& part, int64_t& room);

    ZelString m_action;
    int32_t m_method = kGet;
    int32_t m_multipart = 0;
};
