// Built with the undefined-behaviour checks of dynamic types, which abort the
// test on a cast to a class the object is not (yet).
#include "Util/System/Singleton.h"

#include <gtest/gtest.h>

namespace
{

struct Polymorphic
{
    virtual ~Polymorphic() = default;
};

// A polymorphic base is complete before the singleton base starts.
class After : public Polymorphic, public Util::System::Singleton<After>
{
};

// The singleton base comes first, before the object has any dynamic type.
class First : public Util::System::Singleton<First>, public Polymorphic
{
public:
    First() : seenWhileBuilt(instancePtr()) {}
    First* seenWhileBuilt;
};

template <class T> void expectPublishedWhileAlive()
{
    EXPECT_EQ(T::instancePtr(), nullptr);
    {
        T object;
        EXPECT_EQ(T::instancePtr(), &object);
        EXPECT_EQ(&T::instance(), &object);
    }
    EXPECT_EQ(T::instancePtr(), nullptr);
}

TEST(SingletonLayoutTest, PublishesTheWholeObjectWithoutCastingAPartBuiltObject)
{
    expectPublishedWhileAlive<After>();
    expectPublishedWhileAlive<First>();
}

TEST(SingletonLayoutTest, TheObjectIsPublishedToItsOwnMembers)
{
    First object;
    EXPECT_EQ(object.seenWhileBuilt, &object);
}

} // namespace
