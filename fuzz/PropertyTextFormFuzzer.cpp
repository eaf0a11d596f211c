// Every property text form: the first byte picks the form, the rest is the
// text. A text that reads must write a text that reads again and writes the
// same text: what the writer writes, the reader takes back.
#include "FuzzCheck.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/StringProperty.h"
#include "Weft/Core/ValueProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

using MakeProperty = std::function<std::unique_ptr<AbstractProperty>()>;

template <class P> MakeProperty make()
{
    return [] { return std::make_unique<P>("p"); };
}

MakeProperty keyed()
{
    return []
    {
        auto property = std::make_unique<EnumKeyProperty<int, std::string>>("p");
        property->addChoice(-5, "minus five");
        property->addChoice(0, "zero");
        property->addChoice(2147483647, "most");
        return property;
    };
}

const std::vector<MakeProperty>& forms()
{
    static const std::vector<MakeProperty> all = {
        make<ValueProperty<bool>>(),
        make<ValueProperty<int>>(),
        make<ValueProperty<unsigned int>>(),
        make<ValueProperty<short>>(),
        make<ValueProperty<unsigned short>>(),
        make<ValueProperty<long>>(),
        make<ValueProperty<float>>(),
        make<ValueProperty<double>>(),
        make<StringProperty>(),
        make<ValueProperty<CvxMatrixXd>>(),
        make<VectorProperty<std::string>>(),
        make<VectorProperty<double>>(),
        make<EnumProperty<std::string>>(),
        keyed(),
    };
    return all;
}

// False when the text is refused as a text form may refuse it.
bool read(const AbstractProperty& property, const std::string& text)
{
    try
    {
        property.deSerialize(text);
        return true;
    }
    catch (const Poco::DataFormatException&)
    {
        return false;
    }
    catch (const Poco::RangeException&)
    {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const MakeProperty& form = forms()[data[0] % forms().size()];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::unique_ptr<AbstractProperty> first = form();
    if (!read(*first, text))
        return 0;
    const std::string written = first->serialize();

    std::unique_ptr<AbstractProperty> second = form();
    FUZZ_CHECK(read(*second, written));
    FUZZ_CHECK(second->serialize() == written);
    return 0;
}
