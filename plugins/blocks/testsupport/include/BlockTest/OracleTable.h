// Oracle tables: reference results for block tests, written once by a
// Python script of the family's tests folder (see python/oracle_table.py) and
// committed, so the tests need no Python. One case per line:
//
//   <type> <case> <input>... -> <output>...
//
// Each input and output is a matrix written as its row count, its column
// count and its elements row by row, or the word "none" (no value fed, or
// nothing flushed). Numbers are written with 17 significant digits, or as
// the words nan, inf and -inf, and read back exactly with strtod. Blank lines
// and lines starting with "#" are skipped.
//
//   FilterCWiseAbs negatives 1 2 -1.5 2 -> 1 2 1.5 2
//   FilterCWiseAbs empty 0 3 -> none
//
//   for (const BlockTest::OracleCase& c : BlockTest::readOracleTable(ORACLE_DIR "/CWise.table"))
//       BlockTest::checkOracleCase(harness, c, {"arrayIn"}, {"arrayOut"});
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/MatrixCompare.h"

#include "Weft/Core/CvxMatrixXd.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace BlockTest
{

using OracleValue = std::optional<CvxMatrixXd>;

struct OracleCase
{
    std::string type;
    std::string name;
    std::vector<OracleValue> inputs;
    std::vector<OracleValue> outputs;
    // Where the case stands, "<source>:<line>", for failure messages.
    std::string where;
};

// Poco::DataFormatException naming the source and line of a malformed case;
// Poco::OpenFileException when the file cannot be read.
std::vector<OracleCase> readOracleTable(const std::string& path);
std::vector<OracleCase> parseOracleTable(std::istream& in, const std::string& source);
// The cases of one type, for a table of several kinds of cases.
std::vector<OracleCase> readOracleTable(const std::string& path, const std::string& type);

// The rows of a comma-separated table without its header line, each cut
// into its cells; Poco::OpenFileException when the file cannot be read.
std::vector<std::vector<std::string>> readCsvRows(const std::string& path);

// Makes a block of the case's type, feeds the inputs to the named pins
// (stamped with time 1), runs one pass, checks the named outputs and destroys
// the block again.
void checkOracleCase(BlockHarness& harness, const OracleCase& oracle,
                     const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs, const Match& match = {});

} // namespace BlockTest
