// The slide show window's scripts: the slide's three and the project's two.
#include "Bench/Project.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"

#include "Util/Scripting/ScriptSession.h"

#include <QTimer>

#include <string>

namespace Bench
{

namespace
{

// A slide named Intro with which set to ready gives "Slide Intro ready script".
std::string slideScriptName(const SlideElement& slide, const char* which)
{
    return "Slide " + slide.getElementName().toStdString() + " " + which + " script";
}

// The slide is dereferenced without a test, so callers must pass a non-null one. The result is
// whatever the session's call returns.
bool runSlideScript(SlideElement* slide, const char* which,
                    const Util::Scripting::ScriptFunction& function)
{
    Util::Scripting::ScriptSession session(slide->scriptContext(), slideScriptName(*slide, which));
    return session.call(function);
}

bool runProjectScript(const char* name, const Util::Scripting::ScriptFunction& function)
{
    // Project scripts run without a context of their own.
    Util::Scripting::ScriptSession session(name, nullptr);
    return session.call(function);
}

} // namespace

bool SlideViewerDialog::runSlideStartingScript()
{
    // Having no slide counts as success: the left operand is then true, so the slide is never
    // dereferenced. The ready and ending scripts rely on the same order of operands.
    return !_pSlide || runSlideScript(_pSlide, "starting", _pSlide->getStartingScript());
}

bool SlideViewerDialog::runSlideReadyScript()
{
    return !_pSlide || runSlideScript(_pSlide, "ready", _pSlide->getReadyScript());
}

bool SlideViewerDialog::runSlideEndingScript()
{
    return !_pSlide || runSlideScript(_pSlide, "ending", _pSlide->getEndingScript());
}

bool SlideViewerDialog::runProjectStartingScript()
{
    return runProjectScript("Project starting script", Project::instance().getStartingScript());
}

bool SlideViewerDialog::runProjectEndingScript()
{
    return runProjectScript("Project ending script", Project::instance().getEndingScript());
}

void SlideViewerDialog::queueReadyScript()
{
    _readyScriptPending = false;
    // Runs on a later turn of the event loop, so the enabled flag and the slide are tested as they
    // stand then, while the pending flag has already dropped. With this as the context object, Qt
    // discards the call if the dialog is destroyed first.
    QTimer::singleShot(0, this,
                       [this]
                       {
                           if (_scriptEnabled)
                               runSlideReadyScript();
                       });
}

} // namespace Bench
