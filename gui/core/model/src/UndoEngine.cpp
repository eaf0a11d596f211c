#include "Bench/UndoEngine.h"

#include "Bench/ElementEvents.h"
#include "Bench/ElementRole.h"
#include "Bench/FactoryUndoCommands.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkUndoCommands.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelEvents.h"
#include "Bench/PanelManager.h"
#include "Bench/PinElement.h"
#include "Bench/PinManagerEvents.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/UndoCommands.h"

#include <QUndoStack>

template class Util::System::Singleton<Bench::UndoEngine>;

namespace Bench
{

UndoEngine::ScopedMacro::ScopedMacro(const QString& text, bool batch)
{
    if (UndoEngine* engine = instancePtr())
    {
        engine->beginMacro(text, batch);
        _opened = true;
    }
}

UndoEngine::ScopedMacro::~ScopedMacro() noexcept(false)
{
    if (UndoEngine* engine = _opened ? instancePtr() : nullptr)
        engine->endMacro();
}

UndoEngine::ScopedLocker::ScopedLocker() : _engine(instancePtr())
{
    if (!_engine)
        return;
    _wasLocked = _engine->isLocked();
    _engine->setLocked(true);
    _engine->beginBatch();
}

UndoEngine::ScopedLocker::~ScopedLocker()
{
    if (!_engine)
        return;
    _engine->setLocked(_wasLocked);
    _engine->endBatch();
}

UndoEngine::UndoEngine(Project* project, QUndoStack& stack)
    : _project(project), _stack(&stack), _destroyingElement(nullptr), _gestureMacroOpen(false),
      _gestureActive(false), _locked(false), _macroDepth(0), _batchDepth(0), _macroBatch(false),
      _projectHandler(*this, project)
{
}

UndoEngine::~UndoEngine()
{
    _projectHandler.setNotifier(nullptr);
}

void UndoEngine::reset()
{
    _movedElements.clear();
    _resizedElements.clear();
    _stack->clear();
    // clear() leaves an empty stack as it was, also one marked not clean
    // without a command: that mark belongs to the history just dropped.
    _stack->setClean();
}

void UndoEngine::beginBatch()
{
    if (_batchDepth == 0)
        _project->sendEvent(BeginBatchElementEvent(_project));
    ++_batchDepth;
}

void UndoEngine::endBatch()
{
    // A stray end must not leave the depth below zero, where the next batch
    // would never be announced.
    if (_batchDepth == 0)
        return;
    if (--_batchDepth == 0)
        _project->sendEvent(EndBatchElementEvent(_project));
}

void UndoEngine::beginMacro(const QString& text, bool batch)
{
    endMove();
    openMacro(text);
    if (batch && _macroDepth == 1)
    {
        beginBatch();
        _macroBatch = true;
        push(new BeginBatchCommand());
    }
}

void UndoEngine::openMacro(const QString& text)
{
    ++_macroDepth;
    _stack->beginMacro(text);
}

void UndoEngine::endMacro()
{
    if (_macroDepth == 0)
        return;
    if (_macroDepth == 1 && _macroBatch)
    {
        _macroBatch = false;
        endBatch();
        push(new EndBatchCommand());
    }
    _stack->endMacro();
    --_macroDepth;
}

void UndoEngine::beginMove(bool openMacro)
{
    if (_gestureActive || _macroDepth > 0)
        return;
    if (openMacro)
    {
        this->openMacro("Move items");
        _gestureMacroOpen = true;
    }
    _movedElements.clear();
    _resizedElements.clear();
    _gestureActive = true;
}

void UndoEngine::beginResize(PanelElement* panel)
{
    if (_gestureActive || _macroDepth > 0)
        return;
    openMacro(QString("Resize panel '%1'").arg(panel->getElementName()));
    _gestureMacroOpen = true;
    _movedElements.clear();
    _resizedElements.clear();
    _gestureActive = true;
}

void UndoEngine::endMove()
{
    if (!_gestureActive)
        return;
    if (_gestureMacroOpen)
        endMacro();
    _movedElements.clear();
    _resizedElements.clear();
    _gestureMacroOpen = false;
    _gestureActive = false;
}

bool UndoEngine::isCreatable(const ElementBase* element)
{
    return element->is(ElementType::Panel) || element->is(ElementType::Filter) ||
           element->is(ElementType::Slide) || element->is(ElementType::FilterManager) ||
           element->is(ElementType::FilterGroup) || element->is(ElementType::ExportOutputPin) ||
           element->is(ElementType::ExportInputPin);
}

void UndoEngine::beginDestroy(ElementBase* element)
{
    if (_destroyingElement || _macroDepth > 0)
        return;
    if (isCreatable(element))
    {
        _destroyingElement = element;
        beginMacro(DestroyCommand::textOf(element), true);
    }
    else if (element->is(ElementType::SharedOutputPin))
    {
        _destroyingElement = element;
        beginMacro("Unshare output pin " + element->getElementName(), true);
    }
}

void UndoEngine::endDestroy(ElementBase* element)
{
    if (element != _destroyingElement)
        return;
    endMacro();
    _destroyingElement = nullptr;
}

void UndoEngine::storeProperties(ElementBase* element,
                                 const QList<QPair<QString, std::string>>& values)
{
    for (int i = values.size() - 1; i >= 0; --i)
        push(new ChangePropertyCommand(element, values[i].first, values[i].second));
}

void UndoEngine::rememberState(ElementBase* element)
{
    DestroyedState state;
    state.values = element->getPropertyValues();
    if (auto* panel = dynamic_cast<PanelElement*>(element))
    {
        PanelManager* container = panel->getContainer();
        state.hasIndex = container && container->isPanelSortable();
        if (state.hasIndex)
            state.index = panel->getStackIndex();
    }
    else if (auto* slide = dynamic_cast<SlideElement*>(element))
    {
        state.hasIndex = true;
        state.index = slide->getIndex();
    }
    _destroyed.insert(element, state);
}

void UndoEngine::push(QUndoCommand* command)
{
    _stack->push(command);
}

void UndoEngine::elementEvent(const ElementEvent& event)
{
    ElementBase* element = event.getElement();
    if (_locked)
    {
        if (event.type() == DestroyEventType)
            _destroyed.remove(element);
        return;
    }
    switch (event.type())
    {
    case CreateEventType:
        endMove();
        if (!static_cast<const CreateElementEvent&>(event).isChangingParent())
            recordCreate(element);
        break;
    case DestroyingEventType:
        endMove();
        if (!static_cast<const DestroyingElementEvent&>(event).isChangingParent())
        {
            rememberState(element);
            beginDestroy(element);
        }
        break;
    case DestroyEventType:
        recordDestroy(element);
        break;
    case ChangeParentEventType:
        endMove();
        push(new ChangeParentCommand(
            element, static_cast<const ChangeParentElementEvent&>(event).getTarget()));
        break;
    case ChangeEventType:
        recordChange(event);
        break;
    case RenameEventType:
        endMove();
        if (element->isRenamable())
            push(new RenameCommand(element,
                                   static_cast<const RenameElementEvent&>(event).previousName()));
        break;
    case ChangeIndexEventType:
    {
        const int previous = static_cast<const ChangeIndexElementEvent&>(event).previousIndex();
        if (auto* panel = dynamic_cast<PanelElement*>(element))
            push(new ChangePanelLayerCommand(panel, previous));
        else if (auto* slide = dynamic_cast<SlideElement*>(element))
            push(new ChangeSlideIndexCommand(slide, previous));
        else
            return;
        endMove();
        break;
    }
    case EnabledEventType:
        if (_batchDepth >= 1)
        {
            endMove();
            push(new TryEnableCommand(element));
        }
        break;
    case ChangeFactoryEventType:
        endMove();
        push(new ChangeFactoryCommand(
            element, static_cast<const ChangeFactoryElementEvent&>(event).previousFactory()));
        break;
    default:
        break;
    }
}

void UndoEngine::recordCreate(ElementBase* element)
{
    if (isCreatable(element))
        push(new CreateCommand(element));
    else if (element->is(LinkRole))
        push(new AttachLinkCommand(static_cast<LinkElement*>(element)));
    else if (element->is(ExportLinkRole))
        recordExportLink(element, true);
    else if (element->is(ElementType::SharedOutputPin))
        recordSharedPin(element, true);
}

void UndoEngine::recordChange(const ElementEvent& event)
{
    const unsigned hint = static_cast<const ChangeElementEvent&>(event).hint();
    if (hint == MoveChangeHint)
    {
        const auto& move = static_cast<const MoveElementEvent&>(event);
        ElementBase* element = event.getElement();
        if (_gestureActive && _movedElements.contains(element))
            return;
        push(new MoveCommand(move.getMoveableElement(), move.previousPosition()));
        if (_gestureActive)
            _movedElements.insert(element);
    }
    else if (hint == ResizeChangeHint)
    {
        const auto& resize = static_cast<const ResizeElementEvent&>(event);
        if (!resize.isUndoable())
            return;
        PanelElement* panel = resize.getElement();
        if (_gestureActive && _resizedElements.contains(panel))
            return;
        push(new ResizeCommand(panel, resize.previousSize()));
        if (_gestureActive)
            _resizedElements.insert(panel);
    }
    else if (hint == PropertyChangeHint)
    {
        const auto& change = static_cast<const PropertyElementEvent&>(event);
        if (!change.isSerializable() || !change.hasPreviousValue())
            return;
        push(new ChangePropertyCommand(change.getElement()->getParent(), change.getPropertyName(),
                                       change.previousValue()));
    }
}

void UndoEngine::recordDestroy(ElementBase* element)
{
    const DestroyedState state = _destroyed.take(element);
    if (element->is(PinContainerRole | MoveableRole | PinManagerRole))
        push(new TryEnableCommand(element));
    storeProperties(element, state.values);
    if (element->is(MoveableRole))
        if (auto* moveable = dynamic_cast<MoveableElement*>(element))
            push(new MoveCommand(moveable, moveable->getPosition()));
    if (state.hasIndex)
    {
        if (auto* panel = dynamic_cast<PanelElement*>(element))
            push(new ChangePanelLayerCommand(panel, state.index));
        else if (auto* slide = dynamic_cast<SlideElement*>(element))
            push(new ChangeSlideIndexCommand(slide, state.index));
    }

    if (element->is(LinkRole))
        push(new DetachLinkCommand(static_cast<LinkElement*>(element)));
    else if (element->is(ExportLinkRole))
        recordExportLink(element, false);
    else if (element->is(ElementType::SharedOutputPin))
        recordSharedPin(element, false);
    else if (element->is(ElementType::RealOutputPin) || element->is(ElementType::RealInputPin))
        push(new DestroyEmptyPinCommmand(static_cast<PinElement*>(element)));
    else if (isCreatable(element))
        push(new DestroyCommand(element));
    endDestroy(element);
}

void UndoEngine::recordExportLink(ElementBase* element, bool attach)
{
    auto* link = static_cast<ExportLinkElement*>(element);
    if (attach)
        push(new AttachExportLinkCommand(link));
    else
        push(new DetachExportLinkCommand(link));
}

void UndoEngine::recordSharedPin(ElementBase* element, bool share)
{
    auto* pin = static_cast<SharedOutputPinElement*>(element);
    if (share)
        push(new SharePinCommand(pin));
    else
        push(new UnsharePinCommand(pin));
}

} // namespace Bench
