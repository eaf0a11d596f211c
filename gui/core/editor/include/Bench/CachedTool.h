// A pen or brush that an item keeps from one paint to the next: making one
// allocates, and the repaint of a large flow made thousands. It is made
// again only when what it is made of (its key: a colour, say) changes.
#pragma once

namespace Bench
{

template <class Key, class Tool> class CachedTool
{
public:
    // make() builds the tool for key; called only when key differs from the
    // last one.
    template <class Make> const Tool& get(const Key& key, Make make)
    {
        if (!_made || !(key == _key))
        {
            _tool = make();
            _key = key;
            _made = true;
        }
        return _tool;
    }

private:
    Key _key{};
    Tool _tool{};
    bool _made = false;
};

} // namespace Bench
