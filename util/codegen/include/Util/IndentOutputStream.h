// The output stream generated C is written to: plain lines in, lines indented
// by the current block depth out.
#pragma once

#include "Util/IndentStreamBuf.h"

#include <ios>
#include <ostream>

namespace Util
{

// Holds the buffer in a base constructed before std::ostream, which uses it.
class IndentStream : public virtual std::ios
{
public:
    explicit IndentStream(std::ostream& target);
    virtual ~IndentStream();

    IndentStreamBuf& getBuffer() { return _buffer; }

protected:
    IndentStreamBuf _buffer;
};

class IndentOutputStream : public IndentStream, public std::ostream
{
public:
    // target is not owned and must outlive this stream.
    explicit IndentOutputStream(std::ostream& target);
    ~IndentOutputStream() override;
};

} // namespace Util
