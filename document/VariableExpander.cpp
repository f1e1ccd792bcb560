#include "document/VariableExpander.h"

#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "document/Markup.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

void VariableExpander::Expand(ZelString& text, UiMessageListener& ask) {
    // Most texts hold no "[" at all, which the wide scan tells quickest.
    if (Markup::Scan(text.GetBuffer(), 0, text.GetLength(), u'[', u'[') < 0) return;
    int32_t s = text.Find(u"[%=");
    if (s < 0) return;
    const ZelString& source = text;
    const char16_t* t = source.GetBuffer();
    ZelString out;
    int32_t copied = 0;
    while (s >= 0) {
        int32_t e = source.Find(u"%]", s + 3);
        if (e < 0) break;
        ZelString name(t + s + 3, e - s - 3);
        ZelStrings list;
        list.Add(name);
        ask.OnUiMessage(EVT_GET_VARIABLE, &list);
        const ZelString& value =
            list.GetCount() >= 2 ? *list.GetAt(1) : list.GetCount() == 1 ? *list.GetAt(0) : name;
        out += ZelString(t + copied, s - copied);
        out += value;
        copied = e + 2;
        // A value is never expanded again: the search goes on after it.
        s = source.Find(u"[%=", copied);
    }
    out += ZelString(t + copied, source.GetLength() - copied);
    text = static_cast<ZelString&&>(out);
}
