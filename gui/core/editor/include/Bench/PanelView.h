// One way of showing a panel (a widget or a graphics item). A view registers
// itself with its panel, which tells it what changed through update flags;
// the view then runs the matching steps and repaints. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QSize>

namespace Bench
{

class PanelBase;

class BENCH_CORE_API PanelView
{
public:
    // Bit of the modes: the view's size is the panel's size (the panel follows it).
    static const int SizeFromView = 1;

    explicit PanelView(PanelBase* panel);
    // A copy is registered too, so that it is updated and forgotten like any
    // view. A view that outlives its panel is left without one and does nothing.
    PanelView(const PanelView& other);
    PanelView& operator=(const PanelView&) = delete;
    virtual ~PanelView();

    // Ignored while the view is updating (an update it causes itself).
    virtual void update(unsigned flags);
    virtual QSize viewSize() const;

    PanelBase* getPanel() const { return _pPanel; }
    int viewModes() const { return _modes; }
    void setModes(int modes) { _modes = modes; }

protected:
    virtual void updateProperties();
    virtual void updateView() = 0;
    virtual void resizeView() = 0;
    virtual void applyStyleSheet() = 0;
    // With SizeFromView set, resizes the panel to the view's size.
    void notifySizeChanged();

private:
    friend class PanelBase;

    PanelBase* _pPanel; // not owned; null once the panel is gone
    int _modes = 0;
    bool _bUpdating = false;
};

} // namespace Bench
