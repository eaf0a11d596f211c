/*
 * Turns a tree of declared elements into toolkit objects. build() walks it from the root down: an
 * element learns its parent's object, makes and fills its own, then builds its child elements and
 * hands them to addChild(). A child reads its surroundings from the parent's stored object, so
 * that object must exist before the children are built. QML fills the sub-object list through the
 * static list functions, and build() takes the children from there.
 */
#include "QmlWidgetsAndLayouts/QmlAbstractWrapperBase.h"

QmlAbstractWrapperBase::QmlAbstractWrapperBase(int wrapperType, int wrapperSubType)
    : _wrapperType(wrapperType), _wrapperSubType(wrapperSubType)
{
}

// Can run again: while _object is set it is kept, and only the properties and children are gone
// through once more.
void QmlAbstractWrapperBase::build()
{
    resolveParent();
    if (!_object)
        setObject(object());
    applyProperties();
    // Iterates over a copy, so a change to the list while a child is built cannot invalidate the
    // loop; elements appended meanwhile are not built in this pass.
    for (QObject* sub : std::vector<QObject*>(_subObjects))
    {
        auto* child = qobject_cast<QmlAbstractWrapperBase*>(sub);
        if (!child)
            continue;
        // Built before it is inserted, so addChild() receives a child whose own subtree is
        // complete.
        child->build();
        // A reference without a target has nothing to insert.
        if (child->getObject())
            addChild(child);
    }
    // Comes after the children, so inner elements report ready before the outer one.
    emit ready();
}

// A root, or an element under a plain QObject, keeps the parent values it has.
void QmlAbstractWrapperBase::resolveParent()
{
    auto* parent = qobject_cast<QmlAbstractWrapperBase*>(this->parent());
    if (!parent)
        return;
    setParentObject(parent->getObject());
    if (parent->getWrapperType() == WidgetType)
    {
        setParentWidget(qobject_cast<QWidget*>(parent->getObject()));
        if (_parentWidget)
            setParentLayout(_parentWidget->layout());
    }
    else if (parent->getWrapperType() == LayoutType)
    {
        setParentLayout(qobject_cast<QLayout*>(parent->getObject()));
        // A layout is no widget: widgets under a layout get their parent
        // when the layout takes them.
        if (_parentLayout)
            setParentWidget(_parentLayout->widget());
    }
}

// A negative first accepts every subtype, a negative last makes first the only one: 3 and -1
// accept just 3, while 3 and 5 accept 3, 4 and 5. A null child is of no kind.
bool QmlAbstractWrapperBase::isKind(const QmlAbstractWrapperBase* child, int type, int first,
                                    int last)
{
    if (!child || child->getWrapperType() != type)
        return false;
    if (first < 0)
        return true;
    const int subType = child->getWrapperSubType();
    return subType >= first && subType <= (last < 0 ? first : last);
}

void QmlAbstractWrapperBase::setObject(QObject* object)
{
    if (_object == object)
        return;
    // Stored before the signal goes out, so a slot that asks for the object gets the new one.
    _object = object;
    emit objectChanged(object);
}

void QmlAbstractWrapperBase::setParentObject(QObject* object)
{
    if (_parentObject == object)
        return;
    _parentObject = object;
    emit parentObjectChanged(object);
}

void QmlAbstractWrapperBase::setParentWidget(QWidget* widget)
{
    if (_parentWidget == widget)
        return;
    _parentWidget = widget;
    emit parentWidgetChanged(widget);
}

void QmlAbstractWrapperBase::setParentLayout(QLayout* layout)
{
    if (_parentLayout == layout)
        return;
    _parentLayout = layout;
    emit parentLayoutChanged(layout);
}

QQmlListProperty<QObject> QmlAbstractWrapperBase::getSubObjects()
{
    return QQmlListProperty<QObject>(this, &_subObjects, &appendSubObject, &countSubObjects,
                                     &subObjectAt, &clearSubObjects);
}

namespace
{

std::vector<QObject*>& listOf(QQmlListProperty<QObject>* list)
{
    return *static_cast<std::vector<QObject*>*>(list->data);
}

} // namespace

void QmlAbstractWrapperBase::appendSubObject(QQmlListProperty<QObject>* list, QObject* object)
{
    listOf(list).push_back(object);
}

int QmlAbstractWrapperBase::countSubObjects(QQmlListProperty<QObject>* list)
{
    return static_cast<int>(listOf(list).size());
}

// An index outside the list, a negative one included, makes at() throw std::out_of_range.
QObject* QmlAbstractWrapperBase::subObjectAt(QQmlListProperty<QObject>* list, int index)
{
    return listOf(list).at(static_cast<std::size_t>(index));
}

// Forgets the pointers only; the objects themselves are not deleted.
void QmlAbstractWrapperBase::clearSubObjects(QQmlListProperty<QObject>* list)
{
    listOf(list).clear();
}
