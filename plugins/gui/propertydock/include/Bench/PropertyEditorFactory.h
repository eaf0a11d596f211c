// Chooses the property dock's editor of a property by the class of its
// engine property, through the property visitor: an editor a plug-in
// registered comes first, then the dock's own. GUI thread only.
#pragma once

#include "QtUtil/PropertyToVariantVisitor.h"

class QWidget;

namespace Bench
{

class PropertyEditor;
class PropertyElement;

class PropertyEditorFactory : public QtUtil::PropertyVisitor
{
public:
    // A new editor, shown with the property's value; the property must have
    // an engine property.
    static PropertyEditor* make(PropertyElement& property, QWidget* parent);

    // Public bases and visits: the engine's dispatch finds them by cast.
    PropertyEditorFactory(PropertyElement& property, QWidget* parent);

    void visit(const Weft::Core::ValueProperty<bool>& property) override;
    void visit(const Weft::Core::ValueProperty<std::string>& property) override;
    void visit(const Weft::Core::ValueProperty<int>& property) override;
    void visit(const Weft::Core::ValueProperty<double>& property) override;
    void visit(const Weft::Core::ValueProperty<QColor>& property) override;
    void visit(const Weft::Core::ValueProperty<CvxMatrixXd>& property) override;
    void visit(const QtUtil::CssProperty& property) override;
    void visit(const Weft::Core::RangeProperty<int>& property) override;
    void visit(const Weft::Core::RangeProperty<double>& property) override;
    void visit(const Weft::Core::VectorProperty<double>& property) override;
    void visit(const Weft::Core::EnumProperty<std::string>& property) override;
    void visit(const QtUtil::CustomEnumProperty& property) override;
    void visit(const Weft::Core::FileNameProperty& property) override;
    void visit(const Weft::Core::CommandProperty& property) override;
    void visit(const QtUtil::HtmlProperty& property) override;
    void visit(const Weft::Core::ScriptProperty& property) override;
    void visit(const QtUtil::ColorRangeListProperty& property) override;
    void visit(const QtUtil::ImageRangeListProperty& property) override;
    void visit(const QtUtil::SoundRangeListProperty& property) override;
    void visit(const QtUtil::TextRangeListProperty& property) override;
    void visit(const Weft::Core::AbstractProperty& property) override;

    PropertyElement& _property;
    QWidget* _parent;
    PropertyEditor* _made = nullptr;
};

} // namespace Bench
