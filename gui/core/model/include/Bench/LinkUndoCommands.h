// The undo commands of links and pins: linking and unlinking two pins (one
// exchange serves both ways), and the empty pin a disabled block needs so
// that its links can come back before its engine block does.
#pragma once

#include "Bench/UndoCommandBase.h"

namespace Bench
{

class ExportLinkElement;
class LinkElement;
class PinElement;
class SharedOutputPinElement;

// Links the two pins when they are not linked, unlinks them when they are.
class BENCH_CORE_API LinkCommandBase : public SwapCommandBase
{
public:
    explicit LinkCommandBase(LinkElement* link);

protected:
    void swap() override;
    // "%1.%2" and "%3.%4" of the texts: the owners and names of both pins.
    QString linkText(const QString& pattern, const LinkElement* link) const;

private:
    ElementDescriptor _input;
    ElementDescriptor _output;
    bool _synchronous;
};

class BENCH_CORE_API AttachLinkCommand : public LinkCommandBase
{
public:
    explicit AttachLinkCommand(LinkElement* link);
};

class BENCH_CORE_API DetachLinkCommand : public LinkCommandBase
{
public:
    explicit DetachLinkCommand(LinkElement* link);
};

// Exports the inner pin through the group's pin when it does not, and
// ends the export when it does.
class BENCH_CORE_API ExportLinkCommandBase : public SwapCommandBase
{
public:
    explicit ExportLinkCommandBase(ExportLinkElement* link);

protected:
    void swap() override;

private:
    ElementDescriptor _exportPin;
    ElementDescriptor _pin;
};

class BENCH_CORE_API AttachExportLinkCommand : public ExportLinkCommandBase
{
public:
    explicit AttachExportLinkCommand(ExportLinkElement* link);
};

class BENCH_CORE_API DetachExportLinkCommand : public ExportLinkCommandBase
{
public:
    explicit DetachExportLinkCommand(ExportLinkElement* link);
};

// Offers an output pin to the slides under a project-wide name; undone,
// the shared pin goes.
class BENCH_CORE_API SharePinCommand : public UndoCommandBase
{
public:
    explicit SharePinCommand(SharedOutputPinElement* pin);

protected:
    void doUndo() override;
    void doRedo() override;

private:
    ElementDescriptor _shared;
    ElementDescriptor _source;
};

class BENCH_CORE_API UnsharePinCommand : public UndoCommandBase
{
public:
    explicit UnsharePinCommand(SharedOutputPinElement* pin);

protected:
    void doUndo() override;
    void doRedo() override;

private:
    ElementDescriptor _shared;
    ElementDescriptor _source;
};

// Undone, gives the pin's disabled owner an empty pin of that name again.
class BENCH_CORE_API DestroyEmptyPinCommmand : public UndoCommandBase
{
public:
    explicit DestroyEmptyPinCommmand(PinElement* pin);

protected:
    void doUndo() override;
    void doRedo() override {}

private:
    ElementDescriptor _pin;
};

} // namespace Bench
