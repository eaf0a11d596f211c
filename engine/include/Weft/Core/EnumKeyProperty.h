// A choice whose entries carry keys (int or an enumeration of the owner); it is
// saved as the key of the selected entry, so files survive reordered choices.
// N only makes distinct types of identical behaviour.
#pragma once

#include "Util/System/Functor.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/PropertyTextForm.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Weft
{
namespace Core
{

namespace Private
{

// Keys are written in decimal; enumerations through their numeric value.
template <typename K, typename = void> struct KeyTextForm : PropertyTextForm<K>
{
};

template <typename K> struct KeyTextForm<K, std::enable_if_t<std::is_enum<K>::value>>
{
    typedef std::underlying_type_t<K> Underlying;

    static void write(const K& key, std::string& text)
    {
        PropertyTextForm<long long>::write(static_cast<long long>(key), text);
    }

    static void read(const std::string& text, K& key)
    {
        long long number = 0;
        PropertyTextForm<long long>::read(text, number);
        if (static_cast<long long>(static_cast<Underlying>(number)) != number)
            throw Poco::DataFormatException();
        key = static_cast<K>(static_cast<Underlying>(number));
    }
};

} // namespace Private

template <typename K, typename T, int N = 0>
class WEFT_CORE_API EnumKeyProperty : public EnumProperty<T>
{
public:
    typedef std::vector<K> Keys;
    typedef Util::System::Functor<void, Util::System::Seq<const K&>> KeyCallback;

    explicit EnumKeyProperty(const std::string& name, PropertyBag* bag = nullptr)
        : EnumProperty<T>(name, bag)
    {
    }

    // The key of the current index; Poco::RangeException when it has none.
    void serialize(std::string& text) const override
    {
        K key{};
        {
            Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
            if (this->_value >= _keys.size())
                throw Poco::RangeException();
            key = _keys[this->_value];
        }
        Private::KeyTextForm<K>::write(key, text);
    }

    // Selects the first entry with the key read; Poco::RangeException when none.
    void deSerialize(const std::string& text) const override
    {
        K key{};
        Private::KeyTextForm<K>::read(text, key);
        setKey(key);
    }

    using AbstractProperty::serialize;

    // Poco::ExistsException "Key already used" when the key is taken.
    void addChoice(const K& key, const T& label) const
    {
        if (std::find(_keys.begin(), _keys.end(), key) != _keys.end())
            throw Poco::ExistsException("Key already used");
        _keys.push_back(key);
        this->_choices.push_back(label);
        this->notifyEnumChanged();
    }

    // Empties the list and puts the index back to 0 without validation or callbacks.
    void clearChoices() const
    {
        _keys.clear();
        this->_choices.clear();
        this->_value = 0;
        this->notifyEnumChanged();
    }

    // Sets the index of the first entry with this key, as any set does.
    void setKey(const K& key) const
    {
        Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
        const auto it = std::find(_keys.begin(), _keys.end(), key);
        if (it == _keys.end())
            throw Poco::RangeException();
        this->unsafeSet(static_cast<unsigned int>(it - _keys.begin()));
    }

    const Keys& getKeys() const { return _keys; }

    // Told the key of an index that passed validation, before it is stored.
    void setKeyCallback(KeyCallback callback) const
    {
        Synchronizer::DisablerLocker lock(this->getSynchronizer(), nullptr);
        _keyCallback = callback.cloneImpl();
    }

protected:
    void validate(const unsigned int& index) const override
    {
        EnumProperty<T>::validate(index);
        if (_keyCallback)
        {
            if (index >= _keys.size())
                throw Poco::RangeException();
            (*_keyCallback)(_keys[index]);
        }
    }

private:
    mutable Keys _keys;
    mutable std::unique_ptr<typename KeyCallback::Impl> _keyCallback;
};

} // namespace Core
} // namespace Weft
