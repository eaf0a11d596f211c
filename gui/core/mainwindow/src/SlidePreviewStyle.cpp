/*
 * Styles a view with the sheet of the slide being edited while preview is on, and passes an empty
 * sheet otherwise.
 */
#include "Bench/SlidePreviewStyle.h"

#include "Bench/Helpers.h"
#include "Bench/SlideElement.h"

#include <QWidget>

namespace Bench
{

void applySlidePreviewStyle(QWidget* view, ElementBase* editing, bool preview)
{
    if (!view)
        return;
    auto* slide = dynamic_cast<SlideElement*>(editing);
    if (!slide || !preview)
    {
        Helpers::applyStyleSheet(view, std::string(), QString());
        return;
    }
    QString text = QString::fromStdString(slide->getStyleSheetProperty().getStyleSheet());
    // Qt selectors write "::" as "--"; the rename makes rules for the show's view match the
    // editor's view.
    text.replace(QStringLiteral("Bench--SlideView"), QStringLiteral("Bench--CentralGraphicsView"));
    Helpers::applyStyleSheet(view, slide->getPropertyValue(QStringLiteral("StyleSheetID")), text);
}

} // namespace Bench
