// A property element: the element tree's face of one engine property. The
// typed accessors refuse while the owner is not enabled, ignore a set on a
// read-only property and announce a change of the value's text.
%{
#include "Weft/Core/EnumProperty.h"

namespace Bindings
{

inline const Weft::Core::AbstractProperty& accessibleInternal(const Bench::PropertyElement& element)
{
    if (!element.getInternal())
        throw Poco::NotFoundException("Cannot access property");
    return *element.getInternal();
}

inline std::vector<std::string> choicesOf(const Bench::PropertyElement& element)
{
    const auto* choices =
        dynamic_cast<const Weft::Core::EnumProperty<std::string>*>(&accessibleInternal(element));
    if (!choices)
        throw Poco::BadCastException("The property '" + element.getElementName().toStdString() +
                                     "' is not an enumeration");
    Weft::Core::Synchronizer::DisablerLocker lock(choices->getSynchronizer(), nullptr);
    return choices->getChoices();
}

} // namespace Bindings
%}

namespace Bench
{

class PropertyElement : public ElementBase
{
public:
    static const unsigned Type = Bench::ElementType::Property;
    unsigned getType() const;
    QString getElementName() const;
    std::string get() const;
    void set(const std::string& value);
    void restore(const std::string& value);
    void updateEvent();
    const Weft::Core::AbstractProperty* getInternal() const;
    void updateInternal(const Weft::Core::AbstractProperty* property);
    bool isEnabled() const;
    bool isWritable() const;
    bool isSerializable() const;
    bool isVisible() const;
};
%extend PropertyElement
{
    void set() { Bindings::accessibleInternal(*$self).set(); }
    std::string serialize() const { return Bindings::accessibleInternal(*$self).serialize(); }
    void deSerialize(const std::string& text) { Bindings::accessibleInternal(*$self).deSerialize(text); }
    std::vector<std::string> getItems() const { return Bindings::choicesOf(*$self); }

    void setBool(bool value) { $self->setValueChecked<bool>(value); }
    void setString(const std::string& value) { $self->setValueChecked<std::string>(value); }
    void setInt(int value) { $self->setValueChecked<int>(value); }
    void setUInt(unsigned int value) { $self->setValueChecked<unsigned int>(value); }
    void setIndex(unsigned int value) { $self->setValueChecked<unsigned int>(value); }
    void setDouble(double value) { $self->setValueChecked<double>(value); }
    void setMatrix(const Util::Matrix::Matrix& matrix)
    {
        $self->setValueChecked<CvxMatrixXd>(matrix.values());
    }
    int getInt() const { return $self->getValueChecked<int>(); }
    unsigned int getUInt() const { return $self->getValueChecked<unsigned int>(); }
    unsigned int getIndex() const { return $self->getValueChecked<unsigned int>(); }
    bool getBool() const { return $self->getValueChecked<bool>(); }
    std::string getString() const { return $self->getValueChecked<std::string>(); }
    double getDouble() const { return $self->getValueChecked<double>(); }
    // A copy: changing it leaves the property alone.
    Util::Matrix::Matrix getMatrix() const
    {
        return Util::Matrix::Matrix::fromValues($self->getValueChecked<CvxMatrixXd>());
    }
}

} // namespace Bench
