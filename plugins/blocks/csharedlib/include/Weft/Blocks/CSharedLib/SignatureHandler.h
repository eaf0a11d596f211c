// Calls a user library's step function with as many pointer arguments as the
// block has pins: N inputs first, then M outputs, each the first element of a
// row-major matrix of doubles. One adapter class per supported shape.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

// The most inputs, and the most outputs, a step function can take.
constexpr int maxPinsPerSide = 8;

class SignatureHandlerBase
{
public:
    virtual ~SignatureHandlerBase() = default;
    // The function's int result; void functions leave it undefined, and the
    // block ignores it.
    virtual int call(void* function, const double* const* inputs, double* const* outputs) const = 0;
};

template <std::size_t N, std::size_t M> class SignatureHandler : public SignatureHandlerBase
{
public:
    int call(void* function, const double* const* inputs, double* const* outputs) const override
    {
        return invoke(function, inputs, outputs, std::make_index_sequence<N>(),
                      std::make_index_sequence<M>());
    }

private:
    template <std::size_t I> using In = const double*;
    template <std::size_t O> using Out = double*;

    template <std::size_t... I, std::size_t... O>
    static int invoke(void* function, const double* const* inputs, double* const* outputs,
                      std::index_sequence<I...>, std::index_sequence<O...>)
    {
        using Step = int (*)(In<I>..., Out<O>...);
        return reinterpret_cast<Step>(function)(inputs[I]..., outputs[O]...);
    }
};

// The adapter for inputs x outputs: (0, 0), or 1 to maxPinsPerSide on each
// side; null for any other shape.
std::unique_ptr<SignatureHandlerBase> makeSignatureHandler(int inputs, int outputs);

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
