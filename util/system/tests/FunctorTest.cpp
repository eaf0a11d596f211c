#include "Util/System/Functor.h"
#include "Util/System/FactoryErrorPolicy.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using Util::System::Functor;
using Util::System::NullType;
using Util::System::Seq;

namespace
{

int twice(int value)
{
    return 2 * value;
}

void appendTo(std::string& target, const std::string& text, int times)
{
    for (int i = 0; i < times; ++i)
        target += text;
}

struct Counter
{
    void bump() { ++_count; }
    int add(int step) { return _count += step; }
    int _count = 0;
};

TEST(FunctorTest, CallsFunctionsAndMemberFunctions)
{
    Functor<int, Seq<int>> doubler(&twice);
    EXPECT_EQ(doubler(21), 42);

    // Reference arguments reach the function as references.
    Functor<void, Seq<std::string&, const std::string&, int>> append(&appendTo);
    std::string text;
    append(text, "ab", 2);
    EXPECT_EQ(text, "abab");

    Counter counter;
    Functor<void> bump(&counter, &Counter::bump);
    bump();
    bump();
    Functor<int, Seq<int>> add(&counter, &Counter::add);
    EXPECT_EQ(add(10), 12);
    EXPECT_EQ(counter._count, 12);
}

TEST(FunctorTest, CopiesOwnTheirOwnImplementation)
{
    Counter counter;
    std::unique_ptr<Functor<void>> original(new Functor<void>(&counter, &Counter::bump));
    Functor<void> copy(*original);
    Functor<void> assigned;
    assigned = *original;
    EXPECT_NE(copy.getImpl(), original->getImpl());

    // What a callback holder keeps: a clone of the implementation.
    std::unique_ptr<Functor<void>::Impl> kept = original->cloneImpl();
    original.reset();
    copy();
    assigned();
    (*kept)();
    EXPECT_EQ(counter._count, 3);
}

TEST(FunctorTest, EmptyFunctorHasNoImplementationAndRefusesCalls)
{
    Functor<void, NullType> empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.cloneImpl(), nullptr);
    EXPECT_THROW(empty(), Poco::NullPointerException);

    Functor<int, Seq<int>> fromNull(static_cast<int (*)(int)>(nullptr));
    EXPECT_TRUE(fromNull.isEmpty());
}

TEST(FactoryErrorPolicyTest, UnknownKeyRaisesUnknownType)
{
    using Policy = Util::System::DefaultFactoryErrorPolicy<std::string, int>;
    try
    {
        Policy::onUnknownType("Plot");
        FAIL() << "no exception";
    }
    catch (const Policy::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Unknown Type");
    }
}

} // namespace
