#pragma once
#include <cstdint>

#include "document/Element.h"
#include "image/ImageLoadListener.h"
#include "zelcore/ZelPoint.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class DecodeInfo;
class UrlImage;
class VekUCPanel;

// The element of img and hr. An img is a panel showing a picture: one the
// host gives by number ("id"), or one loaded from "src". While an "http://"
// picture loads, the host's placeholder picture is shown, and a picture that
// fails is replaced once by the host's failure picture (neither on an 8-bit
// canvas). An hr is a rule panel of the skin's rule frame on a row of its
// own, with a 2-pixel gap row above and below.
//
// Sizes from markup and the products made of them are worked out in 64 bits;
// a wanted size with a side outside 1..8192 gives way to the natural size.
class ImageElement : public Element, public ImageLoadListener {
public:
    static constexpr const char16_t* kPlaceholderName = u"stddlimg.ark";
    static constexpr const char16_t* kFailureName = u"stddlfail.rle";
    static constexpr int32_t kMaxSide = 8192;
    static constexpr int32_t kGapHeight = 2;
    // How the display size is chosen.
    enum SizeMode : int32_t { kSizeAttributes = 1, kSizeNatural = 2, kSizeCell = 3 };

    static Element* Create();

    void Free() override;
    void Releasei() override { delete this; }
    // A "src" whose first folder is "dir" comes resolved against the page.
    int32_t GetOwnAttribute(const char16_t* name, ZelString& out) override;
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    void Stop() override;

    // Loads url into the panel's image, making the image on the first call;
    // -1 when no image is to be had or it cannot start.
    int32_t LoadImage(const ZelString& url);
    int32_t OnImageEvent(int32_t code, intptr_t argument) override;

private:
    ImageElement();
    ~ImageElement() override = default;

    void ParseImage();
    void ParseRule();
    void AddGapRow();
    void AnswerSizeQuery(DecodeInfo* info);
    int32_t CanvasBits() const;
    // The host's folder of built-in pictures; empty when it gives none.
    ZelString ImageFolder() const;
    // Places the panel in the row; false (and the panel released) when the
    // row refuses it.
    bool Place(VekUCPanel* panel);

    int32_t m_sizeMode = kSizeNatural;
    ZelPoint m_size;
    VekUCPanel* m_node = nullptr;  // the page view's node tree owns it
    ZelRef<UrlImage> m_image;
    int32_t m_placeholderShown = 0;
    ZelString m_pendingUrl;
};
