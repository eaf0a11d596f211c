// The undo commands that create and destroy whole elements: flows, slides,
// groups, exported pins, and blocks and panels, which come back from their
// plug-in and factory found by name and version.
#pragma once

#include "Bench/UndoCommandBase.h"

#include "Weft/Core/ComponentVersion.h"

namespace Bench
{

class BENCH_CORE_API FactoryCommandBase : public UndoCommandBase
{
public:
    explicit FactoryCommandBase(ElementBase* element);

protected:
    // "Create block Gain", "Destroy panel Label", "Create flow 'Main'".
    static QString actionText(const QString& action, const ElementBase* element);
    void create();
    void destroy();

private:
    ElementDescriptor _element;
    QString _factoryName;
    QString _pluginName;
    Weft::Core::ComponentVersion _pluginVersion;
};

class BENCH_CORE_API CreateCommand : public FactoryCommandBase
{
public:
    explicit CreateCommand(ElementBase* element);

protected:
    void doUndo() override { destroy(); }
    void doRedo() override { create(); }
};

class BENCH_CORE_API DestroyCommand : public FactoryCommandBase
{
public:
    explicit DestroyCommand(ElementBase* element);
    // The text of the command and of the macro that destroys element.
    static QString textOf(const ElementBase* element);

protected:
    void doUndo() override { create(); }
    void doRedo() override { destroy(); }
};

} // namespace Bench
