// Announces a rename when the renaming scope ends, also when it is left by an
// exception after the new name was accepted. The renaming code records the
// previous name just before it sets the new one; nothing recorded, nothing sent.
#pragma once

#include "Bench/Export.h"
#include "Bench/ScopedEventDelivery.h"

#include <QString>

namespace Bench
{

class ElementBase;

namespace ElementHelpers
{

class BENCH_CORE_API ScopedRename
{
public:
    explicit ScopedRename(ElementBase* element) : _element(element) {}
    ScopedRename(const ScopedRename&) = delete;
    ScopedRename& operator=(const ScopedRename&) = delete;
    ~ScopedRename() noexcept(false);

    void setPreviousName(const QString& name) { _previousName = name; }
    const QString& getPreviousName() const { return _previousName; }

private:
    ElementBase* _element;
    QString _previousName;
    ScopedEventDelivery _delivery;
};

} // namespace ElementHelpers
} // namespace Bench
