// Names of elements inside the custom sensor flow being generated, made on the
// stack where a message or a generated comment needs one. Messages use the
// display names from the flow's own name, comments the short ones below it.
#pragma once

#include "Bench/Export.h"

#include <QString>

#include <string>

namespace Bench
{

class ElementBase;

// The element itself or its nearest ancestor that is a custom sensor flow;
// null when there is none.
BENCH_CORE_API ElementBase* findEmbeddableGroup(ElementBase* element);

struct BENCH_CORE_API ObjectToString
{
    virtual ~ObjectToString() = default;
    virtual QString toString() const = 0;
};

// The dotted path below the custom sensor flow ("Gain", "Gain.out"; empty for
// the flow itself); an element outside any flow is named by its own name.
struct BENCH_CORE_API EmbShortPath : ObjectToString
{
    explicit EmbShortPath(const ElementBase* element) : _element(element) {}
    QString toString() const override;

private:
    const ElementBase* _element;
};

// The dotted path from the custom sensor flow's own name ("Fusion.Gain").
struct BENCH_CORE_API EmbPath : ObjectToString
{
    explicit EmbPath(const ElementBase* element) : _element(element) {}
    QString toString() const override;

private:
    const ElementBase* _element;
};

// The type text and the short path in quotes: block 'Gain'.
struct BENCH_CORE_API EmbShortDisplayName : ObjectToString
{
    explicit EmbShortDisplayName(const ElementBase* element) : _element(element) {}
    QString toString() const override;

private:
    const ElementBase* _element;
};

// The type text and the path in quotes: block 'Fusion.Gain'.
struct BENCH_CORE_API EmbDisplayName : ObjectToString
{
    explicit EmbDisplayName(const ElementBase* element) : _element(element) {}
    QString toString() const override;

private:
    const ElementBase* _element;
};

// EmbDisplayName as UTF-8, for exception messages.
BENCH_CORE_API std::string embDisplayName(const ElementBase* element);

} // namespace Bench
