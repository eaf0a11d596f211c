// Base of every node of the element tree: the project, flows, groups, blocks,
// panels, pins, links, plug-ins, factories, slides and properties. It holds
// the parent pointer and the property children, routes element events up the
// tree, and delegates help look-ups to its parent. GUI thread only, except
// onPropertyChanged (see there).
#pragma once

#include "Bench/ElementMetadata.h"
#include "Bench/ElementNotifier.h"
#include "Bench/RunningMode.h"
#include "Bench/ScopedEventDelivery.h"

#include "Util/System/Functor.h"
#include "Weft/Core/PropertyObserver.h"

#include <Poco/RWLock.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <string>

namespace Weft
{
namespace Core
{
class PropertyBag;
}
} // namespace Weft

namespace Bench
{

class PropertyElement;

class BENCH_CORE_API ElementBase : public ElementNotifier, public Weft::Core::PropertyObserver
{
public:
    static const unsigned Type = 0;

    using UpdatePropertyFunctor = Util::System::Functor<
        void, Util::System::Seq<const Weft::Core::AbstractProperty*, const ElementBase*>>;

    // The installed functor, replaced on the GUI thread while worker threads
    // may be calling it: a replacement waits for the calls in progress, so the
    // old functor's target may go as soon as the replacement returns. Must not
    // be replaced from inside a call.
    class BENCH_CORE_API UpdatePropertyDelivery
    {
    public:
        UpdatePropertyDelivery() = default;
        UpdatePropertyDelivery(const UpdatePropertyDelivery&) = delete;
        UpdatePropertyDelivery& operator=(const UpdatePropertyDelivery&) = delete;

        UpdatePropertyDelivery& operator=(const UpdatePropertyFunctor& functor);
        bool isEmpty() const;
        // Calls the functor; nothing without one.
        void operator()(const Weft::Core::AbstractProperty* property,
                        const ElementBase* owner) const;

    private:
        mutable Poco::RWLock _lock; // guards _functor; read-held during calls
        UpdatePropertyFunctor _functor;
    };

    // Told of every engine property change of every element, on the thread
    // that made it; whoever installs it crosses to the GUI thread. Empty by
    // default.
    static UpdatePropertyDelivery onUpdatePropertyEvent;

    // No event: the parent announces the child once it is complete.
    explicit ElementBase(ElementBase* parent);
    // Deletes the property children left (no events); destroyChildren() is the
    // announced way.
    ~ElementBase() override;

    // Seen by this element's childEvent, then its observers, then each
    // ancestor in turn. A reset reaches this element's observers only.
    void sendEvent(const ElementEvent& event) override;
    // The element's own events and the changes of its properties.
    bool isNear(const ElementEvent& event) const override;

    virtual unsigned getType() const = 0;
    virtual QString getElementName() const = 0;
    virtual QString getDisplayName() const;
    virtual void setElementName(const QString& name);
    virtual bool isRenamable() const;
    // Exact, case-sensitive name.
    virtual PropertyElement* tryGetProperty(const QString& name) const;
    virtual PropertyElement& getProperty(const QString& name) const;
    // The property that the element's help names as its main one, or null.
    virtual PropertyElement* getMainProperty() const;
    virtual bool isAsynchronousProperty(const std::string& name) const;
    virtual void setProperty(const QString& name, const std::string& value);
    // Name and value text of each property; commands have none and are left out.
    virtual QList<QPair<QString, std::string>> getPropertyValues() const;
    virtual bool tryGetPropertyValue(const QString& name, std::string& value) const;
    virtual std::string getPropertyValue(const QString& name) const;
    virtual RunningMode getRunningMode() const;
    virtual void notifyReset();
    virtual QString getHelpContent(const QString& key) const;
    virtual QStringList getHelpKeys(const QString& key) const;
    // The element's own metadata entries, read through its help.
    ElementMetadata getMetadata() const { return ElementMetadata(this); }

    // True when every bit of mask is set in getType(); is(0) is always true.
    bool is(unsigned mask) const { return (getType() & mask) == mask; }
    ElementBase* getParent() const;
    ElementBase* tryGetParent() const { return _parent; }
    QList<PropertyElement*> getProperties() const { return _properties; }
    // Brings the property children in line with the engine property bag, in
    // its order: a child per property (kept while its property stays), the
    // new ones announced, then those without a property any more destroyed.
    void synchronizeProperties();
    void notifyContentChanged();

    // May run on a flow's worker thread: only forwards to onUpdatePropertyEvent.
    void onPropertyChanged(const Weft::Core::AbstractProperty& property) override;

    // Announces a new child when the scope ends.
    struct BENCH_CORE_API ScopedCreateChild
    {
        ScopedCreateChild(ElementBase* child, ElementBase* parent);
        ~ScopedCreateChild() noexcept(false);
        ScopedCreateChild(const ScopedCreateChild&) = delete;
        ScopedCreateChild& operator=(const ScopedCreateChild&) = delete;

        ElementBase* _child;
        ElementBase* _parent;
        ScopedEventDelivery _delivery;
    };

    // Announces the destruction now; when the scope ends (the caller has taken
    // the child out of its list), destroys the child's children, announces
    // the end and deletes the child.
    struct BENCH_CORE_API ScopedDestroyChild
    {
        explicit ScopedDestroyChild(ElementBase* child);
        ~ScopedDestroyChild() noexcept(false);
        ScopedDestroyChild(const ScopedDestroyChild&) = delete;
        ScopedDestroyChild& operator=(const ScopedDestroyChild&) = delete;

        ElementBase* _child;
        ScopedEventDelivery _delivery;
    };

    // Announces the move and switches the parent pointer now; when the scope
    // ends (the caller has moved the child between lists), announces the
    // arrival through the new parent.
    struct BENCH_CORE_API ScopedChangeParent
    {
        ScopedChangeParent(ElementBase* child, ElementBase* newParent);
        ~ScopedChangeParent() noexcept(false);
        ScopedChangeParent(const ScopedChangeParent&) = delete;
        ScopedChangeParent& operator=(const ScopedChangeParent&) = delete;

        ElementBase* _child;
        ElementBase* _newParent;
        ScopedEventDelivery _delivery;
    };

protected:
    virtual const Weft::Core::PropertyBag* getPropertyBag() const;
    // Sees every event sent through this element before its observers do.
    virtual void childEvent(const ElementEvent& event);
    // Destroys the property children, last first.
    virtual void destroyChildren();
    virtual QString translateHelpPath(const QString& key) const;

    void notifyChildAdded(ElementBase* child);
    void removeProperty(PropertyElement* child);

private:
    ElementBase* _parent;                // not owned
    QList<PropertyElement*> _properties; // owned, in creation order
};

} // namespace Bench
