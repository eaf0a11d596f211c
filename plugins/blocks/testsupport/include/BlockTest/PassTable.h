// Tables of passes for block tests: per pass, what is set, executed and fed
// before it and what each output must have flushed in it.
#pragma once

#include "BlockTest/BlockHarness.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BlockTest
{

// A one-row matrix, and the 0 x 0 one.
inline CvxMatrixXd m(std::initializer_list<double> row)
{
    return matrix(1, static_cast<Eigen::Index>(row.size()), row);
}
inline const CvxMatrixXd Empty = matrix(0, 0, {});

// The time an output stamped with flush() without argument: the current time.
constexpr double Now = -1.0e300;

struct Feed
{
    std::string pin;
    CvxMatrixXd value;
    double time;
};

// value empty: the output flushed nothing in the pass.
struct Expect
{
    std::string pin;
    std::optional<CvxMatrixXd> value;
    double time = 0.0;
};

inline Expect none(const std::string& pin)
{
    return {pin, std::nullopt, 0.0};
}

struct Pass
{
    std::vector<Feed> feeds;
    std::vector<Expect> expects;
    std::vector<std::string> commands = {};
    std::vector<std::pair<std::string, std::string>> settings = {};
};

struct Case
{
    std::string name;
    std::string type;
    // Set once, after the block is made and before its first pass.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<Pass> passes;
    // Inputs made by those settings, which the harness did not link: each
    // gets a source of the test's own, fed like the others.
    std::vector<std::string> madeInputs = {};
};

// The engine clock, as flush() without a time reads it.
double engineNow();

// Checks what the block's output flushed in the last pass, which ran between
// the engine clock readings before and after; values compare under match.
void checkExpect(const TestedBlock& block, const Expect& expect, double before, double after,
                 const Match& match = {});

// Runs every case on a fresh block of the harness's plug-in.
void runCases(BlockHarness& harness, const std::vector<Case>& cases, const Match& match = {});

} // namespace BlockTest
