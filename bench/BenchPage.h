#pragma once
#include <cstdint>
#include <string>

// A page of sections, each a heading and a paragraph of words, of about
// bytes in all.
inline std::string MakeBenchPage(int64_t bytes) {
    std::string page = "<html><head><title>Bench</title></head><body>";
    for (int n = 0; int64_t(page.size()) < bytes; ++n) {
        page += "<h2>Section " + std::to_string(n) + "</h2>";
        for (int w = 0; w < 60; ++w) page += "word" + std::to_string(w % 7) + " ";
        page += "<pre>a line of preformatted text\n</pre>";
    }
    return page + "</body></html>";
}

// A page of paragraphs of words and links, some of them long enough to wrap
// over rows, of about bytes in all.
inline std::string MakeLinkPage(int64_t bytes) {
    std::string page = "<html><head><title>Links</title></head><body>";
    for (int n = 0; int64_t(page.size()) < bytes; ++n) {
        page += "<p>";
        for (int w = 0; w < 12; ++w) page += "word" + std::to_string(w % 7) + " ";
        page += "<a href=\"#s" + std::to_string(n) + "\">link " + std::to_string(n) + "</a> more words ";
        page += "<a href=\"#t" + std::to_string(n) + "\">a longer link that wraps over the end of its row</a>";
        page += "</p>";
    }
    return page + "</body></html>";
}
