// A level whose rows are elements of one class T (subclasses included), or
// only its root element when one is set. Instantiated once, in BenchCore, for
// the element classes below.
#pragma once

#include "Bench/LevelBase.h"

namespace Bench
{

template <class T> class BENCH_CORE_API Level : public LevelBase
{
public:
    explicit Level(ElementBase* root = nullptr) : LevelBase(root) {}
    bool acceptChild(ElementBase* element) const override;
};

// Exported classes: the instantiations take their visibility from them.
#pragma GCC visibility push(default)
class Project;
class FilterManagerElement;
class FilterGroupElement;
class FilterElement;
class InputPinElement;
class OutputPinElement;
class PanelElement;
class SlideElement;
class FilterFactoryElement;
class PanelFactoryElement;
class FilterPluginElement;
class PanelPluginElement;
#pragma GCC visibility pop

extern template class Level<Project>;
extern template class Level<FilterManagerElement>;
extern template class Level<FilterGroupElement>;
extern template class Level<FilterElement>;
extern template class Level<InputPinElement>;
extern template class Level<OutputPinElement>;
extern template class Level<PanelElement>;
extern template class Level<SlideElement>;
extern template class Level<FilterFactoryElement>;
extern template class Level<PanelFactoryElement>;
extern template class Level<FilterPluginElement>;
extern template class Level<PanelPluginElement>;

} // namespace Bench
