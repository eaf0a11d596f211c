// Property values of a block in a running engine flow read as numbers and
// matrices, and the refusals for disabled blocks and values of other kinds.
#include "Bench/PropertyReading.h"

#include "Bench/ElementRole.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/StringProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Bench
{
namespace
{

using Testing::TestElement;

// Each pass moves both elements of its 1 x 2 matrix on by one, in two
// separate writes: a reader that does not pause the flow can see them differ.
class Source : public Weft::Core::Filter
{
public:
    Source() : Filter("Gain", true)
    {
        CvxMatrixXd start(1, 2);
        start << 0, 0;
        matrix.set(start);
        rate.set(2.5);
        label.set("fast");
    }

    const char* getType() const override { return "Source"; }

    void processData() override
    {
        CvxMatrixXd value = matrix.get();
        value(0, 0) += 1;
        matrix.set(value);
        value(0, 1) += 1;
        matrix.set(value);
        ++passes;
    }

    Weft::Core::ValueProperty<CvxMatrixXd> matrix{"Matrix", &properties()};
    Weft::Core::ValueProperty<double> rate{"Rate", &properties()};
    Weft::Core::StringProperty label{"Label", &properties()};
    std::atomic<int> passes{0};
};

class PropertyReadingTest : public ::testing::Test
{
protected:
    PropertyReadingTest()
    {
        _flow.setMinPeriod(0);
        _flow.injectFilter(_source);
        _block->setPropertyBag(&_source.properties());
        _block->synchronizeProperties();
    }

    ~PropertyReadingTest() override
    {
        _flow.stop();
        _flow.extractFilter(_source);
    }

    PropertyElement& property(const char* name) const { return _block->getProperty(name); }

    // The engine objects outlive the elements that point at them.
    Weft::Core::FlowManager _engine;
    Weft::Core::FilterManager& _flow = _engine.createFilterManager("Main");
    Source _source;
    TestElement _project{"Project", ElementType::Project};
    TestElement* _block = _project.addChild("Main", ElementType::FilterManager)
                              ->addChild("Fusion", ElementType::EmbeddableGroup)
                              ->addChild("Gain", ElementType::Filter);
};

template <class Exception> std::string failureOf(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const Exception& e)
    {
        return e.message();
    }
    return "no error";
}

TEST_F(PropertyReadingTest, ReadsNumbersAndMatricesOfARunningBlock)
{
    _flow.start();
    EXPECT_EQ(readPropertyNumber(property("Rate")), 2.5);
    EXPECT_EQ(readPropertyMatrix(property("Rate")), CvxMatrixXd::Constant(1, 1, 2.5));
    EXPECT_EQ(&getEnabledProperty(property("Rate")), &_source.rate);

    const auto started = std::chrono::steady_clock::now();
    while (_source.passes < 3 &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(_source.passes, 3) << "the flow runs";

    // The flow is paused for each read, so the two writes of a pass are never
    // seen apart; the worker keeps running between reads.
    int torn = 0;
    double last = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const CvxMatrixXd value = getPropertyMatrix(property("Matrix"));
        ASSERT_EQ(value.rows(), 1);
        ASSERT_EQ(value.cols(), 2);
        torn += value(0, 0) != value(0, 1);
        EXPECT_GE(value(0, 0), last);
        last = value(0, 0);
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(readPropertyMatrix(property("Matrix")).cols(), 2);
    EXPECT_EQ(readPropertyValueMatrix(_source.matrix).cols(), 2);
}

TEST_F(PropertyReadingTest, RefusesDisabledBlocksAndOtherKinds)
{
    const struct
    {
        const char* what;
        std::function<void()> read;
        const char* message;
    } illegalState[] = {
        {"text as number", [this] { readPropertyNumber(property("Label")); },
         "Cannot convert property 'Label' as number"},
        {"text as matrix", [this] { readPropertyMatrix(property("Label")); },
         "Cannot convert property 'Label' as matrix"},
    };
    for (const auto& c : illegalState)
        EXPECT_EQ(failureOf<Poco::IllegalStateException>(c.read), c.message) << c.what;
    EXPECT_EQ(failureOf<Poco::BadCastException>([this] { getPropertyMatrix(property("Rate")); }),
              "The property 'Rate' does not hold a value of that type");

    // The block goes disabled: its property elements lose their engine properties.
    for (const char* name : {"Matrix", "Rate"})
        property(name).updateInternal(nullptr);
    const struct
    {
        const char* what;
        std::function<void()> read;
        const char* message;
    } disabled[] = {
        {"enabled property", [this] { getEnabledProperty(property("Rate")); },
         "Cannot retrieve property 'Rate'from disabled block 'Gain'"},
        {"number", [this] { readPropertyNumber(property("Rate")); },
         "Cannot retrieve property 'Rate'from disabled block 'Gain'"},
        {"matrix", [this] { readPropertyMatrix(property("Matrix")); },
         "Cannot retrieve property 'Matrix'from disabled block 'Gain'"},
        {"engine matrix", [this] { getPropertyMatrix(property("Matrix")); },
         "Cannot get property 'Matrix' (not enabled)"},
    };
    for (const auto& c : disabled)
        EXPECT_EQ(failureOf<Poco::IllegalStateException>(c.read), c.message) << c.what;
}

} // namespace
} // namespace Bench
