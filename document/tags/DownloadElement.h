#pragma once
#include <cstdint>

#include "document/Element.h"
#include "net/StreamListener.h"
#include "view/ProgressSource.h"
#include "zelcore/ZelString.h"

class ProgressBar;
class ResourceStream;

// The element of "downurl": downloads its href into the install folder of
// the save folder while the page shows a progress bar and a cancel button.
// A finished download is reported to the host with its path, then the tag's
// command is sent and its follow-up page opened; a failure shows on the bar.
class DownloadElement : public Element, public StreamListener, public ProgressSource {
public:
    enum State : int32_t { kIdle = 0, kLoading = 1, kDone = 2, kFailed = 3 };
    static constexpr const char16_t* kCancelCommand = u"WDLBack";
    // The name of a download whose URL has no path at all.
    static constexpr const char16_t* kFallbackName = u"ZELDOWNLOAD.SIS";
    static constexpr int32_t kPriority = 128;

    static Element* Create();

    void Free() override;
    void Releasei() override { delete this; }
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    // Takes the request off the queue and aborts a running transfer.
    void Stop() override;
    // The cancel command ("WDLBack" from any descendant) stops the download,
    // then goes back or opens onclick; everything else goes on up.
    int32_t HandleEvent(uint32_t code, void* arg) override;

    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;
    int32_t UpdateProgress() override;

    // The name a download is written under: target when the tag has one,
    // else the last segment of the URL's path (the fallback name for a URL
    // without "/"). Empty when the name would not name a file of the folder
    // itself: empty, ".", "..", or holding "/", "\", ":" or a 0 unit.
    static ZelString FileName(const ZelString& url, const ZelString* target);

    int32_t GetState() const { return m_state; }
    // The destination path; empty when the download was refused.
    const ZelString& GetFile() const { return m_file; }

private:
    DownloadElement() = default;
    ~DownloadElement() override = default;

    void MakeBar(uint32_t colour, bool explicitColour);
    // The destination in the install folder (made when missing); false when
    // there is none to write to.
    bool PickDestination();
    void MakeCancelButton(const ZelString& caption);
    void SetCaption(const ZelString& caption);
    void Complete();

    int32_t m_state = kIdle;
    ResourceStream* m_stream = nullptr;  // the manager's, from its open to its end
    ProgressBar* m_bar = nullptr;        // the page view's node tree owns it
    bool m_stopped = false;
    ZelString m_file;
    ZelString m_onclick;
    ZelString m_successMessage;
    ZelString m_successHref;
    ZelString m_failMessage;
    ZelString m_doneMessage;
};
