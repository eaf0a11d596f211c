// Plot panels made by the test itself (so that it reads their inputs and
// series directly), their inputs linked straight to the feeders of a real
// flow, their timer held so that only the test's ticks run.
#pragma once

#include "Bench/Testing/PanelTestProject.h"

#include "Bench/FilterElement.h"
#include "Bench/PanelBase.h"
#include "Bench/Testing/TestPanel.h"
#include "Bench/TimerPanelBase.h"
#include "Plot/Data.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

using Points = std::vector<QPointF>;
using Log = std::vector<std::string>;

template <class T> Points pointsOf(Data<T>* series)
{
    Points points;
    series->lockForRead();
    for (size_t i = 0; i < series->size(); ++i)
        points.push_back(series->sample(i));
    series->unlock();
    return points;
}

inline void setText(PanelBase& panel, const std::string& name, const std::string& text)
{
    panel.properties().get(name).deSerialize(text);
}

class FedPanels : public ::testing::Test
{
protected:
    explicit FedPanels(const char* applicationName) : project(applicationName) {}

    template <class P> std::unique_ptr<P> make()
    {
        auto panel = std::make_unique<P>("panel");
        setText(*panel, "Enabled", "0");
        return panel;
    }

    FilterElement* feed(PanelBase& panel, const std::string& input)
    {
        FilterElement* feeder = project.addFeeder("feeder" + QString::number(++_feeders));
        PanelTestProject::feedPin(feeder, panel.getInputPin(input));
        return feeder;
    }

    // Queues the matrices ("rows cols elements...;...") and runs a pass for each.
    void send(FilterElement* feeder, const std::string& matrices)
    {
        PanelTestProject::queue(feeder, matrices);
        project.runPasses(static_cast<int>(std::count(matrices.begin(), matrices.end(), ';')) + 1);
    }

    PanelTestProject project;

private:
    int _feeders = 0;
};

} // namespace Testing
} // namespace Bench
