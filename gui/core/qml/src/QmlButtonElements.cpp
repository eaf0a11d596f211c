/*
 * Creates push buttons, check boxes and radio buttons and keeps them in step with their elements.
 * applyProperties() first pushes the document's values through bind() and only then connects the
 * widget's signals, so the first push does not come back. Afterwards a user's toggle reaches the
 * property through toggled. Setter and widget both drop an equal value, which ends the loop
 * between them.
 */
#include "QmlWidgetsAndLayouts/QmlButtonElements.h"

#include "QmlWidgetsAndLayouts/QmlElementKinds.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace
{

// CheckBox and RadioButton: text, the check as value, then the user's
// toggles back into value.
template <class Element, class Button> void applyToggle(Element* element)
{
    element->bind([element](Button* button) { button->setText(element->get_text()); },
                  &Element::textChanged);
    element->bind([element](Button* button) { button->setChecked(element->get_value()); },
                  &Element::valueChanged);
    // Qt::UniqueConnection keeps a single connection when the properties are applied again.
    if (Button* button = element->typed())
        QObject::connect(button, &Button::toggled, element, &Element::set_value,
                         Qt::UniqueConnection);
}

} // namespace

QmlPushButton::QmlPushButton() : QmlWrapper(WidgetType, QmlKind::PushButton)
{
    // Written to the field, so no change signal goes out; the style needs an existing
    // QApplication.
    _iconSize = QApplication::style()->pixelMetric(QStyle::PM_ButtonIconSize);
}

void QmlPushButton::createObject()
{
    // Owned by the element, though a parent widget may delete it first; the QPointer in QmlWrapper
    // is then null and the destructor deletes nothing.
    setTyped(new QPushButton(getParentWidget()), true);
}

void QmlPushButton::applyProperties()
{
    bind([this](QPushButton* button) { button->setFlat(get_flat()); }, &QmlPushButton::flatChanged);
    // A button takes a check only once it is checkable.
    bind([this](QPushButton* button) { button->setCheckable(get_checkable()); },
         &QmlPushButton::checkableChanged);
    bind([this](QPushButton* button) { button->setChecked(get_checked()); },
         &QmlPushButton::checkedChanged);
    bind([this](QPushButton* button) { button->setText(get_text()); }, &QmlPushButton::textChanged);
    bind([this](QPushButton* button) { button->setIcon(QmlIcon::toIcon(get_icon())); },
         &QmlPushButton::iconChanged);
    bind([this](QPushButton* button)
         { button->setIconSize(QSize(get_iconSize(), get_iconSize())); },
         &QmlPushButton::iconSizeChanged);
    // After the text, because QAbstractButton::setText() replaces the shortcut with the text's
    // mnemonic. PortableText reads Ctrl+S alike in every locale.
    bind(
        [this](QPushButton* button) {
            button->setShortcut(
                QKeySequence::fromString(get_shortcut(), QKeySequence::PortableText));
        },
        &QmlPushButton::shortcutChanged);
    if (QPushButton* button = typed())
    {
        connect(button, &QPushButton::clicked, this, &QmlPushButton::clicked, Qt::UniqueConnection);
        connect(button, &QPushButton::toggled, this, &QmlPushButton::set_checked,
                Qt::UniqueConnection);
    }
}

// Takes only a Menu child and ignores others; child must not be null. setMenu() leaves the
// ownership of the menu where it was.
void QmlPushButton::addChild(QmlAbstractWrapperBase* child)
{
    auto* menu = qobject_cast<QMenu*>(child->getObject());
    if (isKind(child, WidgetType, QmlKind::Menu) && menu && typed())
        typed()->setMenu(menu);
}

QmlCheckBox::QmlCheckBox() : QmlWrapper(WidgetType, QmlKind::CheckBox) {}

void QmlCheckBox::createObject()
{
    setTyped(new QCheckBox(getParentWidget()), true);
}

void QmlCheckBox::applyProperties()
{
    applyToggle<QmlCheckBox, QCheckBox>(this);
}

QmlRadioButton::QmlRadioButton() : QmlWrapper(WidgetType, QmlKind::RadioButton) {}

void QmlRadioButton::createObject()
{
    setTyped(new QRadioButton(getParentWidget()), true);
}

// Checking one radio button unchecks its siblings under the same parent widget; a sibling reports
// that through its own toggled, so its value falls to false as well.
void QmlRadioButton::applyProperties()
{
    applyToggle<QmlRadioButton, QRadioButton>(this);
}
