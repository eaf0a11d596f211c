/*
 * Writes nested blocks of generated code by tying each block to an object's lifetime. A
 * constructor writes the opening text and raises the indentation of the stream's buffer; the
 * destructor lowers it and writes the closing text. Blocks on one stream share that level, so they
 * have to end in the reverse order of their creation, as nested scopes do, and the stream has to
 * outlive them.
 */
#include "Util/IndentBlock.h"

namespace Util
{

IndentBlock::IndentBlock(IndentOutputStream& stream, bool braces) : IndentBlock(stream, "", braces)
{
}

IndentBlock::IndentBlock(IndentOutputStream& stream, const std::string& header)
    : IndentBlock(stream, header, true)
{
}

// Without this overload a string literal would convert to bool and select the braces constructor,
// losing the header.
IndentBlock::IndentBlock(IndentOutputStream& stream, const char* header)
    : IndentBlock(stream, std::string(header), true)
{
}

// The other IndentBlock constructors end up here. An empty opening writes no line at all, and the
// level rises last so that header and brace stay at the outer depth.
IndentBlock::IndentBlock(IndentOutputStream& stream, const std::string& opening, bool braces)
    : _stream(&stream), _braces(braces)
{
    if (!opening.empty())
        stream << opening << '\n';
    if (braces)
        stream << "{\n";
    stream.getBuffer().indent();
}

// The level drops first, so the closing text stands at the opening depth.
IndentBlock::~IndentBlock()
{
    _stream->getBuffer().unindent();
    if (_braces)
        *_stream << '}';
    *_stream << '\n';
}

IfBlock::IfBlock(IndentOutputStream& stream, const std::string& condition, bool braces)
    : IndentBlock(stream, "if (" + condition + ")", braces)
{
}

namespace
{

// The caller's counter links the chain: at 0 it gives "if (", afterwards "else if (". It has to
// start at 0 for every new chain.
std::string chainedIf(int& counter, const std::string& condition)
{
    return (counter++ > 0 ? "else if (" : "if (") + condition + ")";
}

} // namespace

ElseIfBlock::ElseIfBlock(IndentOutputStream& stream, int& counter, const std::string& condition)
    : IndentBlock(stream, chainedIf(counter, condition), true)
{
}

ElseBlock::ElseBlock(IndentOutputStream& stream) : IndentBlock(stream, "else", true) {}

// The upper bound is exclusive: i, 0 and 3 give "for (i = 0 ; i < 3 ; ++i)". The header does not
// declare the variable.
ForBlock::ForBlock(IndentOutputStream& stream, const std::string& variable, int from, int to)
    : IndentBlock(stream,
                  "for (" + variable + " = " + std::to_string(from) + " ; " + variable + " < " +
                      std::to_string(to) + " ; ++" + variable + ")",
                  true)
{
}

StructBlock::StructBlock(IndentOutputStream& stream, const std::string& name)
    : StructBlock(stream, "struct {", name)
{
}

// The opening text has to bring its own "{", since only the closing brace is written by the
// destructor.
StructBlock::StructBlock(IndentOutputStream& stream, const std::string& opening,
                         const std::string& name)
    : _stream(&stream), _name(name)
{
    stream << opening << '\n';
    stream.getBuffer().indent();
}

StructBlock::~StructBlock()
{
    _stream->getBuffer().unindent();
    *_stream << "} " << _name << ";\n";
}

TypedefStructBlock::TypedefStructBlock(IndentOutputStream& stream, const std::string& name)
    : StructBlock(stream, "typedef struct " + name + "\n{", name)
{
}

} // namespace Util
