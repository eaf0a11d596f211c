/*
 * Works out the sensor options a firmware build needs from three sources: the configuration's
 * sensor types, the sensors its designers depend on, and the options switched on in chosen. The
 * first two enter the result together with their dependencies; a switched-on option brings in only
 * its dependencies, not itself.
 */
#include "Bench/BuildConfiguration.h"

#include "Bench/BuildEnvironment.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockSensorBase.h"
#include "Hub/DesignerLookup.h"

#include <vector>

namespace Bench
{

SensorOption::SensorOptionSet
BuildConfiguration::getRequiredSensorOptions(const BlockDesignerList& designers,
                                             const OptionValueMap& chosen) const
{
    const BuildEnvironment& environment = *_pEnvironment;
    SensorOption::SensorOptionSet direct;
    for (const int type : _sensorTypes)
        if (const SensorOption* option = environment.findSensorOptionByType(type))
            direct.insert(option);
    for (Hub::BlockDesignerBase* designer : designers)
    {
        std::vector<Weft::Core::Filter*> dependencies;
        Hub::collectDesignerDependencies(*designer, dependencies);
        for (Weft::Core::Filter* block : dependencies)
            if (auto* sensor = dynamic_cast<Hub::BlockSensorBase*>(block))
                if (const SensorOption* option = environment.findSensorOptionByType(
                        static_cast<int>(sensor->getSensorType())))
                    direct.insert(option);
    }
    // The walks add to a copy, so the set being looped over does not change. collectDependencies
    // stops at options already in the set, so each direct option needs its own walk: with A and B
    // direct, A on B and B on C, only B's walk finds C.
    SensorOption::SensorOptionSet required = direct;
    for (const SensorOption* option : direct)
        BuildEnvironment::collectDependencies(*option, required);
    for (const auto& [name, option] : environment.getSensorOptionMap())
    {
        const auto value = chosen.find(name);
        if (value != chosen.end() && SensorOption::asBoolean(value->second))
            BuildEnvironment::collectDependencies(option, required);
    }
    return required;
}

} // namespace Bench
