// Binds the values of an enumeration to the texts that stand for them in
// stored files, in both directions. Built once and only read afterwards, so
// it may be shared between threads.
#pragma once

#include "Bench/Export.h"

#include <QString>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace Bench
{

template <class Text> class BENCH_CORE_API EnumBinding
{
public:
    using Map = std::map<Text, int>;

    EnumBinding() = default;
    EnumBinding(std::initializer_list<std::pair<const Text, int>> entries) : _map(entries) {}

    // A text bound again takes the new value.
    void bind(const Text& text, int value) { _map[text] = value; }

    // std::invalid_argument listing every bound text for a text that is not.
    int fromString(const Text& text) const;
    // std::invalid_argument for a value without a text.
    const Text& toString(int value) const;

    const Map& getMap() const { return _map; }

private:
    Map _map;
};

extern template class EnumBinding<QString>;
extern template class EnumBinding<std::string>;

} // namespace Bench
