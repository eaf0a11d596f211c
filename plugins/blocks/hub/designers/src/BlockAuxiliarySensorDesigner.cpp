/*
 * Sets up the auxiliary sensor designer: its pin and properties are bound to the block, ImplCode
 * starts as C holding the sample driver, and Enabled starts on.
 */
#include "Hub/BlockAuxiliarySensorDesigner.h"

#include "Hub/AuxiliarySensorSample.h"

namespace Hub
{

BlockAuxiliarySensorDesigner::BlockAuxiliarySensorDesigner(const std::string& name)
    : BlockDesignerBase(name), _deviceHandle("deviceHandle", this),
      _sensorId("SensorID", &properties()), _implCode("ImplCode", &properties()),
      _enabled("Enabled", &properties())
{
    _implCode.setLanguage("C");
    _implCode.set(getAuxiliarySensorSample());
    _enabled.set(true);
}

BlockAuxiliarySensorDesigner::~BlockAuxiliarySensorDesigner() = default;

} // namespace Hub
