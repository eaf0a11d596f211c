#include "Weft/Blocks/IoFile/FileStateSwitch.h"

#include "Weft/Blocks/BlockLog.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

FileStateSwitch::FileStateSwitch(const Core::Filter& block, const Core::FileNameProperty& fileName,
                                 const Core::ValueProperty<bool>& automatic,
                                 const Core::ValueProperty<bool>& state)
    : _block(block), _fileName(fileName), _automatic(automatic), _state(state)
{
    _state.setIsWritable(!_fileName.getRaw().empty());
}

void FileStateSwitch::connect(Automatic automatic)
{
    _fileName.setFilter("*");
    _fileName.setExpandVariables(true);
    _state.setIsSerializable(false);
    _fileName.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &FileStateSwitch::onFileNameChanged));
    if (automatic == Automatic::OnItsOwn)
        _automatic.setCallback(
            Core::AbstractProperty::ChangeCallback(this, &FileStateSwitch::onAutomaticChanged));
}

void FileStateSwitch::onFileNameChanged()
{
    if (_state.get())
        _state.set(false);
    const bool named = !_fileName.getRaw().empty();
    _state.setIsWritable(named);
    if (named && _automatic.get())
        switchOn();
}

void FileStateSwitch::onAutomaticChanged()
{
    if (!_fileName.getRaw().empty() && _automatic.get())
        switchOn();
}

void FileStateSwitch::switchOn()
{
    try
    {
        _state.set(true);
    }
    catch (const Poco::Exception& e)
    {
        logBlockError(_block, "'" + _state.getName() + "' stays off: " + e.displayText());
    }
}

} // namespace Blocks
} // namespace Weft
