/*
 * Checks blocks against results kept in text tables. Each line holds a block type, a case name,
 * the inputs, "->" and the outputs, where a value is either "none" or a row count, a column count
 * and the elements: "1 2 3 4" is the 1 x 2 matrix of 3 and 4. parseOracleTable() turns lines into
 * cases through a LineReader, and checkOracleCase() runs one case on a block made for it, in a
 * single pass. readCsvRows() stands apart and only splits cells.
 */
#include "BlockTest/OracleTable.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace BlockTest
{

namespace
{

// A cursor over the words of one line. Reading moves it forward, and errors carry the place given
// as where.
class LineReader
{
public:
    LineReader(const std::string& line, const std::string& where) : _where(where)
    {
        std::istringstream in(line);
        std::string token;
        while (in >> token)
            _tokens.push_back(token);
    }

    bool atEnd() const { return _next == _tokens.size(); }
    std::size_t left() const { return _tokens.size() - _next; }
    // Needs a word to be left, so callers test atEnd() first.
    const std::string& peek() const { return _tokens[_next]; }

    std::string word(const char* what)
    {
        // fail() does not return, so the index below is in range. what says in the message which
        // part was missing.
        if (atEnd())
            fail(std::string("missing ") + what);
        return _tokens[_next++];
    }

    double number()
    {
        const std::string token = word("element");
        char* end = nullptr;
        // Underflow and overflow still give the nearest double, as written.
        const double value = std::strtod(token.c_str(), &end);
        // The whole word must be used up: "1.5x" stops at the x and is refused.
        if (end != token.c_str() + token.size())
            fail("'" + token + "' is not a number");
        return value;
    }

    Eigen::Index count(const char* what)
    {
        const std::string token = word(what);
        // Digits only, so no sign gets through, and at most nine of them, so the value fits a
        // 32-bit long and stol cannot overflow.
        if (token.empty() || token.size() > 9 ||
            token.find_first_not_of("0123456789") != std::string::npos)
            fail("'" + token + "' is not a " + what);
        return std::stol(token);
    }

    OracleValue value()
    {
        // Only valid with a word left, because it peeks before it reads.
        if (peek() == "none")
        {
            ++_next;
            return std::nullopt;
        }
        // The size check divides instead of multiplying, so it cannot overflow: with 5 words left,
        // 2 x 3 fails because 3 > 5 / 2 = 2. Zero rows skip the division and read no elements.
        const Eigen::Index rows = count("row count");
        const Eigen::Index cols = count("column count");
        // The line itself bounds the size, so a bad count cannot ask for much memory.
        if (rows != 0 && cols > static_cast<Eigen::Index>(left()) / rows)
            fail("a " + std::to_string(rows) + " x " + std::to_string(cols) +
                 " matrix has more elements than the line");
        CvxMatrixXd result(rows, cols);
        // Elements fill the matrix in its storage order. The size check also counted the words of
        // later values, so a matrix that is too short runs into "->" here and number() refuses it.
        for (Eigen::Index i = 0; i < rows * cols; ++i)
            result.data()[i] = number();
        return result;
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw Poco::DataFormatException(_where + ": " + what);
    }

private:
    std::string _where;
    std::vector<std::string> _tokens;
    std::size_t _next = 0;
};

} // namespace

std::vector<OracleCase> parseOracleTable(std::istream& in, const std::string& source)
{
    std::vector<OracleCase> cases;
    std::string line;
    // Counts from 1 and includes skipped lines, so where names the real line of the file, as in
    // "table.txt:3".
    for (int number = 1; std::getline(in, line); ++number)
    {
        const std::string where = source + ":" + std::to_string(number);
        LineReader reader(line, where);
        // Blank lines and lines whose first word starts with '#' are skipped. The order matters,
        // as peek() needs a word.
        if (reader.atEnd() || reader.peek()[0] == '#')
            continue;
        OracleCase oracle;
        oracle.where = where;
        oracle.type = reader.word("block type");
        oracle.name = reader.word("case name");
        while (!reader.atEnd() && reader.peek() != "->")
            oracle.inputs.push_back(reader.value());
        // At the end of the line word() itself throws, so a line without "->" is reported as
        // missing it.
        if (reader.word("\"->\"") != "->")
            reader.fail("missing \"->\"");
        while (!reader.atEnd())
            oracle.outputs.push_back(reader.value());
        // A case may have no inputs but needs an output; "none" counts as one.
        if (oracle.outputs.empty())
            reader.fail("no output");
        cases.push_back(std::move(oracle));
    }
    return cases;
}

std::vector<OracleCase> readOracleTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw Poco::OpenFileException(path);
    return parseOracleTable(in, path);
}

std::vector<std::vector<std::string>> readCsvRows(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw Poco::OpenFileException(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // The first line is taken as the heading and dropped.
    std::getline(in, line);
    while (std::getline(in, line))
    {
        std::vector<std::string> cells;
        std::istringstream cellText(line);
        std::string cell;
        // "a,,c" gives three cells, the middle one empty, but "a,b," gives two, and a blank line
        // gives a row without cells. Quotes have no special meaning.
        while (std::getline(cellText, cell, ','))
            cells.push_back(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<OracleCase> readOracleTable(const std::string& path, const std::string& type)
{
    std::vector<OracleCase> cases;
    for (OracleCase& c : readOracleTable(path))
        if (c.type == type)
            cases.push_back(std::move(c));
    return cases;
}

void checkOracleCase(BlockHarness& harness, const OracleCase& oracle,
                     const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs, const Match& match)
{
    SCOPED_TRACE(oracle.where + " " + oracle.type + " " + oracle.name);
    // Checked before a block is made, since the loops below index the case's values by the test's
    // pin names.
    if (oracle.inputs.size() != inputs.size() || oracle.outputs.size() != outputs.size())
    {
        ADD_FAILURE() << "the case has " << oracle.inputs.size() << " inputs and "
                      << oracle.outputs.size() << " outputs, the test names " << inputs.size()
                      << " and " << outputs.size();
        return;
    }
    const double time = 1.0;
    // Each case uses the same block name, which works because the block is destroyed at the end of
    // its case.
    TestedBlock& block = harness.create(oracle.type, "oracle");
    // An input given as "none" is not fed, though its pin stays linked.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (oracle.inputs[i])
            block.feed(inputs[i], *oracle.inputs[i], time);
    harness.pass();
    for (std::size_t i = 0; i < outputs.size(); ++i)
    {
        // An output given as "none" is still checked: the block must not have flushed it. A failed
        // EXPECT_TRUE does not leave the function, so the other outputs are compared and the block
        // is destroyed as well.
        if (oracle.outputs[i])
            EXPECT_TRUE(isOutput(block.output(outputs[i]), *oracle.outputs[i], time, match))
                << "output " << outputs[i];
        else
            EXPECT_TRUE(isNoOutput(block.output(outputs[i]))) << "output " << outputs[i];
    }
    harness.destroy(block);
}

} // namespace BlockTest
