// The property dock's editors of lists that the user shapes: the ranged lists
// of the colour, image, sound and text panels (value, minimum and maximum
// rows) and the enumerations whose items belong to the value. Each edit is
// committed as the property's whole text, so that it is one undo step and the
// engine checks it. Dialogs run through the dialog presenter. GUI thread only.
#pragma once

#include "Bench/PropertyEditor.h"

#include <QStringList>

class QComboBox;
class QPushButton;
class QToolButton;

namespace Bench
{

// A ranged list: a button naming its entries, which opens a table of value,
// minimum and maximum rows; committed when the table is accepted.
class RangeListEditor : public PropertyEditor
{
public:
    enum class Entry
    {
        Color, // chosen with the colour dialog
        File,  // chosen with the file dialog, filtered by fileFilter
        Text
    };

    RangeListEditor(PropertyElement& property, Entry entry, const QString& fileFilter,
                    QWidget* parent);

protected:
    void showValue() override;

private:
    void edit();

    Entry _entry;
    QString _fileFilter;
    QPushButton* _button;
};

// An enumeration of the user's items: the selection in a combo box, and a
// button that opens the list of items to add, rename, remove and reorder.
class CustomEnumEditor : public PropertyEditor
{
public:
    CustomEnumEditor(PropertyElement& property, QWidget* parent);

protected:
    void showValue() override;
    void showWritable(bool writable) override;

private:
    void select(int index);
    void editItems();

    QComboBox* _choice;
    QToolButton* _items;
};

} // namespace Bench
