/*
 * Passes a panel factory's name and version on to the factory template for PanelBase.
 */
#include "Bench/AbstractPanelFactory.h"

namespace Bench
{

AbstractPanelFactory::AbstractPanelFactory(const std::string& name, const std::string& version)
    : AbstractFactory<PanelBase>(name, version)
{
}

AbstractPanelFactory::~AbstractPanelFactory() = default;

} // namespace Bench
