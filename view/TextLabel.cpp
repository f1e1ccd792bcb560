#include "view/TextLabel.h"

#include <algorithm>
#include <string>

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCTextWraper.h"
#include "view/Geometry.h"
#include "view/PressTracker.h"
#include "view/RecordTable.h"
#include "view/SharedText.h"
#include "view/TextClickListener.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelSideTable.h"

struct TextLabel::Look {
    ZelRef<ZelFont> font;
    uint32_t colour = 0xFFFFFF;
    int32_t lineGap = 0;
    int32_t lineHeight = kDefaultLineHeight;
    int32_t users = 0;

    bool Same(const Look& o) const {
        return font.Get() == o.font.Get() && colour == o.colour && lineGap == o.lineGap && lineHeight == o.lineHeight;
    }

    // Made with the first look and ended with the last, so that nothing of
    // it outlives the labels when the library is unloaded; likewise the
    // styles'.
    static RecordTable<Look, 16>* s_table;
};

struct TextLabel::Style {
    TextClickListener* listener = nullptr;
    uint32_t look = 0;
    int32_t users = 0;

    bool Same(const Style& o) const { return listener == o.listener && look == o.look; }

    static RecordTable<Style, 256>* s_table;
};

RecordTable<TextLabel::Look, 16>* TextLabel::Look::s_table = nullptr;
RecordTable<TextLabel::Style, 256>* TextLabel::Style::s_table = nullptr;

namespace {
// Lets go of a count on the record of that number, and of the table with
// its last record.
template <class Record, uint32_t kChunk>
void DropRecord(RecordTable<Record, kChunk>*& table, uint32_t number) {
    if (!table->Drop(number)) return;
    delete table;
    table = nullptr;
}

template <class Record, uint32_t kChunk>
uint32_t ShareRecord(RecordTable<Record, kChunk>*& table, const Record& record) {
    if (!table) table = new RecordTable<Record, kChunk>;
    return table->Share(record);
}
}  // namespace

const TextLabel::Look& TextLabel::GetLook() const {
    return Look::s_table->Get(Style::s_table->Get(m_style).look);
}

void TextLabel::SetStyle(uint32_t look, TextClickListener* listener) {
    const uint32_t style = ShareRecord(Style::s_table, Style{listener, look, 0});
    if (m_style) DropStyle();
    m_style = style;
}

void TextLabel::DropStyle() {
    const uint32_t look = Style::s_table->Get(m_style).look;
    DropRecord(Style::s_table, m_style);
    DropRecord(Look::s_table, look);
}

template <typename Change>
void TextLabel::Restyle(Change change) {
    Look look = GetLook();
    change(look);
    if (look.Same(GetLook())) return;
    SetStyle(ShareRecord(Look::s_table, look), GetClickListener());
}

TextLabel::TextLabel(VekKIVEngine* engine, VekKIVFrame* frame, TextClickListener* listener)
    : VekUCNode(engine, frame) {
    MakeLeaf();
    m_mode = kMode3x3;
    Look look;
    if (frame) {
        look.font.Set(frame->fonts[0].Get());
        look.colour = frame->textColor;
    }
    if (look.font) look.lineHeight = look.font->GetMetrics(-1) + 4;
    if (frame && frame->size.y < VekKIVFrame::kMinHeight) look.lineHeight = frame->size.y;
    SetStyle(ShareRecord(Look::s_table, look), listener);
}

TextLabel::~TextLabel() {
    DropStyle();
    DropStarts();
    KeepText(nullptr, 0, 0);
}

TextLabel* TextLabel::Create(VekKIVEngine* engine, VekKIVFrame* frame, TextClickListener* listener) {
    return new TextLabel(engine, frame, listener);
}

void TextLabel::SetFont(ZelFont* font) {
    Restyle([font](Look& look) { look.font.Set(font); });
}

ZelFont* TextLabel::GetFont() const { return GetLook().font.Get(); }

void TextLabel::SetLineGap(int32_t pixels) {
    // Every label of a text run is given the gap, mostly the one it has.
    if (pixels == GetLook().lineGap) return;
    Restyle([pixels](Look& look) { look.lineGap = pixels; });
}

void TextLabel::SetClickListener(TextClickListener* listener) {
    if (listener == GetClickListener()) return;
    const uint32_t look = Style::s_table->Get(m_style).look;
    Look::s_table->Hold(look);
    SetStyle(look, listener);
}

TextClickListener* TextLabel::GetClickListener() const { return Style::s_table->Get(m_style).listener; }

void TextLabel::SetColor(uint32_t rgb) {
    Restyle([rgb](Look& look) { look.colour = rgb; });
}

uint32_t TextLabel::GetColor() const { return GetLook().colour; }

int32_t TextLabel::GetLineHeight() const { return GetLook().lineHeight; }

int32_t TextLabel::SetText(const ZelString& text) { return SetText(text.GetBuffer(), text.GetLength()); }

int32_t TextLabel::SetText(const char16_t* text, int32_t n) {
    // Wrapped as the label keeps it, narrow; the caller counts units.
    const std::string narrow = ZelNarrowText::Narrow(text, n);
    const int32_t kept = Place(narrow.data(), int32_t(narrow.size()), false);
    ZelRef<SharedText> copy;
    if (kept > 0) copy = ZelRef<SharedText>::Adopt(SharedText::Copy(narrow.data(), kept));
    KeepText(copy.Get(), 0, kept);
    return kept == int32_t(narrow.size()) ? n : ZelNarrowText::WideLength(narrow.data(), kept);
}

int32_t TextLabel::ShareText(SharedText& text, int32_t from, int32_t n, bool fitWhole) {
    const int32_t kept = Place(text.GetData() + from, n, fitWhole);
    KeepText(&text, from, kept);
    return kept;
}

std::string_view TextLabel::GetText() const {
    if (!m_source) return {};
    return std::string_view(SharedText::FromSlot(m_source)->GetData() + From(), size_t(Length()));
}

ZelString TextLabel::GetDumpText() const {
    const std::string_view text = GetText();
    return Quoted(ZelString::FromNarrow(text.data(), int32_t(text.size())));
}

int32_t TextLabel::Place(const char* text, int32_t n, bool fitWhole) {
    DropStarts();
    SetBit(kOneLine, false);
    const Look& style = GetLook();
    ZelFont* font = style.font.Get();
    if (!font) {
        if (fitWhole) SetBit(kFitWidth, true);
        return n;
    }
    const bool multiLine = Bit(kMultiLine);
    const int32_t lineHeight = style.lineHeight;
    // Reused from label to label: wrapping allocates nothing once it has
    // grown. Labels are made on the UI thread only.
    static std::vector<int32_t> ends;
    const int32_t width = m_size.x;
    int32_t lastWidth = 0;
    // Wrapping is prefix-stable, so one line is all a single-line label needs.
    VekUCTextWraper::WrapTextToEnds(font, text, n, ends, width, multiLine ? INT32_MAX : 1, &lastWidth);
    // An empty first line (a first word too long for the width) holds no
    // characters. A block of lines starts without it, and so does a label at
    // the start of its row: no row is wider, so the word starts here, cut as
    // on every later line.
    if (!ends.empty() && ends[0] == 0) {
        const bool rowStart = m_parent && m_pos.x == 0;
        if (!multiLine && rowStart) VekUCTextWraper::WrapTextToEnds(font, text, n, ends, width, 2, &lastWidth);
        if (multiLine || rowStart) ends.erase(ends.begin());
    }
    if (multiLine) {
        if (ends.empty()) {
            SetSize(ZelPoint(0, 0));
            if (fitWhole && n == 0) SetBit(kFitWidth, true);
            return 0;
        }
        if (lastWidth < width) ends.pop_back();
        const int32_t kept = ends.empty() ? 0 : ends.back();
        if (fitWhole && kept == n) SetBit(kFitWidth, true);
        KeepLines(ends);
        const int64_t lines = int64_t(ends.size());
        int64_t height = lines * lineHeight + (lines - 1) * style.lineGap;
        SetSize(ZelPoint(width, kept == 0 ? 0 : SatInt32(height)));
        return kept;
    }
    if (ends.empty()) {
        SetSize(ZelPoint(0, lineHeight));
        if (fitWhole && n == 0) SetBit(kFitWidth, true);
        return 0;
    }
    KeepLines(ends);
    if (fitWhole && ends[0] == n) SetBit(kFitWidth, true);
    // The single line is the last the wrapper measured.
    int32_t shown = width;
    if (Bit(kFitWidth)) shown = std::min(width, SatInt32(int64_t(lastWidth) + 4));
    SetSize(ZelPoint(shown, lineHeight));
    return ends[0];
}

void TextLabel::KeepText(SharedText* text, int32_t from, int32_t n) {
    SharedText* held = m_source ? SharedText::FromSlot(m_source) : nullptr;
    if (n > 0) text->AddRef();
    m_source = n > 0 ? text->GetSlot() : 0;
    if (held) held->Release();
    m_leafWord0 = n > 0 ? from : 0;
    m_leafWord1 = n > 0 ? n : 0;
}

void TextLabel::KeepLines(const std::vector<int32_t>& ends) {
    const size_t count = ends.size();
    SetBit(kOneLine, count == 1);
    if (count < 2) return;
    Starts starts = std::make_unique<int32_t[]>(count);
    starts[0] = int32_t(count - 1);
    for (size_t i = 1; i < count; ++i) starts[i] = ends[i - 1];
    ZelSideTable<Starts>::MakeIn(s_lineStarts, this) = std::move(starts);
    SetBit(kHasStarts, true);
}

ZelSideTable<TextLabel::Starts>* TextLabel::s_lineStarts = nullptr;

const int32_t* TextLabel::GetStarts() const { return Bit(kHasStarts) ? s_lineStarts->Get(this).get() : nullptr; }

void TextLabel::DropStarts() {
    if (!Bit(kHasStarts)) return;
    ZelSideTable<Starts>::DropFrom(s_lineStarts, this);
    SetBit(kHasStarts, false);
}

int32_t TextLabel::GetLineCount(const int32_t* starts) const {
    return starts ? starts[0] + 1 : (Bit(kOneLine) ? 1 : 0);
}

int32_t TextLabel::GetLineStart(const int32_t* starts, int32_t i) const {
    if (i == 0) return 0;
    return i < GetLineCount(starts) ? starts[size_t(i)] : Length();
}

void TextLabel::Paint() {
    ZelCanvas* canvas = GetCanvas();
    const Look& style = GetLook();
    ZelFont* font = style.font.Get();
    if (!m_visible || !canvas || !font) return;
    ZelPoint p;
    ClientToScreen(&p);
    ZelRect rect = RectAt(p, m_size);
    ZelRect clip;
    canvas->GetClip(&clip);
    if (!Overlaps(rect, clip)) return;
    int32_t fontHeight = font->GetMetrics(-1);
    int32_t offset = (style.lineHeight - fontHeight) / 2;
    int64_t step = int64_t(style.lineHeight) + style.lineGap;
    // Lines wholly above the clip draw nothing; start at the first that may
    // show.
    int64_t above = int64_t(clip.top) - p.y - offset - fontHeight;
    const int32_t* starts = GetStarts();
    const int32_t count = GetLineCount(starts);
    const char* text = m_source ? SharedText::FromSlot(m_source)->GetData() + From() : "";
    // The font draws units: each line is widened here, a line at a time.
    static std::u16string wide;
    int32_t first = (step > 0 && above > 0) ? int32_t(std::min<int64_t>(above / step, count)) : 0;
    VekKIVEngine* engine = GetEngine();
    const uint32_t colour = engine ? engine->ConvertColor(style.colour) : style.colour;
    for (int32_t i = first; i < count; ++i) {
        int64_t y = int64_t(p.y) + i * step + offset;
        if (y > clip.bottom) break;
        const int32_t start = GetLineStart(starts, i);
        const int32_t bytes = GetLineStart(starts, i + 1) - start;
        wide.resize(size_t(bytes));
        const char16_t* line = wide.data();
        const int32_t length = int32_t(ZelNarrowText::Widen(text + start, bytes, wide.data()) - line);
        canvas->SetFont(font);
        font->SetColor(colour);
        // The canvas's font is the label's: draw the line where it lies in
        // the text; drawing measures it too.
        const int32_t width = font->DrawText(canvas, p.x + 2, int32_t(y), line, length);
        if (Bit(kUnderline)) {
            int32_t ly = int32_t(y) + fontHeight - 1;
            // The canvas converts the line colour itself.
            canvas->SetLineColor(style.colour);
            canvas->DrawLine(p.x + 2, ly, p.x + 2 + width, ly);
        }
    }
}

int32_t TextLabel::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    // The listener may replace the page and free this label's tree; the
    // reference keeps the label until the state is written.
    AddRef();
    int32_t pressed = Bit(kPressed);
    PressTracker::Handle(*this, pressed, msg, p1, [this](int32_t state) {
        if (TextClickListener* listener = GetClickListener()) listener->OnTextClick(0, state);
    });
    SetBit(kPressed, pressed != 0);
    Release();
    return 0;
}
