// What the imaging benchmarks share: the real plug-in loaded from the
// build's bin folder, and a sink that counts the pixel buffers it receives.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"

#include <set>
#include <string>
#include <vector>

namespace ImagingBench
{

// The imaging plug-in's components, loaded into flows.
inline Weft::Core::PluginManager::ComponentIndex loadImaging(Weft::Core::FlowManager& flows)
{
    const std::string path = Util::System::getApplicationDirectory() + "/WeftPluginImaging-0.2.0" +
                             Util::System::getModuleSuffix();
    flows.getPluginManager().loadPlugin(path);
    std::vector<Weft::Core::PluginManager::ComponentIndex> installed;
    flows.getPluginManager().enumerateDynamicPlugins(path, installed);
    return installed.at(0);
}

inline Weft::Core::Filter& createBlock(Weft::Core::FilterManager& flow,
                                       const Weft::Core::PluginManager::ComponentIndex& imaging,
                                       const std::string& name, const std::string& type)
{
    return flow.createFilter(name, type, imaging.name, imaging.version.toString(),
                             Weft::Core::FactoryResolver::Exact);
}

// Counts the distinct pixel buffers it receives.
class FrameSink : public Weft::Core::Filter
{
public:
    FrameSink() : Filter("sink", true), in("in", this) {}
    const char* getType() const override { return "BenchFrameSink"; }
    void processData() override
    {
        if (in.updateData())
            buffers.insert(in.data(true).data);
    }

    ImageInputPin in;
    std::set<const uchar*> buffers;
};

} // namespace ImagingBench
