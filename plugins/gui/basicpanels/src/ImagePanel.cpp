/*
 * Picks an image path by looking up the first element of the input in a list of ranges, and falls
 * back to the default path when no range matches. processData hands the result to _images.show,
 * and the views created here read the panel's current image when they update.
 */
#include "Bench/ImagePanel.h"

#include "Bench/ImagePanelViews.h"

namespace Bench
{

namespace
{

void initPath(const Weft::Core::FileNameProperty& path)
{
    path.setExpandVariables(true);
    path.setFilter("Image files (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff); Any files (*.*)");
    path.setIsInput(true);
}

} // namespace

ImagePanel::ImagePanel(const std::string& name)
    : TimerPanelBase(name, 50),
      _images(properties(), "Image",
              Weft::Core::AbstractProperty::ChangeCallback(this, &ImagePanel::onPropertyChanged))
{
    _input.setIsBlocking(false);
    initPath(_images.defaultValue);
    initPath(_images.currentValue);
    _images.list.set({{"", 0, 0.9}});
}

ImagePanel::~ImagePanel() = default;

void ImagePanel::processData()
{
    double v = 0.0;
    if (!takeFirstElement(_input, v))
        return;
    // Kept in a local to the end of the function, so a pointer that find takes from the list stays
    // valid until the path is used.
    const auto ranges = _images.list.get();
    const std::string* path = _images.find(ranges, v, QtUtil::RangeRule::BoundsAndSign);
    _images.show(path ? *path : _images.defaultValue.get());
}

WidgetPanelView* ImagePanel::createWidgetView()
{
    return new ImageWidgetPanelView(this);
}

GraphicPanelView* ImagePanel::createGraphicView()
{
    return new ImageGraphicPanelView(this);
}

} // namespace Bench
