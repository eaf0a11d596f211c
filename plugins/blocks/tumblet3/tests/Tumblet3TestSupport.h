// The public Tumblet 3 block in a test flow, on the radio rig's controller
// and generation-3 pod models, with recorders of its Raw3DSensor outputs.
#pragma once

#include "Weft/Blocks/Tumblet3/Tumblet3Plugin.h"
#include "Weft/Core/InputPin.h"

#include "PodBlockTest/GenerationFixture.h"

#include <Poco/Exception.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tumblet3Test
{

using PodBlockTest::serialText;

constexpr unsigned kSerial = 0xA00012;
constexpr unsigned kSecond = 0xA00013;

inline std::string pin(const std::string& base, unsigned serial = kSerial)
{
    return PodBlockTest::podPin(base, serial);
}

// Keeps every record an output sent, with its time.
class RawRecorder : public Weft::Core::Filter
{
public:
    explicit RawRecorder(const std::string& name) : Filter(name, true), in("in", this) {}

    static const char* getTypeName() { return "RawRecorder"; }
    const char* getType() const override { return getTypeName(); }

    void processData() override
    {
        if (in.updateData())
            records.emplace_back(in.getWhen(), in.data(true));
    }

    Weft::Core::InputPin<Raw3DSensor> in;
    std::vector<std::pair<double, Raw3DSensor>> records;
};

class Tumblet3Fixture
    : public PodBlockTest::GenerationFixture<Weft::Blocks::Tumblet3::Tumblet3Plugin>
{
protected:
    Tumblet3Fixture() : GenerationFixture("FilterTumblet3", 3, "frequency") {}

    ~Tumblet3Fixture() override
    {
        for (const auto& recorder : _recorders)
            harness.getFlow().extractFilter(*recorder);
    }

    // "frequency" holds the index of its rate: 50, 75, ... 200.
    std::string frequencyText(int hz) const override { return std::to_string((hz - 50) / 25); }

    Weft::Blocks::Tumblet3::FilterTumblet3& filter(BlockTest::TestedBlock& tested)
    {
        return dynamic_cast<Weft::Blocks::Tumblet3::FilterTumblet3&>(tested.filter());
    }

    // A recorder linked to the block's output.
    RawRecorder& record(BlockTest::TestedBlock& tested, const std::string& output)
    {
        auto recorder = std::make_unique<RawRecorder>("raw." + tested.getName() + "." + output);
        harness.getFlow().injectFilter(*recorder);
        const auto& outputs = tested.filter().getOutputPins();
        const auto found = outputs.findKey(output);
        if (found == outputs.end())
            throw Poco::NotFoundException(tested.getName() + " has no output " + output);
        found->second->addTarget(recorder->in);
        _recorders.push_back(std::move(recorder));
        return *_recorders.back();
    }

    // Passes until the recorder holds count records; false when it does not within 20.
    bool passUntilRecords(RawRecorder& recorder, std::size_t count)
    {
        for (int pass = 0; pass < 20 && recorder.records.size() < count; ++pass)
            harness.pass();
        return recorder.records.size() >= count;
    }

private:
    std::vector<std::unique_ptr<RawRecorder>> _recorders;
};

} // namespace Tumblet3Test
