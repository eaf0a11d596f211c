// The parsed sdk.properties file, with its entries open to the reader's own
// walk over every key (the configuration keeps them protected).
#pragma once

#include <Poco/Util/PropertyFileConfiguration.h>

namespace Hub
{

class SdkPropertyFile : public Poco::Util::PropertyFileConfiguration
{
public:
    explicit SdkPropertyFile(const std::string& path) : PropertyFileConfiguration(path) {}

    using PropertyFileConfiguration::begin;
    using PropertyFileConfiguration::end;

protected:
    ~SdkPropertyFile() override = default;
};

} // namespace Hub
