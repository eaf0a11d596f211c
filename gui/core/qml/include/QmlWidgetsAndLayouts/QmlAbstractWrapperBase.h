// Base of every QML element that creates and drives one toolkit object (an
// action, a widget or a layout). An element is built once: it resolves its
// parent element's objects, creates its own object, applies its properties,
// then builds and inserts its children in document order. GUI thread only.
#pragma once

#include "Bench/Export.h"
#include "QmlWidgetsAndLayouts/QmlProperty.h"

#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QWidget>

#include <vector>

class BENCH_CORE_API QmlAbstractWrapperBase : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "subObjects")
    Q_PROPERTY(int wrapperType READ getWrapperType CONSTANT)
    Q_PROPERTY(int wrapperSubType READ getWrapperSubType CONSTANT)
    Q_PROPERTY(QObject* object READ getObject NOTIFY objectChanged)
    Q_PROPERTY(QObject* parentObject READ getParentObject NOTIFY parentObjectChanged)
    Q_PROPERTY(QWidget* parentWidget READ getParentWidget NOTIFY parentWidgetChanged)
    Q_PROPERTY(QLayout* parentLayout READ getParentLayout NOTIFY parentLayoutChanged)
    Q_PROPERTY(QQmlListProperty<QObject> subObjects READ getSubObjects CONSTANT)

public:
    enum WrapperType
    {
        ActionType = 0,
        WidgetType = 1,
        LayoutType = 2
    };

    QmlAbstractWrapperBase(int wrapperType, int wrapperSubType);

    // The wrapped object, created on first call.
    virtual QObject* object() = 0;
    // Pushes every property to the object and follows later changes.
    virtual void applyProperties() {}
    // Inserts a built child with an object; kinds the element does not take
    // are ignored.
    virtual void addChild(QmlAbstractWrapperBase* child) { Q_UNUSED(child) }

    // Builds this element and its subtree; the object is created only once.
    void build();

    int getWrapperType() const { return _wrapperType; }
    int getWrapperSubType() const { return _wrapperSubType; }
    QObject* getObject() const { return _object; }
    QObject* getParentObject() const { return _parentObject; }
    QWidget* getParentWidget() const { return _parentWidget; }
    QLayout* getParentLayout() const { return _parentLayout; }
    QQmlListProperty<QObject> getSubObjects();
    const std::vector<QObject*>& subObjects() const { return _subObjects; }

    // Whether child is an element of that kind, and of one of the subtypes
    // first..last when given.
    static bool isKind(const QmlAbstractWrapperBase* child, int type, int first = -1,
                       int last = -1);

Q_SIGNALS:
    void objectChanged(QObject* object);
    void parentObjectChanged(QObject* parentObject);
    void parentWidgetChanged(QWidget* parentWidget);
    void parentLayoutChanged(QLayout* parentLayout);
    void ready();

protected:
    void setObject(QObject* object);
    QmlAppliers _appliers;

private:
    void resolveParent();
    void setParentObject(QObject* object);
    void setParentWidget(QWidget* widget);
    void setParentLayout(QLayout* layout);

    static void appendSubObject(QQmlListProperty<QObject>* list, QObject* object);
    static int countSubObjects(QQmlListProperty<QObject>* list);
    static QObject* subObjectAt(QQmlListProperty<QObject>* list, int index);
    static void clearSubObjects(QQmlListProperty<QObject>* list);

    const int _wrapperType;
    const int _wrapperSubType;
    QPointer<QObject> _object;
    QPointer<QObject> _parentObject;
    QPointer<QWidget> _parentWidget;
    QPointer<QLayout> _parentLayout;
    std::vector<QObject*> _subObjects; // the QML engine owns the children
};
