// The collected error box: the layout of the collected text, read from the
// one warning box shown when the collector goes, and no box for nothing.
#include "Bench/ScopedErrorMessageBox.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <Poco/Exception.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

// Entries are separated by line breaks. A context stands on a line of its own with a colon, and
// each line of its message follows three spaces further in.
TEST(ScopedErrorMessageBoxTest, Layouts)
{
    struct Case
    {
        const char* what;
        std::function<void(ScopedErrorMessageBox&)> fill;
        QString expected;
    };
    const Case cases[] = {
        {"two contexts, the second with a two-line message",
         [](ScopedErrorMessageBox& box)
         {
             box.pushError("A", "x");
             box.pushError("B", "y\nz");
         },
         "A:\n   x\nB:\n   y\n   z"},
        {"no context: the message alone, no colon",
         [](ScopedErrorMessageBox& box) { box.pushError("", "x"); }, "x"},
        {"no message: the context alone",
         [](ScopedErrorMessageBox& box) { box.pushError("A", ""); }, "A"},
        {"an empty entry after text still separates",
         [](ScopedErrorMessageBox& box)
         {
             // The empty entry adds no text but keeps its separator: "x", a break, nothing, a
             // break, then "A:", which gives the blank line in the expected text.
             box.pushError("", "x");
             box.pushError("", "");
             box.pushError("A", "y");
         },
         "x\n\nA:\n   y"},
        {"exceptions: message, display text when it has none, what()",
         [](ScopedErrorMessageBox& box)
         {
             // The first exception gives its message, the second has none and falls back to "Not
             // found".
             box.pushException(Poco::NotFoundException("plug-in 'Lua'"), "Loading");
             box.pushException(Poco::NotFoundException(), "Unloading");
             // The two escaped bytes are the UTF-8 form of the accented letter expected below, so
             // what() has to be read as UTF-8.
             box.pushException(std::runtime_error("bad \xc3\xa9tat"), "");
         },
         "Loading:\n   plug-in 'Lua'\nUnloading:\n   Not found\nbad \u00e9tat"},
    };
    QWidget parent;
    for (const Case& c : cases)
    {
        // One per case, so the count starts at zero. It is declared outside the inner block
        // because the box appears in the collector's destructor and needs the presenter still
        // there.
        AnsweringPresenter presenter;
        {
            ScopedErrorMessageBox box(&parent, "Loading plugins", QMessageBox::Critical);
            c.fill(box);
            EXPECT_TRUE(presenter.presented().empty()) << c.what << ": shown before the end";
        }
        // An ASSERT, since front() on an empty list is undefined.
        ASSERT_EQ(presenter.presented().size(), 1u) << c.what;
        const auto& shown = presenter.presented().front();
        EXPECT_EQ(shown.text, c.expected) << c.what;
        EXPECT_EQ(shown.title, "Loading plugins") << c.what;
        // Always a warning, whatever icon the caller kept.
        EXPECT_EQ(shown.icon, QMessageBox::Warning) << c.what;
        EXPECT_EQ(shown.buttons.size(), 1) << c.what;
        EXPECT_EQ(shown.parent, &parent) << c.what;
    }
}

TEST(ScopedErrorMessageBoxTest, NothingCollectedShowsNoBox)
{
    AnsweringPresenter presenter;
    {
        // Destroyed with nothing pushed, and also without a parent.
        ScopedErrorMessageBox box(nullptr, "Loading plugins", QMessageBox::Warning);
    }
    EXPECT_TRUE(presenter.presented().empty());
}

} // namespace
} // namespace Bench
