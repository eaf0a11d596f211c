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

    static std::string getDesignerName(const EmbeddableGroupElement& group);

    // The group's generated code into its designer, with the SDK's embeddable
    // block folders when the SDK has them.
    void setDesignerSources(const EmbeddableGroupElement& group, const std::string& includeFile);

private:
    void createDesigners(FilterElement* deviceBlockElement);
    void linkDesigners();
    Hub::BlockDesignerBase* findDesigner(const EmbeddableGroupElement* group) const;
    void destroyDesigners();

    BuildConfiguration& _configuration;
    BuildConfiguration::EmbeddableGroupList _groups;
    // The designer made for each group, in group order.
    std::vector<std::pair<const EmbeddableGroupElement*, Hub::BlockDesignerBase*>> _designers;
};

} // namespace Bench
