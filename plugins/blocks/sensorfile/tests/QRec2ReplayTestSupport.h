// What the tests of the data logger's replay block share: its fixtures,
// recordings of counters, and the block on a fake clock.
#pragma once

#include "QRec2TestSupport.h"
#include "ReplayTestSupport.h"

#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace SensorFileTest
{

using Settings = std::vector<std::pair<std::string, std::string>>;

// Looked up by exact spelling in writableOptions(), so each entry has to match a property name of
// the block.
inline const std::vector<std::string> kOptions = {
    "Load File",   "Replay",      "Pause",           "AutoReplay",   "Keep file frequency",
    "Force Ticks", "SampleDelay", "RecordFrequency", "Calib Version"};

inline std::string qrec2Fixture(const std::string& name)
{
    return std::string(SENSOR_FILE_TEST_DIR) + "/data/qrec2/" + name;
}

// A recording of the profile without the gyroscope, one record per counter.
inline RecordingContent counters(double frequency, const std::vector<double>& counts)
{
    RecordingContent content{{{"COUNT", kUint16}}, frequency, {}};
    for (const char* name : {"ACCX", "ACCY", "ACCZ", "MAGX", "MAGY", "MAGZ"})
        content.columns.push_back({name, kInt16});
    content.columns.push_back({"INFO", kUint8});
    // The eight values follow the column order: COUNT and ACCX both carry the counter, ACCY to
    // MAGZ are 2 to 6 and INFO is 1. A count of 7 gives the row 7, 7, 2, 3, 4, 5, 6, 1.
    for (const double count : counts)
        content.rows.push_back({count, count, 2, 3, 4, 5, 6, 1});
    return content;
}

inline std::set<std::string> writableOptions(const BlockTest::TestedBlock& block)
{
    std::set<std::string> writable;
    for (const std::string& option : kOptions)
        if (block.filter().properties().get(option).isWritable())
            writable.insert(option);
    return writable;
}

inline bool hasPin(const BlockTest::TestedBlock& block, const std::string& pin)
{
    const std::vector<std::string> names = outputNames(block);
    return std::find(names.begin(), names.end(), pin) != names.end();
}

// The times flushed on an output over the passes, nothing noted as -1.
inline std::vector<double> stampsOf(const std::vector<BlockTest::PassOutput>& passes)
{
    std::vector<double> stamps;
    // One entry goes in per pass, so index i of the result is still pass i; dropping empty passes
    // would shift the later times.
    for (const BlockTest::PassOutput& pass : passes)
        stamps.push_back(pass ? pass->time : -1.0);
    return stamps;
}

class QRec2ReplayTest : public ::testing::Test
{
protected:
    BlockTest::TestedBlock& create(const std::string& name = "replay")
    {
        return harness.create("FilterReplayQRec2Format", name);
    }

    // Writes the recording first, because the block is then pointed at a file that must exist. The
    // settings come after "Load File" and in the order given. The name serves both the file and
    // the block, so a test that loads two recordings needs two names, or the second overwrites the
    // first file.
    BlockTest::TestedBlock& load(const RecordingContent& content, const Settings& settings = {},
                                 const std::string& name = "replay")
    {
        const std::string path = folder.file(name + ".qrec");
        writeRecording(path, content);
        BlockTest::TestedBlock& block = create(name);
        block.set("Load File", path);
        for (const auto& [property, value] : settings)
            block.set(property, value);
        return block;
    }

    // Declared ahead of the harness, so it is built before it and destroyed after it.
    BlockTest::FakeTimeSource clock;
    BlockTest::BlockHarness harness{kPlugin};
    LinkedSinks sinks{harness};
    TestSupport::TempDir folder;
};

} // namespace SensorFileTest
