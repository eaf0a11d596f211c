// The undo commands of changes to existing elements: moves, sizes, names,
// layers and slide places, parents, factories, property values and the
// enabled state. Each one is an exchange: it restores the stored state and
// stores the state it replaced, so the same step serves undo and redo.
#pragma once

#include "Bench/UndoCommandBase.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <string>

namespace Bench
{

class FactoryElement;
class MoveableElement;
class PanelElement;
class SlideElement;

class BENCH_CORE_API MoveCommand : public SwapCommandBase
{
public:
    MoveCommand(MoveableElement* moveable, const QPoint& position);

protected:
    void swap() override;

private:
    ElementDescriptor _element;
    QPoint _position;
};

class BENCH_CORE_API ResizeCommand : public SwapCommandBase
{
public:
    ResizeCommand(PanelElement* panel, const QSize& size);

protected:
    // A stored size with a negative side is not applied.
    void swap() override;

private:
    ElementDescriptor _panel;
    QSize _size;
};

class BENCH_CORE_API RenameCommand : public SwapCommandBase
{
public:
    // The element already carries its new name.
    RenameCommand(ElementBase* element, const QString& previousName);

protected:
    void swap() override;

private:
    ElementDescriptor _element;
    QString _name;
};

class BENCH_CORE_API ChangePanelLayerCommand : public SwapCommandBase
{
public:
    ChangePanelLayerCommand(PanelElement* panel, int index);

protected:
    void swap() override;

private:
    ElementDescriptor _panel;
    int _index;
};

class BENCH_CORE_API ChangeSlideIndexCommand : public SwapCommandBase
{
public:
    ChangeSlideIndexCommand(SlideElement* slide, int index);

protected:
    void swap() override;

private:
    ElementDescriptor _slide;
    int _index;
};

// Enables the block or panel again when its plug-in is loaded, both ways:
// what was enabled when the change was recorded comes back enabled.
class BENCH_CORE_API TryEnableCommand : public SwapCommandBase
{
public:
    explicit TryEnableCommand(ElementBase* element);

protected:
    void swap() override;

private:
    ElementDescriptor _element;
};

class BENCH_CORE_API ChangeParentCommand : public SwapCommandBase
{
public:
    // Recorded before the move: the element is still in its old parent.
    ChangeParentCommand(ElementBase* element, ElementBase* newParent);

protected:
    // Moves the element from the new parent back to the old one, then
    // exchanges the two so that the next swap moves it forth again.
    void swap() override;

private:
    QString _name;
    unsigned _type;
    ElementDescriptor _oldParent;
    ElementDescriptor _newParent;
};

class BENCH_CORE_API ChangeFactoryCommand : public SwapCommandBase
{
public:
    // Recorded after the switch: the element already has its new factory.
    ChangeFactoryCommand(ElementBase* element, FactoryElement* previousFactory);

protected:
    // Engine failures to enable are logged, not failures of the command.
    void swap() override;

private:
    ElementDescriptor _element;
    ElementDescriptor _factory;
};

class BENCH_CORE_API ChangePropertyCommand : public SwapCommandBase
{
public:
    ChangePropertyCommand(ElementBase* owner, const QString& name, const std::string& value);

protected:
    // A property that is gone reads nothing and sets nothing from then on.
    void swap() override;

private:
    ElementDescriptor _owner;
    QString _name;
    std::string _value;
    bool _hasValue = true;
};

} // namespace Bench
