// Forms and their fields on a real page view: what each submission sends,
// byte for byte, and how the fields follow the user.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PageWorld.h"
#include "core/host/ByteBuffer.h"
#include "core/host/EventCodes.h"
#include "document/MultipartWriter.h"
#include "document/UrlTools.h"
#include "document/tags/FormElement.h"
#include "document/tags/InputElement.h"
#include "document/tags/SelectElement.h"
#include "document/tags/TextAreaElement.h"
#include "zelcore/ZelSHACode.h"
#include "support/AnsweringHostUi.h"
#include "support/TempFolder.h"
#include "vekstdui/VekUCEditBox.h"
#include "view/CheckBox.h"
#include "view/PageView.h"

namespace {

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// The requests that reached the handler: URL, POST flag, headers, body.
std::vector<std::vector<std::string>> Requests(const PageWorld& w) {
    std::vector<std::vector<std::string>> out;
    // A submit outside any form sends the event without a request. Such events are left out, so
    // the result counts real requests only.
    for (const auto& e : w.listener.events)
        if (e.code == EVT_NAVIGATE_REQUEST && e.arg) out.push_back(e.items);
    return out;
}

// Gives null for a missing name and for an element that is no input field. Most callers use the
// result at once, so the name has to be right.
InputElement* Input(PageWorld& w, const std::string& name) { return dynamic_cast<InputElement*>(w.Find(name)); }

// Types text into the field as the host's text entry would.
void Type(InputElement* field, const std::string& text) {
    auto* box = dynamic_cast<VekUCEditBox*>(field->GetNode());
    ASSERT_NE(box, nullptr);
    // Setting the text does not tell the field by itself, so the next line reports the change.
    // Cutting to the maximum length and the change event both happen there.
    box->SetText(Z(text), 0);
    field->OnEditChange(box);
}

void Submit(PageWorld& w, const std::string& button) { Input(w, button)->OnClick(0, 1, 0); }

}  // namespace

TEST(FormValues, UrlEncodingTable) {
    // Escapes use lower case hex and a space becomes %20, not a plus, while a plus stays as it is.
    // Characters above 256 are escaped byte by byte from their UTF-8 form, so U+20AC turns into
    // the three bytes e2, 82 and ac.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"x y", "x%20y"},
        {u"1+1", "1+1"},
        {u"a&b=c", "a%26b%3dc"},
        {u"\u00e9", "\u00e9"},               // up to 256 copied as it is
        {u"\u20ac", "%e2%82%ac"},
        {u"$-._", "$-._"},
        {u"\"#%'()*,/:;<>?@[\\]^`{|}~!", "%22%23%25%27%28%29%2a%2c%2f%3a%3b%3c%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d%7e%21"},
        {u"\r\n", "%0d%0a"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(ToUtf8(UrlTools::Encode(ZelString(text.c_str()))), encoded) << ToUtf8(ZelString(text.c_str()));
}

TEST(Multipart, WriterTable) {
    using Part = MultipartWriter::Part;
    Part text;
    text.name = u"q";
    text.value = u"hi";
    Part hostile;
    // Written as it is, the quote would end the name and the line break would start a header line
    // of its own. The writer has to turn them into %22, %0D and %0A, in upper case here, unlike
    // the URL encoder.
    hostile.name = u"a\"b\r\nX-Injected: 1";
    hostile.file = true;
    hostile.fileName = u"evil\".txt";
    hostile.contentType = "text/plain";
    // A zero in the middle shows that file content is written by length and not up to the first
    // zero.
    hostile.bytes = {'x', 0, 'y'};
    // Two dashes are put before the boundary each time and two more after the last one, so the
    // boundary "--B" shows up as "----B" and "----B--".
    EXPECT_EQ(MultipartWriter::Body({text}, "--B"),
              "----B\r\nContent-Disposition: form-data; name=\"q\"\r\n\r\nhi\r\n----B--\r\n");
    const char hostileBody[] =
        "--B\r\nContent-Disposition: form-data; name=\"a%22b%0D%0AX-Injected: 1\"; "
        "filename=\"evil%22.txt\"\r\nContent-Type: text/plain\r\n\r\nx\0y\r\n--B--\r\n";
    // The length is given because the text holds a zero byte. The minus one leaves out the
    // terminator of the literal.
    EXPECT_EQ(MultipartWriter::Body({hostile}, "B"), std::string(hostileBody, sizeof hostileBody - 1));
    // The extension is compared without regard to case, and jpg becomes jpeg. One that has no
    // entry is appended to "application/", which for an empty path leaves nothing behind the
    // slash.
    const std::pair<std::u16string, std::string> types[] = {
        {u"a.jpg", "image/jpeg"}, {u"A.JPG", "image/jpeg"}, {u"b.gif", "image/gif"}, {u"c.txt", "text/plain"},
        {u"d.jpeg", "application/jpeg"}, {u"", "application/"},
    };
    for (const auto& [path, type] : types) EXPECT_EQ(MultipartWriter::ContentTypeFor(path.c_str()), type);

    // A boundary that a part holds is chosen again.
    int32_t seed = 1234, probe = 1234;
    std::string first = MultipartWriter::NextBoundary(probe);
    EXPECT_GE(first.size(), 10u);
    EXPECT_LE(first.size(), 43u);
    Part holder;
    holder.name = u"v";
    // Holding that first boundary inside the value forces Write to draw another one.
    holder.value = ZelString::FromUtf8String("text " + first + " text");
    std::string boundary;
    ByteBuffer out;
    MultipartWriter::Write({holder}, seed, boundary, out);
    EXPECT_NE(boundary, first);
    // Building the same parts with the boundary that was finally chosen must give identical bytes,
    // so the two ways of writing cannot drift apart.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetLength())),
              MultipartWriter::Body({holder}, boundary));
}

TEST(FormElement, SubmitsEveryFieldKindThreeWays) {
    TempFolder folder;
    {
        // The inner block closes the file before the form reads it; otherwise the bytes might
        // still sit in the stream's buffer.
        std::ofstream file(folder.OsPath("up.TXT"), std::ios::binary);
        // The length of 8 keeps the zero byte and the "two" behind it, which a plain C string
        // would lose.
        file << std::string("line\0two", 8);
    }
    // Holds fields that must stay out of the request as well: the unticked box c2 and the radio
    // button with value 2. The password has no value here and is typed in later.
    const std::string fields =
        "<input type=text name=t value=\"x y\"></input>"
        "<input type=password name=pw></input>"
        "<input type=checkbox name=c value=on checked></input>"
        "<input type=checkbox name=c2 value=off></input>"
        "<input type=radio name=r value=1 checked></input>"
        "<input type=radio name=r value=2></input>"
        "<input type=hidden name=h value=&#x20ac;></input>"
        "<select name=s><option value=a>A</option><option value=b checked>B</option></select>"
        "<textarea name=ta>one\ntwo</textarea>"
        "<input type=file name=f></input>"
        "<input type=submit name=go value=Go></input>";
    struct Case {
        std::string form;
        std::string url;
        std::string post;
        // The word "multipart" is only a marker, because the boundary in the real header is not
        // known beforehand.
        std::string headers;
    };
    // In page order, with the line break of the text area as %0a. The file field is there with an
    // empty value, since nobody browses in the two forms that use this string.
    const std::string pairs = "t=x%20y&pw=secret&c=on&r=1&h=%e2%82%ac&s=b&ta=one%0atwo&f=";
    const Case cases[] = {
        {"<form action=\"s?k=1\">", "http://h/s?k=1&" + pairs + "&go=Go", "0", ""},
        {"<form method=post action=s>", "http://h/s", "1", "Content-Type: application/x-www-form-urlencoded"},
        {"<form method=post enctype=multipart/form-data action=s>", "http://h/s", "1", "multipart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        AnsweringHostUi dialogs;
        // The dialog is accepted with the path below. It is only opened in the multipart case.
        dialogs.answers = {1};
        dialogs.paths = {ToUtf8(folder.Path("up.TXT"))};
        PageWorld w;
        w.host.ui = &dialogs;
        w.Load(Page(c.form + fields + "</form>"));
        Type(Input(w, "pw"), "secret");
        bool multipart = c.headers == "multipart";
        if (multipart) {
            ZelString browse(InputElement::kBrowseCommand);
            // The children of a file field are the text box and then the button. Sending the
            // command from the button takes the same way up to the field as a real click.
            w.Find("f")->GetFirstChild()->GetNext()->SendEvent(EVT_COMMAND, &browse);
            EXPECT_EQ(dialogs.asked, std::vector<std::string>{"file "});
        }
        Submit(w, "go");
        auto requests = Requests(w);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0][0], c.url);
        EXPECT_EQ(requests[0][1], c.post);
        if (c.post == "0") {
            // Everything is in the URL, so neither headers nor body may be set.
            EXPECT_EQ(requests[0][2], "");
            EXPECT_EQ(requests[0][3], "");
        } else if (!multipart) {
            EXPECT_EQ(requests[0][2], c.headers);
            EXPECT_EQ(requests[0][3], pairs + "&go=Go");
        } else {
            const std::string prefix = "Content-Type: multipart/form-data; boundary=";
            // Stops here if the header is different, because the boundary is cut from what follows
            // this prefix.
            ASSERT_EQ(requests[0][2].rfind(prefix, 0), 0u);
            std::string b = requests[0][2].substr(prefix.size());
            const std::string delimiter = "--" + b;
            std::string expected;
            // Multipart values go out as they are: the space and the euro sign are not percent
            // encoded as in the other two forms.
            auto part = [&](const std::string& name, const std::string& value) {
                expected += delimiter;
                expected += "\r\nContent-Disposition: form-data; name=\"";
                expected += name;
                expected += "\"\r\n\r\n";
                expected += value;
                expected += "\r\n";
            };
            part("t", "x y");
            part("pw", "secret");
            part("c", "on");
            part("r", "1");
            part("h", "\u20ac");
            part("s", "b");
            part("ta", "one\ntwo");
            expected += delimiter;
            // Names the file without its folder and takes the type from the extension, whose upper
            // case letters do not matter.
            expected += "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"up.TXT\"\r\n"
                        "Content-Type: text/plain\r\n\r\n";
            expected += std::string("line\0two", 8);
            expected += "\r\n";
            part("go", "Go");
            expected += delimiter;
            expected += "--\r\n";
            EXPECT_EQ(requests[0][3], expected);
        }
    }
}

TEST(FormElement, EmptyFormsAndUnknownMethods) {
    struct Case {
        std::string markup;
        std::vector<std::string> request;
    };
    // A form without named fields sends an empty request, but still as a post if it says so.
    // "POST" in capitals is not recognised and falls back to a get, the enctype counts only
    // together with a post, and a missing action means the page's own URL.
    const Case cases[] = {
        {"<form action=s><input type=submit></input></form>", {"http://h/s", "0", "", ""}},
        {"<form method=post action=s><input type=submit></input></form>", {"http://h/s", "1", "", ""}},
        {"<form method=POST action=s><input type=text name=a value=1></input><input type=submit></input></form>",
         {"http://h/s?a=1", "0", "", ""}},
        {"<form enctype=multipart/form-data action=s><input type=hidden name=a value=1></input>"
         "<input type=submit></input></form>",
         {"http://h/s?a=1", "0", "", ""}},
        {"<form><input type=submit></input></form>", {"http://h/p.html", "0", "", ""}},
    };
    for (const Case& c : cases) {
        PageWorld w;
        w.Load(Page(c.markup));
        ASSERT_NE(w.view, nullptr);
        // The only submit button is the last focus entry.
        w.view->SetFocusIndex(w.view->GetFocusCount() - 1);
        // These buttons have no name to look them up by, which is also why they add no pair to the
        // URL.
        auto* button = dynamic_cast<InputElement*>(w.view->GetFocusedElement());
        ASSERT_NE(button, nullptr) << c.markup;
        button->OnClick(0, 1, 0);
        auto requests = Requests(w);
        ASSERT_EQ(requests.size(), 1u) << c.markup;
        EXPECT_EQ(requests[0], c.request) << c.markup;
    }
}

TEST(FormElement, AFileThatCannotBeReadWholeFailsTheSubmission) {
    TempFolder folder;
    {
        std::ofstream file(folder.OsPath("big.bin"), std::ios::binary);
        // Moving to the limit and writing a single byte makes a file just one byte too long,
        // without producing all the content before it.
        file.seekp(FormElement::kMaxUpload);
        file.put('x');
    }
    AnsweringHostUi dialogs;
    dialogs.answers = {1};
    dialogs.paths = {ToUtf8(folder.Path("big.bin"))};
    PageWorld w;
    w.host.ui = &dialogs;
    w.Load(Page("<form method=post enctype=multipart/form-data action=s><input type=file name=f></input>"
                "<input type=submit name=go></input></form>"));
    ZelString browse(InputElement::kBrowseCommand);
    w.Find("f")->GetFirstChild()->GetNext()->SendEvent(EVT_COMMAND, &browse);
    Submit(w, "go");
    // No request goes out at all, rather than one with the file cut short or left out.
    EXPECT_TRUE(Requests(w).empty());
}

TEST(InputElement, ChecksRadiosAndBoxesOnlyByTheirAttribute) {
    PageWorld w;
    // The word "checked" appears as a value, as part of another word and inside a title. Only an
    // attribute of exactly that name may tick a box.
    w.Load(Page("<form><input type=checkbox name=a value=checked></input>"
                "<input type=checkbox name=b unchecked></input>"
                "<input type=checkbox name=c title=\"x checked\"></input>"
                "<input type=radio name=r value=1 checked></input><input type=radio name=r value=2 checked></input>"
                "</form><form><input type=radio name=r value=3 checked></input></form>"
                "<input type=radio name=r value=4 checked></input>"));
    PtrList all;
    w.root->FindByName(u"a", all, 0);
    EXPECT_EQ(Input(w, "a")->IsChecked(), 0);
    EXPECT_EQ(Input(w, "b")->IsChecked(), 0);
    EXPECT_EQ(Input(w, "c")->IsChecked(), 0);
    PtrList radios;
    w.root->FindByName(u"r", radios, 0);
    // The loop reads four entries, so a different count has to stop the test here.
    ASSERT_EQ(radios.GetCount(), 4);
    std::vector<int32_t> checked;
    // The list stores Element pointers without their type. The cast goes back to Element first,
    // since the address of an InputElement need not be the same.
    for (int32_t i = 0; i < 4; ++i) checked.push_back(static_cast<InputElement*>(static_cast<Element*>(radios.GetAt(i)))->IsChecked());
    // The later one of the first form wins there; other forms and no form are apart.
    EXPECT_EQ(checked, (std::vector<int32_t>{0, 1, 1, 1}));
}

TEST(InputElement, FieldsFollowTheUser) {
    PageWorld w;
    w.listener.variables["u"] = "me";
    w.Load(Page("<form><input type=text name=t maxlength=3 onchange=changed></input>"
                "<input type=password name=p attribute=shacode value=preset></input>"
                "<input type=text name=wide size=90%></input><input type=text name=bad size=\"500px\"></input>"
                "<input type=Text name=odd value=v></input></form>"));
    InputElement* t = Input(w, "t");
    // One letter more than maxlength allows. The field cuts its value to "abc" and writes the cut
    // text back into the box.
    Type(t, "abcd");
    EXPECT_EQ(t->GetValue(), ZelString(u"abc"));
    EXPECT_EQ(dynamic_cast<VekUCEditBox*>(t->GetNode())->GetText(), ZelString(u"abc"));
    EXPECT_EQ(w.listener.Names(EVT_CHANGE), std::vector<std::string>{"changed"});
    Type(t, "abc");
    EXPECT_EQ(w.listener.Names(EVT_CHANGE).size(), 1u) << "no change, no event";

    InputElement* p = Input(w, "p");
    // One star for each of the six letters. The value itself stays readable for the form, since
    // only typing puts it through the hash.
    EXPECT_EQ(dynamic_cast<VekUCEditBox*>(p->GetNode())->GetText(), ZelString(u"******"));
    EXPECT_EQ(p->GetValue(), ZelString(u"preset"));
    Type(p, "pw");
    // What the user types is replaced by its hash, written as a decimal number. The 2 is the
    // length of "pw".
    EXPECT_EQ(p->GetValue(), ZelString::FromUtf8String(std::to_string(ZelSHACode::SHA(u"pw", 2))));

    // A percentage is taken from the width of the view, whereas "500px" is no number and leaves
    // the width of the frame.
    EXPECT_EQ(Input(w, "wide")->GetNode()->GetSize().x, w.view->GetSize().x * 9 / 10);
    EXPECT_EQ(Input(w, "bad")->GetNode()->GetSize().x, 60) << "the frame's width";
    // The type is compared with its case, so "Text" matches no kind of field and the element
    // remains plain, with nothing to show.
    EXPECT_EQ(Input(w, "odd")->GetKind(), KIND_PLAIN);
    EXPECT_EQ(Input(w, "odd")->GetNode(), nullptr);
}

TEST(InputElement, AFileFieldStartsEmptyAndTakesOnlyTheChoiceOrTyping) {
    AnsweringHostUi dialogs;
    // The first dialog is cancelled and the second accepted, so the single path is used by the
    // second.
    dialogs.answers = {0, 1};
    dialogs.paths = {"\\tmp\\chosen.gif"};
    PageWorld w;
    w.host.ui = &dialogs;
    // The page tries to preset a path, once through the value attribute and once hidden inside the
    // size. Neither may reach the field. The double semicolon in the filter must not produce an
    // empty pattern.
    w.Load(Page("<form><input type=file name=f value=\"\\etc\\passwd\" filter=\"*.gif;;*.jpg\" size=\"9 value=x\">"
                "Browse</input></form>"));
    Element* f = w.Find("f");
    EXPECT_EQ(f->GetValue(), ZelString());
    Element* text = f->GetFirstChild();
    Element* button = text->GetNext();
    EXPECT_EQ(text->GetValue(), ZelString());
    EXPECT_EQ(button->GetText(), ZelString(u"Browse"));
    ZelString browse(InputElement::kBrowseCommand);
    button->SendEvent(EVT_COMMAND, &browse);  // cancelled
    EXPECT_EQ(f->GetValue(), ZelString());
    button->SendEvent(EVT_COMMAND, &browse);
    EXPECT_EQ(f->GetValue(), ZelString(u"\\tmp\\chosen.gif"));
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"file  *.gif *.jpg", "file  *.gif *.jpg"}));
    // Typing goes to the inner text box, yet the value has to show up on the file field around it,
    // as that is the one with the name.
    Type(static_cast<InputElement*>(text), "\\typed");
    EXPECT_EQ(f->GetValue(), ZelString(u"\\typed"));
}

TEST(SelectElement, OptionsChoiceAndPicker) {
    struct Case {
        std::string markup;
        std::string value;
        std::string caption;
    };
    // The select's own value picks the matching option, and among several checked ones the last
    // wins. With no choice marked the first option is taken, and with no options the given value
    // stays, without a caption.
    const Case cases[] = {
        {"<select name=s value=b><option value=a>A</option><option value=b>B</option></select>", "b", "B"},
        {"<select name=s><option value=a checked>A</option><option value=b checked>B</option></select>", "b", "B"},
        {"<select name=s>&nbsp; <option value=a>A</option></select>", "a", "A"},
        {"<select name=s value=z></select>", "z", ""},
        {"<select name=s><option value=a selected>A</option><option value=b x=\"checked\">B</option></select>", "a",
         "A"},
        {"<select name=s><dyna key=k>x</dyna></select>", "d", "D"},
    };
    for (const Case& c : cases) {
        PageWorld w;
        // Has to be set before the load, because the options come from this text while the page is
        // being read.
        w.listener.dynas["k"] = "<option value=d>D</option>";
        w.Load(Page(c.markup));
        Element* s = w.Find("s");
        EXPECT_EQ(ToUtf8(s->GetValue()), c.value) << c.markup;
        EXPECT_EQ(ToUtf8(s->GetText()), c.caption) << c.markup;
    }
    AnsweringHostUi dialogs;
    // The first answer picks option 1 and the second picks it again. 5 and -1 name no option, so
    // both leave the choice alone.
    dialogs.answers = {1, 1, 5, -1};
    PageWorld w;
    w.host.ui = &dialogs;
    w.Load(Page("<select name=s title=Pick onchange=chg><option value=a>A</option><option value=b>B</option>"
                "</select>"));
    auto* s = dynamic_cast<SelectElement*>(w.Find("s"));
    for (int i = 0; i < 4; ++i) s->OnClick(0, 1, 0);
    // The number after the @ is the option marked when the list opens. It moves from 0 to 1 after
    // the first pick and then stays.
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"pick Pick A B @0", "pick Pick A B @1", "pick Pick A B @1",
                                                       "pick Pick A B @1"}));
    EXPECT_EQ(s->GetValue(), ZelString(u"b"));
    EXPECT_EQ(w.listener.Names(EVT_CHANGE), std::vector<std::string>{"chg"}) << "only the real change";
}

TEST(TextAreaElement, ValueLinesAndMaxLength) {
    PageWorld w;
    // The value attribute wins over the content. It is decoded twice: "&amp;lt;v" first becomes
    // "&lt;v" and then "<v".
    w.Load(Page("<textarea name=a value=\"&amp;lt;v\">ignored</textarea>"
                "<textarea name=b maxlength=5 onchange=c>one\ntwo &amp; three</textarea>"));
    EXPECT_EQ(w.Find("a")->GetValue(), ZelString(u"<v"));
    Element* b = w.Find("b");
    // The text from the page is longer than maxlength=5 and is kept whole, because the limit
    // applies to edits only.
    EXPECT_EQ(b->GetValue(), ZelString(u"one\ntwo & three"));
    auto* box = dynamic_cast<VekUCEditBox*>(b->GetNode());
    ASSERT_NE(box, nullptr);
    // Without a given size the box has room for at least six rows of 16, which is 96 pixels.
    EXPECT_GT(box->GetSize().y, 6 * 16 - 1);
    box->SetText(u"0123456789", 0);
    // The call goes through the listener interface, as a change reported by the edit box would.
    static_cast<EditListener*>(dynamic_cast<TextAreaElement*>(b))->OnEditChange(box);
    EXPECT_EQ(b->GetValue(), ZelString(u"01234"));
    // Unlike a text input, the area cuts only its value to five characters and leaves what the
    // user sees in the box.
    EXPECT_EQ(box->GetText(), ZelString(u"0123456789"));
    EXPECT_EQ(w.listener.Names(EVT_CHANGE), std::vector<std::string>{"c"});
}
