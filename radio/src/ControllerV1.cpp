#include "Tidelink/ControllerV1.h"

namespace Tidelink
{

ControllerV1::ControllerV1(Protocol* protocol) : Controller(protocol)
{
    addRegister(EEPROM_DATA, 2).addField(0, 0, 7).addField(1, 8, 15);
    addRegister(EEPTROM_CTRL, 2).addField(0, 0, 7).addField(1, 8, 15);
    initRegisters();
}

ControllerV1::~ControllerV1() = default;

void ControllerV1::setSyncMode(int /*mode*/)
{
    _syncMode = 0;
}

} // namespace Tidelink
