// The Cube panel's view: the cube item sized to a square on the panel's
// longer side, handed the panel's settings and each new pose.
#pragma once

#include "Bench/GraphicPanelView.h"

#include "Weft/Core/CvxMatrixXd.h"

namespace Bench
{

class CubeItem;
class CubePanel;

class CubeGraphicPanelView : public GraphicPanelView
{
public:
    CubeGraphicPanelView(CubePanel* panel, QGraphicsItem* parent);
    ~CubeGraphicPanelView() override;

    QGraphicsItem* getGraphicItem() const override;
    CubeItem* cube() const { return _item; }

protected:
    void updateView() override;
    void resizeView() override;

private:
    CubePanel* _panel;
    CvxMatrixXd _shownRotation = CvxMatrixXd::Zero(3, 3);
    CvxMatrixXd _shownTranslation = CvxMatrixXd::Zero(3, 1);
    CubeItem* _item; // owned
};

} // namespace Bench
