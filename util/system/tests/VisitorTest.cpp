/*
 * Checks the order in which a visitable object looks for a visitor's overload. Each accept offers
 * the object as its own class first and, if the visitor does not handle that, passes it to the
 * next level it names; the last level turns to the catch-all. Visitors note what reached them in a
 * string, the catch-all in a static counter that the test resets first.
 */
#include "Util/System/Visitor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A two-level accept chain: Derived falls back to Root, Root to the policy.
struct RecordingCatchAll
{
    static int calls;
    template <class Visitable>
    static void onUnknownVisitor(const Visitable&, Util::System::AbstractVisitor&)
    {
        ++calls;
    }
};
int RecordingCatchAll::calls = 0;

class Root : public Util::System::AbstractVisitable<void, void, RecordingCatchAll, 1>
{
public:
    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        // The object counts as a Root here even when it is a Derived, so a call that fell back
        // reaches the Root overload.
        if (!visitIfHandled(*this, visitor))
            catchAll(*this, visitor);
    }
};

class Middle : public Root
{
};

class Derived : public Middle
{
public:
    // Falls back to Root, skipping Middle.
    void accept(Util::System::AbstractVisitor& visitor) const override
    {
        // The qualified call below is not virtual; a plain accept would come back to this function
        // without end.
        if (!visitIfHandled(*this, visitor))
            Root::accept(visitor);
    }
};

struct DerivedAndRootVisitor : Util::System::AbstractVisitor,
                               Util::System::Visitor<Derived>,
                               Util::System::Visitor<Root>
{
    void visit(const Derived&) override { seen += "Derived "; }
    void visit(const Root&) override { seen += "Root "; }
    std::string seen;
};

struct MiddleAndRootVisitor : Util::System::AbstractVisitor,
                              Util::System::Visitor<Middle>,
                              Util::System::Visitor<Root>
{
    void visit(const Middle&) override { seen += "Middle "; }
    void visit(const Root&) override { seen += "Root "; }
    std::string seen;
};

struct NoVisitor : Util::System::AbstractVisitor
{
};

TEST(VisitorTest, DispatchFollowsTheFallbackChainThenTheCatchAll)
{
    RecordingCatchAll::calls = 0;
    const Derived derived;
    const Root root;

    DerivedAndRootVisitor both;
    derived.accept(both);
    root.accept(both);
    EXPECT_EQ(both.seen, "Derived Root ");

    MiddleAndRootVisitor middle;
    derived.accept(middle);
    EXPECT_EQ(middle.seen, "Root ") << "the chain names its fall-back, not every base";

    NoVisitor none;
    derived.accept(none);
    // One in total since the reset, so the three earlier accepts were handled without the
    // catch-all.
    EXPECT_EQ(RecordingCatchAll::calls, 1);
}

} // namespace
