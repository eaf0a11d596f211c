#include "Tidelink/Tumblet2.h"

#include <Poco/NumberParser.h>

namespace Tidelink
{
namespace
{

// Generation-2 pods were given serials in this range out of a prefix that
// otherwise belongs to other pod types.
const char* const kOwnRangeLow = "A00000";
const char* const kOwnRangeHigh = "A0009F";

} // namespace

Tumblet2::Tumblet2(Controller* controller, unsigned address)
    : TumbletRF(controller, address), _eeprom(this)
{
    addRadioRegisters();
    // Bit 15 enables writes through the window.
    addRegister(EEPROM_OFFSET, 2).addField(0, 0, 7).addField(1, 8, 14).addField(2, 15, 15);
    addRegister(RF_CTRL, 2).addField(0, 0, 1).addField(1, 7, 7).addField(2, 8, 9);
    initRegisters();
}

Tumblet2::~Tumblet2() = default;

void Tumblet2::initRegisters()
{
    presetRadioRegisters();
    Register& rf = getRegister(RF_CTRL);
    rf.getField(0).setValue(3, true);
    rf.getField(1).setValue(1, true);
    rf.getField(2).setValue(3, true);
}

double Tumblet2::temperatureFromRaw(unsigned raw)
{
    return (raw * 1250.0 / 4096.0 - 1035.0) / -5.5;
}

double Tumblet2::batteryVoltageFromRaw(unsigned raw)
{
    return raw * 1.25 * 3.55 / 4096.0;
}

bool Tumblet2::checkSerialNumber(unsigned serial)
{
    const unsigned low = Poco::NumberParser::parseHex(kOwnRangeLow);
    const unsigned high = Poco::NumberParser::parseHex(kOwnRangeHigh);
    return (low < serial && serial <= high) || !hasTypePrefix(serial);
}

} // namespace Tidelink
