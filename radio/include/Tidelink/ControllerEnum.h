// The radio controllers attached now: generation 2 (virtual COM ports) first,
// then generation 1 (FTDI devices). A failing enumeration of one generation
// leaves the other listed.
#pragma once

#include "Tidelink/ControllerFactory.h"

#include <Poco/AutoPtr.h>

#include <string>
#include <vector>

namespace Tidelink
{

class ControllerEnum
{
public:
    // onlyFree leaves out controllers another program holds; root is the
    // folder that holds sys/ and dev/.
    explicit ControllerEnum(bool onlyFree, const std::string& root = "/");
    virtual ~ControllerEnum();

    std::size_t size() const { return _factories.size(); }
    // Raises std::out_of_range past the end.
    Poco::AutoPtr<ControllerFactory> get(std::size_t index) const;

private:
    std::vector<Poco::AutoPtr<ControllerFactory>> _factories;
};

} // namespace Tidelink
