// Links shown by panels: web and mail links reach the desktop, every other
// scheme is left (logged), also when a label's link is activated.
#include "Bench/LinkOpener.h"
#include "Bench/Testing/UrlRecorder.h"

#include <QDesktopServices>
#include <QLabel>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

// Registers a UrlRecorder as Qt's handler for six schemes, so that a link passed to
// QDesktopServices is noted in recorder.opened instead of starting a program. The tests then
// compare what LinkOpener reports with what was recorded. Qt keeps these handlers for the whole
// process, which is why the destructor takes them out again.
class LinkOpenerTest : public ::testing::Test
{
protected:
    LinkOpenerTest()
    {
        // Qt calls the handler by its slot name, so "open" must match a slot of the recorder. The
        // refused schemes are registered too, otherwise a link let through by mistake would go
        // unrecorded.
        for (const char* scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    ~LinkOpenerTest() override
    {
        for (const char* scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const QUrl& url : recorder.opened)
            urls.push_back(url.toString().toStdString());
        return urls;
    }

    static constexpr const char* Schemes[] = {"http", "https", "mailto",
                                              "file", "myapp", "javascript"};
    Testing::UrlRecorder recorder;
};

TEST_F(LinkOpenerTest, OnlyWebAndMailLinksReachTheDesktop)
{
    struct Case
    {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org/a?b=1", true},
        {"https://example.org/", true},
        {"HTTPS://example.org/upper", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"myapp://run?cmd=x", false},
        {"javascript:alert(1)", false},
        {"relative/path.html", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        recorder.opened.clear();
        EXPECT_EQ(LinkOpener::open(c.link), c.opened) << c.link;
        // Catches a link reported as opened but not handed over, or handed over twice.
        EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0) << c.link;
    }
}

TEST_F(LinkOpenerTest, AnAttachedLabelOpensItsLinksThroughTheRule)
{
    QLabel label;
    // Switched on first, so the check below shows that attach() turned it off.
    label.setOpenExternalLinks(true);
    LinkOpener::attach(label);
    EXPECT_FALSE(label.openExternalLinks());
    emit label.linkActivated("file:///etc/passwd");
    emit label.linkActivated("https://example.org/");
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.org/"}));
}

} // namespace
} // namespace Bench
