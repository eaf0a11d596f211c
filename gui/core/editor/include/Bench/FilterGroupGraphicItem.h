// A group in the flow editor: a block-like box with corner brackets, a
// group glyph and the group's exported pins on its edges.
#pragma once

#include "Bench/BlockGraphicItemBase.h"

namespace Bench
{

class FilterGroupElement;

class BENCH_CORE_API FilterGroupGraphicItem : public BlockGraphicItemBase
{
public:
    explicit FilterGroupGraphicItem(FilterGroupElement* group);
    ~FilterGroupGraphicItem() override;

    int type() const override;
    FilterGroupElement* getElement() const;

    void reset() override;
    // Frame colour from the flow, fill from where the group's blocks run.
    void updateColors();

protected:
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;
};

} // namespace Bench
