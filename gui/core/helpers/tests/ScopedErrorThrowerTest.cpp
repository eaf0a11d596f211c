// The collected-errors thrower: the layout of its text, nesting, and no throw
// while another exception is unwinding.
#include "Bench/ScopedErrorThrower.h"

#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

// The text the thrower throws when its scope ends, or "none".
std::string thrown(const std::string& title, const std::function<void(ScopedErrorThrower&)>& fill)
{
    // The thrower must live inside the try block: it throws from its destructor at the closing
    // brace, and only a handler around that scope can catch it.
    try
    {
        ScopedErrorThrower thrower(title);
        fill(thrower);
    }
    catch (const Poco::RuntimeException& e)
    {
        // The bare message, without the exception name that displayText would put in front. Any
        // type other than Poco::RuntimeException passes through and fails the test.
        return e.message();
    }
    // Reached only when the scope ended without a throw.
    return "none";
}

TEST(ScopedErrorThrowerTest, Layouts)
{
    struct Case
    {
        const char* what;
        std::string title;
        std::function<void(ScopedErrorThrower&)> fill;
        std::string expected;
    };
    // A single plain entry follows the title on the same line, as in "Switching version: M".
    // Several entries, or one with context and message, go on lines of their own, three spaces
    // deeper per level: the title, then "K:" at three, then "x" and "y" at six. Without a title
    // the outer level falls away. An entry with no text still counts as a failure and gives "T: ".
    const Case cases[] = {
        {"nothing recorded", "T", [](ScopedErrorThrower&) {}, "none"},
        {"untitled, one entry", "", [](ScopedErrorThrower& t) { t.pushError("A"); }, "A"},
        {"titled, one entry", "Switching version", [](ScopedErrorThrower& t) { t.pushError("M"); },
         "Switching version: M"},
        {"titled, two entries", "Switching version",
         [](ScopedErrorThrower& t)
         {
             t.pushError("M1");
             t.pushError("M2");
         },
         "Switching version:\n   M1\n   M2"},
        {"context and a two-line message", "T",
         [](ScopedErrorThrower& t) { t.pushError("x\ny", "K"); }, "T:\n   K:\n      x\n      y"},
        {"context alone", "", [](ScopedErrorThrower& t) { t.pushError("", "K"); }, "K"},
        {"empty entry still fails", "T", [](ScopedErrorThrower& t) { t.pushError(""); }, "T: "},
        {"untitled, several", "",
         [](ScopedErrorThrower& t)
         {
             // With no title the entries start at the left edge, and only the message below the
             // context K is indented.
             t.pushError("a");
             t.pushError("b", "K");
         },
         "a\nK:\n   b"},
        {"Poco exception message", "T",
         [](ScopedErrorThrower& t) { t.pushException(Poco::NotFoundException("gone"), "K"); },
         "T:\n   K:\n      gone"},
        {"Poco exception without message", "T",
         [](ScopedErrorThrower& t) { t.pushException(Poco::NotFoundException()); }, "T: Not found"},
        {"standard exception", "T",
         [](ScopedErrorThrower& t) { t.pushException(std::runtime_error("bad")); }, "T: bad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thrown(c.title, c.fill), c.expected) << c.what;
}

TEST(ScopedErrorThrowerTest, NestedThrowersIndentEachLevel)
{
    // The inner text arrives as one message of several lines, and the outer thrower indents every
    // line of it. "   bad file 1" from the inner level becomes "      bad file 1".
    const std::string text =
        thrown("Synchronizing plugins",
               [](ScopedErrorThrower& outer)
               {
                   for (const char* folder : {"/a", "/b"})
                   {
                       // Inside the loop, so the failure for "/a" is collected and "/b" still gets
                       // its turn.
                       try
                       {
                           // Throws at the end of the try block, after both entries were pushed,
                           // so the handler receives them as one exception.
                           ScopedErrorThrower inner(std::string("Scanning ") + folder);
                           inner.pushError("bad file 1");
                           inner.pushError("bad file 2");
                       }
                       catch (const Poco::Exception& e)
                       {
                           outer.pushException(e);
                       }
                   }
               });
    EXPECT_EQ(text, "Synchronizing plugins:\n"
                    "   Scanning /a:\n"
                    "      bad file 1\n"
                    "      bad file 2\n"
                    "   Scanning /b:\n"
                    "      bad file 1\n"
                    "      bad file 2");
}

TEST(ScopedErrorThrowerTest, ExceptionAlreadyOnItsWayGoesOn)
{
    try
    {
        // Made before the exception below is raised, so its destructor runs while that one unwinds
        // the stack.
        ScopedErrorThrower thrower("T");
        thrower.pushError("dropped");
        // An exception that leaves a destructor during unwinding ends the program through
        // std::terminate. The thrower therefore has to give up its own entry and let this one go
        // on.
        throw std::logic_error("first");
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "first");
    }
    catch (...)
    {
        FAIL() << "the thrower replaced the exception";
    }
}

// A thrower that lives inside a destructor run by unwinding still throws its
// own failure: only an exception raised after it was made stops it.
TEST(ScopedErrorThrowerTest, ThrowerMadeDuringUnwindingStillReports)
{
    // Lives outside the try block, as the Cleanup object that fills it is gone by the time it is
    // checked.
    std::string seen;
    struct Cleanup
    {
        std::string& seen;
        ~Cleanup()
        {
            // A destructor is noexcept by default, so the thrower's exception must be caught
            // within it.
            try
            {
                // Here the outer exception was under way before the thrower was made. Merely
                // asking whether some exception is in flight would silence it. What counts is
                // whether a new one came up during its lifetime.
                ScopedErrorThrower thrower("Cleanup");
                thrower.pushError("failed");
            }
            catch (const Poco::RuntimeException& e)
            {
                seen = e.message();
            }
        }
    };
    try
    {
        // Destroyed by the throw on the next line, which is what puts its destructor into the
        // unwinding.
        Cleanup cleanup{seen};
        throw std::logic_error("first");
    }
    catch (const std::logic_error&)
    {
    }
    EXPECT_EQ(seen, "Cleanup: failed");
}

} // namespace
} // namespace Bench
