// A block's embedded-code description file (".emb.xml") read with the keys of
// its help document: each key is translated into the description's own
// vocabulary ("filter" is "primitive", "inputpins.pin" is "inputpin", ...)
// before the XML configuration answers it.
#pragma once

#include "Bench/Export.h"

#include <Poco/Util/XMLConfiguration.h>

#include <string>

namespace Bench
{

class BENCH_CORE_API PrimitiveFileConfiguration : public Poco::Util::XMLConfiguration
{
public:
    // Loads the file without a DTD or external entities.
    explicit PrimitiveFileConfiguration(const std::string& path);

    static std::string translateKey(const std::string& key);

protected:
    bool getRaw(const std::string& key, std::string& value) const override;
    void setRaw(const std::string& key, const std::string& value) override;
    void enumerate(const std::string& key, Keys& range) const override;
    ~PrimitiveFileConfiguration() override;
};

} // namespace Bench
