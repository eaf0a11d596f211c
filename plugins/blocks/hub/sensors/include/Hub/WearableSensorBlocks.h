// The sensor blocks whose event is more than a row of values: the
// photoplethysmogram with its status byte, the extended activity classifier
// with its sign bit, and the activity statistics of which eight words are
// shown.
#pragma once

#include "Hub/BlockSensorMatrixImpl.h"
#include "Weft/Blocks/BlockType.h"

namespace Hub
{

class BlockPhotoplethysmogram : public BlockSensorMatrixImpl<39, unsigned int>
{
public:
    using Base = BlockSensorMatrixImpl<39, unsigned int>;
    WEFT_BLOCK_TYPE(BlockPhotoplethysmogram)
    explicit BlockPhotoplethysmogram(const std::string& name);
    ~BlockPhotoplethysmogram() override;

    // "data", then "status" (the byte at 4), both at the event's time.
    void processSensorEvent(const SensorEvent& event) override;

private:
    Weft::Core::OutputPin<CvxMatrixXd> _status;
};

// The name is the one that projects store.
class BlockActivityClassifierExtented : public BlockSensorMatrixImpl<42, int>
{
public:
    using Base = BlockSensorMatrixImpl<42, int>;
    WEFT_BLOCK_TYPE(BlockActivityClassifierExtented)
    explicit BlockActivityClassifierExtented(const std::string& name);
    ~BlockActivityClassifierExtented() override;

    // A positive value with bit 7 set is a sign and a 7-bit magnitude.
    void processSensorEvent(const SensorEvent& event) override;
};

class BlockActivityClassifierStatistics : public BlockSensor
{
public:
    WEFT_BLOCK_TYPE(BlockActivityClassifierStatistics)
    explicit BlockActivityClassifierStatistics(const std::string& name);
    ~BlockActivityClassifierStatistics() override;

    std::uint32_t getSensorType() const override { return 43; }
    // Of the eleven unsigned words, all but the third, fourth and ninth.
    void processSensorEvent(const SensorEvent& event) override;

private:
    Weft::Core::OutputPin<CvxMatrixXd> _data;
};

} // namespace Hub
