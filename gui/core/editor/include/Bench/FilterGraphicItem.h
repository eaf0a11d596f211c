// A block in the flow editor: its box with name, type and icon, and its pins
// on the edges. A block that stands for an exported pin directly in a flow
// is drawn as an arrow instead.
#pragma once

#include "Bench/BlockGraphicItemBase.h"

namespace Bench
{

class FilterElement;

class BENCH_CORE_API FilterGraphicItem : public BlockGraphicItemBase
{
public:
    explicit FilterGraphicItem(FilterElement* block);
    ~FilterGraphicItem() override;

    int type() const override;
    FilterElement* getElement() const;

    void reset() override;
    // Icon and fill colour from the block; relayout when the icon changed.
    void updateIcon(bool relayout);

protected:
    void updateTooltip() override;
    void elementEvent(const ElementEvent& event) override;

private:
    void updateBorder();
};

} // namespace Bench
