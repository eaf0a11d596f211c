#include "Bench/UndoCommandBase.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"
#include "Bench/UndoEngine.h"

#include <Poco/Exception.h>

namespace Bench
{

void UndoCommandBase::setCommandText(const QString& text)
{
    const UndoEngine* engine = UndoEngine::instancePtr();
    if (!engine || engine->getPendingMacroCount() == 0)
        setText(text);
}

ElementBase& UndoCommandBase::resolveElement(const ElementDescriptor& descriptor)
{
    ElementBase* element = descriptor.toElement();
    if (!element)
        throw Poco::NotFoundException(std::string("The ") +
                                      ElementHelpers::itypeToString(descriptor.getType()) + " '" +
                                      descriptor.getName().toStdString() + "' doesn't exist");
    return *element;
}

void UndoCommandBase::throwWrongKind(const ElementDescriptor& descriptor)
{
    throw Poco::InvalidArgumentException(std::string("Unexpected kind of element '") +
                                         descriptor.getName().toStdString() + "'");
}

void UndoCommandBase::run(void (UndoCommandBase::*direction)())
{
    UndoEngine* engine = UndoEngine::instancePtr();
    const bool wasLocked = engine && engine->isLocked();
    if (engine)
        engine->setLocked(true);
    try
    {
        (this->*direction)();
    }
    catch (...)
    {
        // The element is gone: from now on this command does nothing, and the
        // stack goes on with the next one.
        _failed = true;
    }
    if (engine)
        engine->setLocked(wasLocked);
}

void UndoCommandBase::undo()
{
    if (_failed)
        return;
    run(&UndoCommandBase::doUndo);
    _undone = true;
}

void UndoCommandBase::redo()
{
    // The push's own redo: the change has already happened.
    if (!_undone || _failed)
        return;
    run(&UndoCommandBase::doRedo);
    _undone = false;
}

BeginBatchCommand::BeginBatchCommand()
{
    setCommandText("Begin batch");
}

void BeginBatchCommand::doUndo()
{
    UndoEngine::instance().endBatch();
}

void BeginBatchCommand::doRedo()
{
    UndoEngine::instance().beginBatch();
}

EndBatchCommand::EndBatchCommand()
{
    setCommandText("End batch");
}

void EndBatchCommand::doUndo()
{
    UndoEngine::instance().beginBatch();
}

void EndBatchCommand::doRedo()
{
    UndoEngine::instance().endBatch();
}

} // namespace Bench
