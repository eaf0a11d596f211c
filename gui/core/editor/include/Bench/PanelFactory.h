// The factory of one panel class P of a GUI plug-in. P names its type in a
// static TypeName, the text users see in the panel pool and project files store.
#pragma once

#include "Bench/AbstractPanelFactory.h"
#include "Bench/PanelBase.h"

#include <string>

namespace Bench
{

template <class P> class PanelFactory : public AbstractPanelFactory
{
public:
    // The plug-in's name and version text.
    PanelFactory(const std::string& name, const std::string& version)
        : AbstractPanelFactory(name, version)
    {
    }

    void destroyInstance(PanelBase* panel) override { delete panel; }
    const char* getType() const override { return P::TypeName; }

protected:
    PanelBase* createImpl(const std::string& name) override { return new P(name); }
};

} // namespace Bench
