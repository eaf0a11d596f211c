/*
 * Ties a view to its panel: a view registers itself on construction and copying, unregisters on
 * destruction, and update brings it in line with the parts of the panel that the flags name. The
 * size is handled before properties and style sheet, and updateView ends each run.
 */
#include "Bench/PanelView.h"

#include "Bench/PanelBase.h"
#include "Bench/ScopedModifier.h"

#include <Poco/Bugcheck.h>

namespace Bench
{

PanelView::PanelView(PanelBase* panel) : _pPanel(panel)
{
    poco_check_ptr(panel);
    _pPanel->registerView(this);
}

PanelView::PanelView(const PanelView& other)
    : _pPanel(other._pPanel), _modes(other._modes), _bUpdating(other._bUpdating)
{
    if (_pPanel)
        _pPanel->registerView(this);
}

PanelView::~PanelView()
{
    if (_pPanel)
        _pPanel->unregisterView(this);
}

void PanelView::update(unsigned flags)
{
    // resize in notifySizeChanged may lead back here; the flag stops that recursion.
    if (_bUpdating || !_pPanel)
        return;
    ScopedModifier<1> updating(_bUpdating);
    if (flags & PanelBase::SizeChanged)
    {
        resizeView();
        notifySizeChanged();
    }
    if (flags & PanelBase::PropertiesChanged)
        updateProperties();
    if (flags & PanelBase::StyleSheetChanged)
        applyStyleSheet();
    updateView();
}

QSize PanelView::viewSize() const
{
    return _pPanel->getSize();
}

void PanelView::updateProperties() {}

void PanelView::notifySizeChanged()
{
    if (!(_modes & SizeFromView))
        return;
    // The base viewSize returns the panel's own size, so this has an effect only with an override.
    const QSize size = viewSize();
    if (size != _pPanel->getSize())
        _pPanel->resize(size);
}

} // namespace Bench
