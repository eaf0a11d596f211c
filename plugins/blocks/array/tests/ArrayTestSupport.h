// What the array block tests share: the comparison policies, a list of
// reference tables with their pins, and the registration check.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <optional>
#include <string>
#include <vector>

namespace ArrayTest
{

// Equal values, and 0.0 differs from -0.0.
BlockTest::Match exact();
// A few ulps: the system's mathematical library and numpy's may differ there.
BlockTest::Match libm();
// Sums of products may be ordered differently from numpy's.
BlockTest::Match numeric();

// A 1 x 1 array.
CvxMatrixXd one(double value);

// One pass of a stateful block: what is fed, and what must come out
// (unset: nothing fed, nothing flushed).
struct Step
{
    std::optional<CvxMatrixXd> input;
    std::optional<CvxMatrixXd> reset;
    std::optional<CvxMatrixXd> expected;
};

enum class TimeStamp
{
    OfInput, // the time the first input was fed with
    OfPass,  // the clock when the pass ran
};

// A property that a table's cases of one type run with.
struct CaseProperty
{
    const char* type;
    const char* property;
    const char* text;
};

struct OracleFile
{
    const char* file; // in the tests folder
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    BlockTest::Match match;
    TimeStamp time = TimeStamp::OfInput;
    std::vector<CaseProperty> properties = {};
};

// Runs the cases of the files whose type the harness's plug-in makes;
// returns how many ran.
std::size_t runOracleFiles(BlockTest::BlockHarness& harness, const std::vector<OracleFile>& files);
std::size_t countOracleCases(const std::vector<OracleFile>& files);

// The plug-in's metadata and its block types in registration order; every
// type's block and factory name it alike.
void checkRegistration(const std::string& pluginFile, const std::string& name,
                       const std::vector<std::string>& types);

} // namespace ArrayTest
