/*
 * Picks the handler class for a pair of pin counts known only at run time. A table filled at
 * compile time holds one factory for each supported pair, indexed by inputs and then outputs, and
 * makeSignatureHandler returns null where the table has none.
 */
#include "Weft/Blocks/CSharedLib/SignatureHandler.h"

#include <array>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

namespace
{

using Maker = std::unique_ptr<SignatureHandlerBase> (*)();
// One more than the limit, because a count of 0 has its own row and column.
constexpr std::size_t sides = maxPinsPerSide + 1;
using Table = std::array<std::array<Maker, sides>, sides>;

// Both counts are zero or neither is: 0/0 and 2/3 pass, 1/0 does not.
constexpr bool supported(std::size_t n, std::size_t m)
{
    return (n == 0) == (m == 0);
}

template <std::size_t N, std::size_t M> std::unique_ptr<SignatureHandlerBase> make()
{
    return std::make_unique<SignatureHandler<N, M>>();
}

// Only the supported shapes are instantiated: 65 classes.
template <std::size_t N, std::size_t M> constexpr Maker maker()
{
    if constexpr (supported(N, M))
        return &make<N, M>;
    else
        return nullptr;
}

template <std::size_t N, std::size_t... M>
constexpr std::array<Maker, sides> row(std::index_sequence<M...>)
{
    return {{maker<N, M>()...}};
}

template <std::size_t... N> constexpr Table table(std::index_sequence<N...>)
{
    return {{row<N>(std::make_index_sequence<sides>())...}};
}

constexpr Table makers = table(std::make_index_sequence<sides>());

} // namespace

std::unique_ptr<SignatureHandlerBase> makeSignatureHandler(int inputs, int outputs)
{
    // Tested while still signed, as the cast below would turn -1 into a huge index.
    if (inputs < 0 || outputs < 0 || inputs > maxPinsPerSide || outputs > maxPinsPerSide)
        return nullptr;
    const Maker maker = makers[std::size_t(inputs)][std::size_t(outputs)];
    return maker ? maker() : nullptr;
}

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
