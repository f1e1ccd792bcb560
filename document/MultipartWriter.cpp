/*
 * Builds a form submission body in memory and writes it to a ByteBuffer. Write draws candidates
 * from NextBoundary until one is absent from the content of each part, then Body lays the parts
 * out around it. The boundary is passed back because the request's content type header has to name
 * the same one.
 */
#include "document/MultipartWriter.h"

#include <algorithm>

#include "core/host/ByteBuffer.h"
#include "zelcore/ZelOSUtil.h"

namespace {

const char kCrLf[] = "\r\n";

bool Holds(const std::string& text, const std::string& boundary) { return text.find(boundary) != std::string::npos; }

}  // namespace

std::string MultipartWriter::NextBoundary(int32_t& state) {
    ZelOSUtil::Random(&state);
    // A negative state leaves a negative remainder: -35 gives -15 + 10 = -5, which the clamp below
    // turns into no dashes instead of a huge size_t.
    int32_t dashes = state % 20 + 10;
    std::string boundary(size_t(std::max(dashes, 0)), '-');
    for (int i = 0; i < 2; ++i) {
        ZelOSUtil::Random(&state);
        boundary += std::to_string(state).substr(0, 7);
    }
    return boundary;
}

std::string MultipartWriter::ContentTypeFor(const ZelString& path) {
    std::string ext = path.GetFileExt().ToLower().ToUtf8String();
    if (ext == "jpg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "txt") return "text/plain";
    return "application/" + ext;
}

ZelString MultipartWriter::EscapeHeaderText(const ZelString& text) {
    ZelString out;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t c = *text.GetAt(i);
        if (c == u'"') out += u"%22";
        else if (c == u'\r') out += u"%0D";
        else if (c == u'\n') out += u"%0A";
        else out += c;
    }
    return out;
}

std::string MultipartWriter::Body(const std::vector<Part>& parts, const std::string& boundary) {
    std::string body;
    for (const Part& part : parts) {
        body += "--" + boundary + kCrLf;
        body += "Content-Disposition: form-data; name=\"" + EscapeHeaderText(part.name).ToUtf8String() + "\"";
        if (part.file) {
            body += "; filename=\"" + EscapeHeaderText(part.fileName).ToUtf8String() + "\"" + kCrLf;
            body += "Content-Type: " + part.contentType + kCrLf + kCrLf;
            body.append(part.bytes.begin(), part.bytes.end());
        } else {
            body += std::string(kCrLf) + kCrLf + part.value.ToUtf8String();
        }
        // This line break belongs to the delimiter that follows, not to the content, so a part's
        // bytes keep their exact length.
        body += kCrLf;
    }
    // With no parts, this closing delimiter is the whole body.
    body += "--" + boundary + "--" + kCrLf;
    return body;
}

void MultipartWriter::Write(const std::vector<Part>& parts, int32_t seed, std::string& boundary, ByteBuffer& out) {
    auto collides = [&](const std::string& b) {
        for (const Part& part : parts) {
            // The search runs over the same bytes that Body writes, so a text value is converted
            // to UTF-8 first.
            std::string bytes = part.file ? std::string(part.bytes.begin(), part.bytes.end()) : part.value.ToUtf8String();
            if (Holds(bytes, b)) return true;
        }
        return false;
    };
    // NextBoundary advances seed, which is Write's own copy, so a retry goes on from the new
    // state.
    do boundary = NextBoundary(seed);
    while (collides(boundary));
    std::string body = Body(parts, boundary);
    out.Reserve(int64_t(body.size()));
    out.WriteBytes(body.data(), int32_t(body.size()), false);
}
