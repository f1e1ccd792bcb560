#include <gtest/gtest.h>

#include "net/CacheFileName.h"
#include "support/TestSupport.h"

TEST(CacheFileName, NamesStayInsideTheFolder) {
    struct Case {
        const char16_t* url;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"lumo://srv/img/a.gif", u"lumo___srv_img_a_gif.gif"},
        {u"lumo://srv/page", u"lumo___srv_page"},
        // One name for every spelling of a URL, as its index key.
        {u"HTTP://Host/Img/A.GIF", u"http___host_img_a_gif.gif"},
        {u"http://h/x.tar.gz", u"http___h_x_tar_gz.gz"},
        // The extension comes from the last part of the path alone.
        {u"http://h/a.b/../../x", u"http___h_a_b_______x"},
        {u"http://h/a.php?x=1.2/y", u"http___h_a_php?x=1_2_y.php"},
        {u"http://h/a.gif#top", u"http___h_a_gif#top.gif"},
        {u"http://h/a.12345678", u"http___h_a_12345678.12345678"},
        // Only 1 to 8 ASCII letters and digits make an extension.
        {u"http://h/a.toolongext", u"http___h_a_toolongext"},
        {u"http://h/a.g%2f", u"http___h_a_g%2f"},
        {u"http://h/a.\u00e9", u"http___h_a_\u00e9"},
        {u"http://h/a.", u"http___h_a_"},
        {u"http://h/a.b\\..\\..\\x", u"http___h_a_b_______x"},
        {u"c:\\x\\y.TXT", u"c__x_y_txt.txt"},
        {u"..", u"__"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(CacheFileName(c.url), ZelString(c.name)) << ZelString(c.url);
}
