// Small real panels and views for the panel framework's tests: a panel that
// counts its processing steps, and a view that writes every step it runs
// into a log and can be told to resize its panel or to fail.
#pragma once

#include "Bench/PanelBase.h"
#include "Bench/PanelObserver.h"
#include "Bench/PanelView.h"

#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class TestPanel : public PanelBase
{
public:
    explicit TestPanel(const std::string& name = "panel") : PanelBase(name) {}

    void processData() override { ++processed; }
    std::string getType() const override { return "TestPanel"; }

    int processed = 0;
};

// Steps as "update 10", "resize", "properties", "style", "view".
class RecordingView : public PanelView
{
public:
    RecordingView(PanelBase* panel, std::vector<std::string>& log, const std::string& label = "")
        : PanelView(panel), _log(log), _label(label)
    {
    }

    void update(unsigned flags) override;
    QSize viewSize() const override { return size.isValid() ? size : PanelView::viewSize(); }

    using PanelView::notifySizeChanged;

    // Returned by viewSize when valid; else the panel's size.
    QSize size;
    // Run inside resizeView.
    std::function<void()> onResize;

protected:
    void updateProperties() override { write("properties"); }
    void updateView() override { write("view"); }
    void resizeView() override;
    void applyStyleSheet() override { write("style"); }

private:
    void write(const std::string& step) { _log.push_back(_label + step); }

    std::vector<std::string>& _log;
    std::string _label;
};

// The "update <flags>" steps of a RecordingView's log, in order.
std::vector<std::string> updatesIn(const std::vector<std::string>& log);

class CountingObserver : public PanelObserver
{
public:
    void onPanelResized() override { ++resized; }
    void onPropertyEdited(const std::string&, const std::string&) override {}

    int resized = 0;
};

} // namespace Testing
} // namespace Bench
