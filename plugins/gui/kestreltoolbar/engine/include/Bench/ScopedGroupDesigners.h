// The embeddable groups of one build as custom sensor designers, for the
// length of the build's configure step: one temporary designer block per
// group ("CsDesignerFromEmbGroup_<group>") in the group's flow, linked as
// the groups depend on each other and on sensors, and selected in the
// configuration; destroyed, and taken out of the selection, when it goes.
// Made, filled and destroyed on the build thread.
#pragma once

#include "Bench/BuildConfiguration.h"
#include "Bench/KestrelBuildExport.h"

#include <string>
#include <utility>
#include <vector>

namespace Hub
{
class BlockDesignerBase;
}

namespace Bench
{

class EmbeddableGroupElement;
class FilterElement;

class KESTREL_BUILD_API ScopedGroupDesigners
{
public:
    // A failure leaves no designer behind.
    ScopedGroupDesigners(BuildConfiguration& configuration, FilterElement* deviceBlockElement,
                         const BuildConfiguration::EmbeddableGroupList& groups);
    ~ScopedGroupDesigners();
    ScopedGroupDesigners(const ScopedGroupDesigners&) = delete;
    ScopedGroupDesigners& operator=(const ScopedGroupDesigners&) = delete;

    // "CsDesignerFromEmbGroup_<group name>": the name a group's designer is
    // made under, unless another designer of the build has its C name.
    static std::string getDesignerName(const EmbeddableGroupElement& group);

    // The group's generated code into its designer, with the SDK's embeddable
    // block folders when the SDK has them.
    void setDesignerSources(const EmbeddableGroupElement& group, const std::string& includeFile);

private:
    // A group's designer takes getDesignerName() when no designer of the
    // build has its C name yet, else the first of "<it>_0", "<it>_1", ...
    // whose C name is free: the device generator names the designers' files
    // and symbols by their C names. A group listed twice is refused.
    void createDesigners(FilterElement* deviceBlockElement);
    void linkDesigners();
    Hub::BlockDesignerBase* findDesigner(const EmbeddableGroupElement* group) const;
    void destroyDesigners();

    struct Made
    {
        const EmbeddableGroupElement* group;
        Hub::BlockDesignerBase* designer;
        std::string name;
    };
    const Made* findMade(const EmbeddableGroupElement* group) const;

    BuildConfiguration& _configuration;
    BuildConfiguration::EmbeddableGroupList _groups;
    // The designer made for each group, in group order.
    std::vector<Made> _designers;
};

} // namespace Bench
