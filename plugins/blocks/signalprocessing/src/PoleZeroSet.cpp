#include "Weft/Blocks/SignalProcessing/PoleZeroSet.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

namespace
{

void append(std::vector<PoleZeroSet::Root>& roots, const PoleZeroSet::Root& root, const char* what)
{
    if (roots.size() >= PoleZeroSet::sCapacity)
        throw Poco::RangeException(std::string("More than 512 ") + what);
    roots.push_back(root);
}

} // namespace

PoleZeroSet::PoleZeroSet()
{
    _poles.reserve(sCapacity);
    _zeros.reserve(sCapacity);
}

void PoleZeroSet::addPole(const Root& pole)
{
    append(_poles, pole, "poles");
}

void PoleZeroSet::addZero(const Root& zero)
{
    append(_zeros, zero, "zeros");
}

void PoleZeroSet::clear()
{
    _poles.clear();
    _zeros.clear();
}

} // namespace Blocks
} // namespace Weft
