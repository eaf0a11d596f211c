// Scoped C constructs written to an IndentOutputStream: each object writes its
// opening lines, indents the stream while it lives and writes the closing
// text, back at the opening depth, when it is destroyed. Use them as nested
// local objects only.
#pragma once

#include "Util/IndentOutputStream.h"

#include <string>

namespace Util
{

class IndentBlock
{
public:
    // "{" only when braces is true; without braces the block ends with an empty line.
    IndentBlock(IndentOutputStream& stream, bool braces);
    // The header line, then "{".
    IndentBlock(IndentOutputStream& stream, const std::string& header);
    // Keeps a literal header from choosing the bool overload.
    IndentBlock(IndentOutputStream& stream, const char* header);
    ~IndentBlock();

    IndentBlock(const IndentBlock&) = delete;
    IndentBlock& operator=(const IndentBlock&) = delete;

protected:
    // Writes the opening line, then "{" when braces is true, then indents.
    IndentBlock(IndentOutputStream& stream, const std::string& opening, bool braces);

private:
    IndentOutputStream* _stream;
    bool _braces;
};

// "if (condition)"
class IfBlock : public IndentBlock
{
public:
    IfBlock(IndentOutputStream& stream, const std::string& condition, bool braces);
};

// "if (condition)" for the first of a chain, "else if (condition)" after it;
// counter counts the chain's blocks and is incremented.
class ElseIfBlock : public IndentBlock
{
public:
    ElseIfBlock(IndentOutputStream& stream, int& counter, const std::string& condition);
};

class ElseBlock : public IndentBlock
{
public:
    explicit ElseBlock(IndentOutputStream& stream);
};

// "for (variable = from ; variable < to ; ++variable)"
class ForBlock : public IndentBlock
{
public:
    ForBlock(IndentOutputStream& stream, const std::string& variable, int from, int to);
};

// "struct {" ... "} name;"
class StructBlock
{
public:
    StructBlock(IndentOutputStream& stream, const std::string& name);
    ~StructBlock();

    StructBlock(const StructBlock&) = delete;
    StructBlock& operator=(const StructBlock&) = delete;

protected:
    StructBlock(IndentOutputStream& stream, const std::string& opening, const std::string& name);

private:
    IndentOutputStream* _stream;
    std::string _name;
};

// "typedef struct name" "{" ... "} name;"
class TypedefStructBlock : public StructBlock
{
public:
    TypedefStructBlock(IndentOutputStream& stream, const std::string& name);
};

} // namespace Util
