/*
 * Connects combo boxes, lists and trees to models set in the document. The views only receive a
 * model and pass their index signals on, whereas the combo box also keeps its selection in step
 * with two properties, in both directions. There the order of steps decides the result: model and
 * editability, then the signal connections, then text and index.
 */
#include "QmlWidgetsAndLayouts/QmlItemElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

namespace
{

// The model when one is set, then the view's three index signals forwarded.
template <class Element, class View> void applyView(Element* element)
{
    element->bind(
        [element](View* view)
        {
            // A null model is skipped, so resetting the property leaves the view with the model it
            // had.
            if (element->get_model())
                view->setModel(element->get_model());
        },
        &Element::modelChanged);
    if (View* view = element->typed())
    {
        QObject::connect(view, &View::clicked, element, &Element::clicked, Qt::UniqueConnection);
        QObject::connect(view, &View::activated, element, &Element::activated,
                         Qt::UniqueConnection);
        QObject::connect(view, &View::doubleClicked, element, &Element::doubleClicked,
                         Qt::UniqueConnection);
    }
}

} // namespace

QmlComboBox::QmlComboBox() : QmlWrapper(WidgetType, QmlKind::ComboBox) {}

void QmlComboBox::createObject()
{
    setTyped(new QComboBox(getParentWidget()), true);
}

void QmlComboBox::applyProperties()
{
    bind(
        [this](QComboBox* combo)
        {
            if (get_model())
                combo->setModel(get_model());
        },
        &QmlComboBox::modelChanged);
    // Before the text, because setCurrentText() writes into the field of an editable combo but
    // selects a matching item in any other.
    bind([this](QComboBox* combo) { combo->setEditable(get_editable()); },
         &QmlComboBox::editableChanged);
    // Connected once the model is in: a new model selects its first item,
    // which must not overwrite the document's choice before it is applied.
    if (QComboBox* combo = typed())
    {
        connect(combo, &QComboBox::currentTextChanged, this, &QmlComboBox::set_currentText,
                Qt::UniqueConnection);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &QmlComboBox::set_currentIndex, Qt::UniqueConnection);
    }
    const auto applyText = [this](QComboBox* combo) { combo->setCurrentText(get_currentText()); };
    const auto applyIndex = [this](QComboBox* combo)
    { combo->setCurrentIndex(get_currentIndex()); };
    // The connections above let the first push correct the second. With items A, B, C, text B and
    // index -1 in a combo that is not editable, the text push selects row 1, the signal stores 1,
    // and the index push then sets 1 instead of clearing the selection with -1.
    if (get_currentIndex() < 0)
    {
        bind(applyText, &QmlComboBox::currentTextChanged);
        bind(applyIndex, &QmlComboBox::currentIndexChanged);
    }
    else
    {
        // With index 2 while row 0 is selected, this selects C, whose text replaces currentText
        // before that is pushed, so the index wins over a differing text.
        bind(applyIndex, &QmlComboBox::currentIndexChanged);
        bind(applyText, &QmlComboBox::currentTextChanged);
    }
}

QmlListView::QmlListView() : QmlWrapper(WidgetType, QmlKind::ListView) {}

void QmlListView::createObject()
{
    setTyped(new QListView(getParentWidget()), true);
}

void QmlListView::applyProperties()
{
    // Both template arguments are named because View cannot be deduced from the element.
    applyView<QmlListView, QListView>(this);
}

QmlTreeView::QmlTreeView() : QmlWrapper(WidgetType, QmlKind::TreeView) {}

void QmlTreeView::createObject()
{
    setTyped(new QTreeView(getParentWidget()), true);
}

// Rows in a tree count from their parent index, so a receiver of the forwarded signals needs the
// whole index, not the row alone, to identify an item.
void QmlTreeView::applyProperties()
{
    applyView<QmlTreeView, QTreeView>(this);
}
