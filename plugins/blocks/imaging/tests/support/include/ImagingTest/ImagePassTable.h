// Tables of passes for imaging blocks, whose pins carry images and matrices:
// per pass what is set, executed and fed before it, and what each output
// flushed in it (nothing, or a value with its time; BlockTest::Now for the
// engine clock).
#pragma once

#include "BlockTest/PassTable.h"
#include "ImagingTest/ImagePins.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ImagingTest
{

using Value = std::variant<cv::Mat, CvxMatrixXd>;

struct ImageFeed
{
    std::string pin;
    Value value;
    double time;
};

struct ImageExpect
{
    std::string pin;
    std::optional<Value> value;
    double time = BlockTest::Now;
};

inline ImageExpect nothing(const std::string& pin)
{
    return {pin, std::nullopt, 0.0};
}

struct ImagePass
{
    std::vector<ImageFeed> feeds;
    std::vector<ImageExpect> expects;
    std::vector<std::string> commands = {};
    std::vector<std::pair<std::string, std::string>> settings = {};
};

struct ImageCase
{
    std::string name;
    std::string type;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<ImagePass> passes;
    // Image inputs left without a source.
    std::vector<std::string> unlinked = {};
};

// Runs every case on a fresh block of the harness's plug-in; matrices
// compare under match.
void runImageCases(BlockTest::BlockHarness& harness, const std::vector<ImageCase>& cases,
                   const BlockTest::Match& match = {});

} // namespace ImagingTest
