// The failure guard of the main window's commands: the text of each kind of
// failure, the context before it, and that the box never reads markup.
#include "Bench/CommandGuard.h"
#include "Bench/Testing/AnsweringPresenter.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Bench
{
namespace
{

using Testing::AnsweringPresenter;

// One row of the failure table. The work is wrapped in std::function so that lambdas throwing
// unrelated types, even a plain int, fit one array and run through the same checks.
struct FailureCase
{
    const char* name;
    // Run inside the guard, not while the table is built, so the throw happens where it is to be
    // caught.
    std::function<void()> work;
    QString context;
    QString text; // of the box; empty when the work succeeds
};

TEST(CommandGuardTest, ShowsEachFailureWithItsContext)
{
    const FailureCase cases[] = {
        {"poco", [] { throw Poco::NotFoundException("'x' is missing"); }, "Unable to open 'p'",
         "Unable to open 'p': Not found: 'x' is missing"},
        {"poco without message", [] { throw Poco::IOException(); }, "Ctx", "Ctx: I/O error"},
        {"standard", [] { throw std::runtime_error("disk full"); }, "Ctx", "Ctx: disk full"},
        {"unknown", [] { throw 42; }, "Ctx", "Ctx: Unknown error"},
        {"no context", [] { throw std::runtime_error("disk full"); }, "", "disk full"},
        {"success", [] {}, "Ctx", ""},
    };
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new presenter for each row keeps presented() down to the boxes of that row.
        AnsweringPresenter presenter;
        // The result is true only when the work ends without throwing. An empty expected text
        // marks that case, so the "success" row wants true and no box.
        const bool ran = CommandGuard::run(nullptr, "Saving error", c.context, c.work);
        EXPECT_EQ(ran, c.text.isEmpty());
        if (c.text.isEmpty())
        {
            EXPECT_TRUE(presenter.presented().empty());
            continue;
        }
        // Fatal on purpose: front() below needs at least one entry.
        ASSERT_EQ(presenter.presented().size(), 1u);
        const Testing::PresentedDialog& box = presenter.presented().front();
        EXPECT_EQ(box.title, "Saving error");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.buttons, QStringList{"OK"});
    }
}

TEST(CommandGuardTest, NamesInTheTextAreNeverMarkup)
{
    AnsweringPresenter presenter;
    // Tags stand in both the context and the exception's message, since either could make Qt's
    // automatic format detection treat the text as rich text.
    CommandGuard::run(nullptr, "Loading error", "Unable to open project file '<b>x</b>'",
                      [] { throw std::runtime_error("<i>bad</i>"); });
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented().front().textFormat, Qt::PlainText);
}

} // namespace
} // namespace Bench
