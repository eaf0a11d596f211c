// The file-state pattern of the file blocks: a file name, an automatic flag
// and a state flag (open, loaded). The state flag is read-only while the name
// is empty; a new name switches it off (closing what was open), makes it
// writable again when the name is not empty and switches it on when the
// automatic flag is set; setting the automatic flag on with a name switches
// it on too, unless the block lets it act only with a new name. A failure to
// switch on there leaves the flag off and is logged with the block's name.
#pragma once

#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FileStateSwitch
{
public:
    // Makes the state flag read-only while the name is empty.
    FileStateSwitch(const Core::Filter& block, const Core::FileNameProperty& fileName,
                    const Core::ValueProperty<bool>& automatic,
                    const Core::ValueProperty<bool>& state);

    // Whether setting the automatic flag on switches the state on at once, or
    // only a new name does.
    enum class Automatic
    {
        OnItsOwn,
        WithNewName
    };

    // Gives the name the filter "*" and variable expansion, keeps the state
    // out of saved flows, and installs the change callbacks of the name and,
    // when it acts on its own, of the automatic flag.
    void connect(Automatic automatic = Automatic::OnItsOwn);

    // For the file name's change callback.
    void onFileNameChanged();
    // For the automatic flag's change callback.
    void onAutomaticChanged();

private:
    void switchOn();

    const Core::Filter& _block;
    const Core::FileNameProperty& _fileName;
    const Core::ValueProperty<bool>& _automatic;
    const Core::ValueProperty<bool>& _state;
};

} // namespace Blocks
} // namespace Weft
