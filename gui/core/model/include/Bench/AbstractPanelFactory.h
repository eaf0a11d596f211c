// Base of every panel factory of the GUI plug-ins: it makes panels of one
// type and deletes them again. It is tagged with its plug-in's name and
// version.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/AbstractFactory.h"

#include <string>

namespace Bench
{

class PanelBase;

class BENCH_CORE_API AbstractPanelFactory : public Weft::Core::AbstractFactory<PanelBase>
{
public:
    // The plug-in's name and version text; a bad version text raises.
    AbstractPanelFactory(const std::string& name, const std::string& version);
    AbstractPanelFactory(const AbstractPanelFactory&) = default;
    AbstractPanelFactory& operator=(const AbstractPanelFactory&) = default;
    ~AbstractPanelFactory() override;
};

} // namespace Bench
