/*
 * Drives properties, their bag, observers and visitors through whole scenarios and checks who is
 * told of what, in which order, and who belongs to which bag. A set passes the writable check and
 * the validator, stores the value, runs the property's callback and then reaches the bag's
 * observers, who hear of it only if the value differs. Membership works both ways: the bag lists
 * the property and the property knows its bag, so either may be destroyed first without leaving
 * the other with a dangling link. Most cases share a fixture whose observer and counter record
 * these calls for comparison.
 */
#include "Weft/Core/PropertyBag.h"
#include "PropertyTestObserver.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/PropertyBagOwner.h"
#include "Weft/Core/PropertyObserver.h"
#include "Weft/Core/ScriptProperty.h"
#include "Weft/Core/StringProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

// Counts the runs of a change callback.
struct CallCounter
{
    void onChange() { ++calls; }
    int calls = 0;
};

// A bag with an observer and a counted callback on each property made here.
class PropertyBagTest : public ::testing::Test
{
protected:
    void SetUp() override { _bag.registerObserver(&_observer); }

    // Every property passed here shares the one counter, so a test that counts two properties sees
    // the sum of their callbacks.
    void count(const AbstractProperty& property)
    {
        property.setCallback(AbstractProperty::ChangeCallback(&_counter, &CallCounter::onChange));
    }

    // Properties declared in a test body are destroyed before the fixture's members, so they still
    // find this bag alive when they leave it.
    PropertyBag _bag;
    RecordingObserver _observer;
    CallCounter _counter;
};

// Exposes the type-erased access for the tests.
template <typename T> class OpenValueProperty : public ValueProperty<T>
{
public:
    using ValueProperty<T>::ValueProperty;
    using ValueProperty<T>::setAny;
    using ValueProperty<T>::getAny;
};

TEST_F(PropertyBagTest, CallbackRunsOnEverySetObserversHearOnlyChanges)
{
    ValueProperty<int> gain("gain", &_bag);
    count(gain);

    // The second set stores an equal value. The callback runs for all three calls, while the
    // observer hears only the first and the third.
    gain.set(3);
    gain.set(3);
    gain.set(4);

    EXPECT_EQ(3, _counter.calls);
    EXPECT_EQ((std::vector<std::string>{"gain", "gain"}), _observer.changes);
    EXPECT_EQ(4, gain.get());
}

TEST_F(PropertyBagTest, StringSetToItsValueRunsCallbackButTellsNoObserver)
{
    StringProperty label("label", &_bag);
    count(label);
    label.set("a");
    label.set("a");
    EXPECT_EQ(2, _counter.calls);
    EXPECT_EQ(1u, _observer.changes.size());
}

TEST_F(PropertyBagTest, WithoutObserversOrBagOnlyTheCallbackRuns)
{
    PropertyBag quiet;
    ValueProperty<double> inQuietBag("x", &quiet);
    ValueProperty<double> loose("y");
    count(inQuietBag);
    count(loose);

    // One callback from each property makes the expected 2. The fixture's observer belongs to a
    // different bag and so must hear nothing.
    inQuietBag.set(1.5);
    loose.set(2.5);

    EXPECT_EQ(2, _counter.calls);
    EXPECT_TRUE(_observer.changes.empty());
    EXPECT_EQ(nullptr, loose.getBag());
    // The lock comes from the bag, so a property without a bag has no synchronizer either and must
    // cope with the null pointer when it is set.
    EXPECT_EQ(nullptr, loose.getSynchronizer());
    EXPECT_EQ(2.5, loose.get());
}

TEST_F(PropertyBagTest, RefusedValueIsKeptAndNobodyIsTold)
{
    ValueProperty<int> gain("gain", &_bag);
    count(gain);
    // A validator refuses a value by throwing; returning normally accepts it. The unary plus turns
    // the lambda into a plain function pointer.
    gain.setValidator(ValueProperty<int>::Validator(+[](const int& value)
                                                    {
                                                        if (value < 0)
                                                            throw Poco::InvalidArgumentException(
                                                                "negative");
                                                    }));
    gain.set(2);
    // The accepted set(2) has left a call and a change behind. Both are wiped so that the zero
    // counts at the end speak of the refused sets alone.
    _counter.calls = 0;
    _observer.changes.clear();

    EXPECT_THROW(gain.set(-1), Poco::InvalidArgumentException);
    gain.setIsWritable(false);
    // Changing the writable flag is itself reported to observers, so that entry has to go before
    // the read-only set is tried.
    _observer.changes.clear();
    try
    {
        gain.set(5);
        FAIL() << "a read-only property took a value";
    }
    catch (const Poco::NoPermissionException& e)
    {
        EXPECT_EQ("Property 'gain' is not writable", e.message());
    }

    EXPECT_EQ(2, gain.get());
    EXPECT_EQ(0, _counter.calls);
    EXPECT_TRUE(_observer.changes.empty());
}

TEST_F(PropertyBagTest, FailingCallbackStillLetsObserversHearTheStoredChange)
{
    ValueProperty<int> gain("gain", &_bag);
    gain.setCallback(AbstractProperty::ChangeCallback(
        +[]() { throw Poco::IOException("device refused the gain"); }));

    // The value is stored before the callback runs, so the exception reaches the caller but does
    // not undo the 7, and the observer is still told once.
    EXPECT_THROW(gain.set(7), Poco::IOException);
    EXPECT_EQ(7, gain.get());
    EXPECT_EQ(std::vector<std::string>{"gain"}, _observer.changes);
}

TEST_F(PropertyBagTest, AttributeChangesTellObserversButNotTheCallback)
{
    ValueProperty<int> gain("gain", &_bag);
    count(gain);
    // Each of the two flags changes once and gives one report, hence 2 entries in the observer and
    // none in the counter.
    gain.setIsWritable(false);
    gain.setIsSerializable(false);
    EXPECT_FALSE(gain.getIsWritable());
    EXPECT_FALSE(gain.getIsSerializable());
    EXPECT_EQ(0, _counter.calls);
    EXPECT_EQ(2u, _observer.changes.size());
}

TEST_F(PropertyBagTest, RegistrationTextsAndOrder)
{
    // The names are registered out of alphabetical order, so the later "b", "a", "c" can only come
    // from the order of registration.
    ValueProperty<int> first("b", &_bag);
    ValueProperty<int> second("a", &_bag);
    CommandProperty third("c", &_bag);

    try
    {
        // The constructor does the registering and throws on the used name. The entry "a" must
        // still lead to second afterwards, not to the half-built clash.
        ValueProperty<int> clash("a", &_bag);
        FAIL() << "a second property took a used name";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ("Property already registered: a", e.message());
    }
    EXPECT_EQ(&second, &_bag.get("a"));

    PropertyBag other;
    try
    {
        // The name is free in the other bag; what forbids the call is that first already belongs
        // to _bag. It would have to be unregistered there first.
        other.registerProperty(first);
        FAIL() << "a property joined two bags";
    }
    catch (const Poco::ExistsException& e)
    {
        EXPECT_EQ("Property already registered in another bag", e.message());
    }

    // The leftover entry shows that enumerate() replaces the contents of the vector instead of
    // appending to them.
    std::vector<std::string> names{"stale"};
    _bag.enumerate(names);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names);

    try
    {
        _bag.get("missing");
        FAIL() << "an unknown name was found";
    }
    catch (const Poco::PropertyNotSupportedException& e)
    {
        EXPECT_EQ("missing", e.message());
    }
    EXPECT_THROW(_bag["missing"], Poco::PropertyNotSupportedException);
}

TEST_F(PropertyBagTest, UnregisteringAndDestructionLeaveTheBag)
{
    auto temporary = std::make_unique<ValueProperty<int>>("temporary", &_bag);
    ValueProperty<int> kept("kept", &_bag);
    // Destroying a property must take it off the bag's list, or the bag would keep a pointer to
    // freed memory.
    temporary.reset();

    std::vector<std::string> names;
    _bag.enumerate(names);
    EXPECT_EQ((std::vector<std::string>{"kept"}), names);

    _bag.unregisterProperty("kept");
    EXPECT_EQ(nullptr, kept.getBag());
    _bag.unregisterProperty("kept"); // nothing left to remove
    _bag.enumerate(names);
    EXPECT_TRUE(names.empty());

    // Free again, it can join another bag.
    PropertyBag other;
    other.registerProperty(kept);
    EXPECT_EQ(&other, kept.getBag());
}

TEST_F(PropertyBagTest, UnregisteringAStrangerLeavesTheNamesakeInPlace)
{
    ValueProperty<int> member("same", &_bag);
    ValueProperty<int> stranger("same");
    // The stranger shares the name but is in no bag. Removal by reference has to compare the
    // object itself, since a lookup by name alone would throw out member.
    _bag.unRegisterProperty(stranger);
    EXPECT_EQ(&member, &_bag.get("same"));
    EXPECT_EQ(&_bag, member.getBag());
}

TEST_F(PropertyBagTest, PropertyRegisteredUnderAnotherNameLeavesOnDestruction)
{
    {
        ValueProperty<int> aliased("own");
        // The bag's key is "alias" while the property calls itself "own". A destructor that
        // removed only its own name would miss this entry and leave it dangling.
        _bag.registerProperty("alias", aliased);
    }
    std::vector<std::string> names;
    _bag.enumerate(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(PropertyBagTest, PropertyUnderTwoNamesStaysUntilBothEntriesGo)
{
    {
        ValueProperty<int> twice("first", &_bag);
        _bag.registerProperty("second", twice);
        // One of two entries goes, so the property still belongs to the bag. Clearing its link
        // here would keep its destructor from finding "second".
        _bag.unregisterProperty("first");
        EXPECT_EQ(&_bag, twice.getBag());
        EXPECT_EQ(&twice, &_bag.get("second"));
    }
    // Its destruction took the remaining entry with it.
    std::vector<std::string> names;
    _bag.enumerate(names);
    EXPECT_TRUE(names.empty());
}

TEST(PropertyBagLifetimeTest, PropertiesOutlivingTheirBagAreLeftWithoutOne)
{
    ValueProperty<int> survivor("survivor");
    {
        PropertyBag bag;
        bag.registerProperty(survivor);
    }
    EXPECT_EQ(nullptr, survivor.getBag());
    // The bag's destructor has cleared the link, so this set looks for neither a lock nor
    // observers there.
    survivor.set(4); // reaches no destroyed bag

    // Assigning over a bag drops its own properties too.
    PropertyBag target;
    ValueProperty<int> replaced("replaced", &target);
    PropertyBag source;
    // The source is empty, so the assignment leaves target without entries, and replaced becomes
    // free to join another bag.
    target = source;
    EXPECT_EQ(nullptr, replaced.getBag());
    source.registerProperty(replaced);
    EXPECT_EQ(&source, replaced.getBag());

    // A copy lists the original's properties without taking them over.
    {
        // Both copies are destroyed at the end of this block while source lives on. Their
        // destructors must not clear the link from the property to source.
        PropertyBag copy(source);
        PropertyBag assigned;
        assigned = source;
    }
    EXPECT_EQ(&source, replaced.getBag());
}

TEST_F(PropertyBagTest, ObserversAreListedWithDuplicatesAndRemovedTogether)
{
    ValueProperty<int> gain("gain", &_bag);
    _bag.registerObserver(&_observer);
    // The observer is now registered twice, once by the fixture and once here, so a single change
    // gives two entries. One call to unregisterObserver() then removes both.
    gain.set(1);
    EXPECT_EQ(2u, _observer.changes.size());

    _bag.unregisterObserver(&_observer);
    EXPECT_FALSE(_bag.hasObservers());
    gain.set(2);
    EXPECT_EQ(2u, _observer.changes.size());
}

// Runs a step when told of a change, then records it.
struct ActingObserver : RecordingObserver
{
    // The change is recorded before the step runs, so an observer that removes itself still counts
    // the change it was being told of.
    void onPropertyChanged(const AbstractProperty& property) override
    {
        RecordingObserver::onPropertyChanged(property);
        if (act)
            act();
    }
    std::function<void()> act;
};

TEST_F(PropertyBagTest, ObserversChangedDuringDeliverySkipNoOtherObserver)
{
    ValueProperty<int> gain("gain", &_bag);
    // The fixture's observer leaves, so that only the three acting observers take part in the
    // rounds below.
    _bag.unregisterObserver(&_observer);
    ActingObserver first, second, third;
    struct Case
    {
        const char* what;
        std::vector<ActingObserver*> registered;
        std::function<void()> firstActs;
        std::vector<std::size_t> told; // changes heard by first, second, third
    };
    // Those present when the change began are told once; one removed before
    // its turn is not; one added meanwhile hears only later changes.
    const Case cases[] = {
        {"first removes itself",
         {&first, &second, &third},
         [&] { _bag.unregisterObserver(&first); },
         {1, 1, 1}},
        {"first removes second",
         {&first, &second, &third},
         [&] { _bag.unregisterObserver(&second); },
         {1, 0, 1}},
        {"first adds third", {&first, &second}, [&] { _bag.registerObserver(&third); }, {1, 1, 0}},
    };
    int value = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each round starts with none of the three registered and no changes recorded. In the
        // first round this unregisters observers that were not registered, which has to be
        // harmless.
        for (ActingObserver* o : {&first, &second, &third})
        {
            _bag.unregisterObserver(o);
            o->changes.clear();
        }
        for (ActingObserver* o : c.registered)
            _bag.registerObserver(o);
        first.act = c.firstActs;
        // The value grows with every round because setting an equal one would not be reported to
        // observers at all.
        gain.set(++value);
        first.act = nullptr;
        EXPECT_EQ(first.changes.size(), c.told[0]);
        EXPECT_EQ(second.changes.size(), c.told[1]);
        EXPECT_EQ(third.changes.size(), c.told[2]);
    }
}

// Unregisters the property it visits first.
struct UnregisteringVisitor : Util::System::AbstractVisitor, Util::System::Visitor<AbstractProperty>
{
    explicit UnregisteringVisitor(PropertyBag& bag) : bag(bag) {}
    void visit(const AbstractProperty& p) override
    {
        seen.push_back(p.getName());
        // Only the first visit removes something, and it does so while the bag is still in the
        // middle of accept().
        if (seen.size() == 1)
            bag.unregisterProperty(p);
    }
    PropertyBag& bag;
    std::vector<std::string> seen;
};

TEST_F(PropertyBagTest, VisitorUnregisteringAPropertySkipsNoOther)
{
    ValueProperty<int> a("a", &_bag), b("b", &_bag), c("c", &_bag);
    UnregisteringVisitor visitor(_bag);
    // Removing "a" moves "b" into its place, so a walk by index over the live list would go on
    // with "c" and miss "b". All three must be seen.
    _bag.accept(visitor);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), visitor.seen);
}

TEST_F(PropertyBagTest, CopyListsTheSamePropertiesWhichStayInTheOriginal)
{
    ValueProperty<int> gain("gain", &_bag);
    PropertyBag copy(_bag);
    EXPECT_EQ(&gain, &copy.get("gain"));
    // Copying a bag takes over its observers along with its list of properties.
    EXPECT_TRUE(copy.hasObservers());

    // This drops only the entry in the copy. The property's link names _bag as its owner, so
    // neither that link nor the entry in _bag may change.
    copy.unregisterProperty(gain);
    EXPECT_EQ(&_bag, gain.getBag());
    EXPECT_EQ(&gain, &_bag.get("gain"));

    PropertyBag assigned;
    assigned = _bag;
    EXPECT_EQ(&gain, &assigned.get("gain"));
}

TEST(PropertyBagOwnerTest, FindsItsProperties)
{
    struct Block : PropertyBagOwner
    {
        // The base class is constructed before the members, so properties() already returns a
        // usable bag when gain registers itself here.
        ValueProperty<int> gain{"gain", &properties()};
    } block;
    // The lookups go through a const reference to show that finding a property needs no mutable
    // owner.
    const Block& constBlock = block;

    EXPECT_EQ(&block.gain, &constBlock.getProperty("gain"));
    EXPECT_EQ(&block.gain, &constBlock.properties("gain"));
    EXPECT_EQ(&block.properties(), block.gain.getBag());
    EXPECT_THROW(constBlock.getProperty("other"), Poco::PropertyNotSupportedException);
}

TEST_F(PropertyBagTest, CommandRunsItsCallbackAndIsNeverSaved)
{
    CommandProperty reset("reset", &_bag);
    count(reset);

    // The three ways to trigger a command are equivalent: each runs the callback once, and none of
    // them reports a change to observers.
    reset.set();
    reset.execute();
    reset();
    EXPECT_EQ(3, _counter.calls);
    EXPECT_TRUE(_observer.changes.empty());
    EXPECT_FALSE(reset.isSerializable());
    EXPECT_THROW(reset.serialize(), Poco::DataFormatException);
    EXPECT_THROW(reset.deSerialize("1"), Poco::DataFormatException);

    // Disabling the command is an attribute change, so observers get their first entry here. The
    // refused set() must then leave the callback count at 3.
    reset.setWritable(false);
    EXPECT_EQ(1u, _observer.changes.size());
    try
    {
        reset.set();
        FAIL() << "a disabled command ran";
    }
    catch (const Poco::NoPermissionException& e)
    {
        EXPECT_EQ("Property 'reset' is not executable", e.message());
    }
    EXPECT_EQ(3, _counter.calls);
}

TEST(ValuePropertyTest, TypeErasedAccessGoesThroughPointers)
{
    OpenValueProperty<int> gain("gain");
    gain.set(7);

    const Poco::Any held = gain.getAny();
    // The Any holds a const int* into the property and no int, so asking it for a plain int would
    // fail.
    const int* pointer = Poco::AnyCast<const int*>(held);
    gain.set(8);
    EXPECT_EQ(8, *pointer); // points into the property, not at a copy

    const int nine = 9;
    // Writing works the same way round: the Any carries a pointer, and the property takes the
    // value found behind it.
    gain.setAny(Poco::Any(&nine));
    EXPECT_EQ(9, gain.get());

    // The cast wants exactly a const int*. An int held directly and a pointer to double are both
    // refused, and so is set() without a value; the 9 survives all three.
    EXPECT_THROW(gain.setAny(Poco::Any(9)), Poco::BadCastException);
    EXPECT_THROW(gain.setAny(Poco::Any(static_cast<const double*>(nullptr))),
                 Poco::BadCastException);
    EXPECT_THROW(gain.set(), Poco::BadCastException);
    EXPECT_EQ(9, gain.get());
}

// A GUI-like visitor that handles a chosen set of classes.
class RecordingVisitor : public Util::System::AbstractVisitor,
                         public Util::System::Visitor<AbstractProperty>,
                         public Util::System::Visitor<ValueProperty<std::string>>,
                         public Util::System::Visitor<FileNameProperty>,
                         public Util::System::Visitor<CommandProperty>
{
public:
    // This overload takes each property whose own class has no overload in the visitor.
    void visit(const AbstractProperty& p) override { seen.push_back("abstract:" + p.getName()); }
    void visit(const ValueProperty<std::string>& p) override
    {
        seen.push_back("string value:" + p.getName());
    }
    void visit(const FileNameProperty& p) override { seen.push_back("file:" + p.getName()); }
    void visit(const CommandProperty& p) override { seen.push_back("command:" + p.getName()); }
    std::vector<std::string> seen;
};

TEST_F(PropertyBagTest, VisitorsMatchTheExactClassOrFallBackToTheRoot)
{
    ValueProperty<std::string> plain("plain", &_bag);
    StringProperty text("text", &_bag);
    FileNameProperty path("path", &_bag);
    ScriptProperty script("script", &_bag);
    CommandProperty reset("reset", &_bag);

    RecordingVisitor visitor;
    _bag.accept(visitor);
    // The visitor has no overload for StringProperty or ScriptProperty, so both arrive as
    // AbstractProperty, and text does not land in the overload for ValueProperty<std::string>.
    EXPECT_EQ((std::vector<std::string>{"string value:plain", "abstract:text", "file:path",
                                        "abstract:script", "command:reset"}),
              visitor.seen);

    // This visitor implements no Visitor<> interface, not even the one for AbstractProperty, so
    // there is no fallback and accept() throws.
    struct Unrelated : Util::System::AbstractVisitor
    {
    } unrelated;
    EXPECT_THROW(text.accept(unrelated), Poco::NotImplementedException);
}

} // namespace
