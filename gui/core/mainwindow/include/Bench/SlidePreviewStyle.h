// The editor's central view shows a slide in preview as the slideshow shows
// it: the slide's style sheet, with the slideshow view's class selector
// turned into the central view's, and the slide's style-sheet id as name.
#pragma once

#include "Bench/Export.h"

class QWidget;

namespace Bench
{

class ElementBase;

// With a slide edited in preview, its look; otherwise no name and no sheet.
BENCH_CORE_API void applySlidePreviewStyle(QWidget* view, ElementBase* editing, bool preview);

} // namespace Bench
