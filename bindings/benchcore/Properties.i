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

// Through the engine property's typed access, with the element's refusals and events.
template <typename T> T getTyped(const Bench::PropertyElement& element)
{
    return Bindings::PropertyAccess::get<T>(element.getEnabledInternal("get"));
}

template <typename T> void setTyped(Bench::PropertyElement& element, const T& value)
{
    element.writeChecked([&element, &value] { Bindings::PropertyAccess::set<T>(*element.getInternal(), value); });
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

    void setBool(bool value) { Bindings::setTyped<bool>(*$self, value); }
    void setString(const std::string& value) { Bindings::setTyped<std::string>(*$self, value); }
    void setInt(int value) { Bindings::setTyped<int>(*$self, value); }
    void setUInt(unsigned int value) { Bindings::setTyped<unsigned int>(*$self, value); }
    void setIndex(unsigned int value) { Bindings::setTyped<unsigned int>(*$self, value); }
    void setDouble(double value) { Bindings::setTyped<double>(*$self, value); }
    void setMatrix(const Util::Matrix::Matrix& matrix) { Bindings::setTyped<CvxMatrixXd>(*$self, matrix.values()); }
    int getInt() const { return Bindings::getTyped<int>(*$self); }
    unsigned int getUInt() const { return Bindings::getTyped<unsigned int>(*$self); }
    unsigned int getIndex() const { return Bindings::getTyped<unsigned int>(*$self); }
    bool getBool() const { return Bindings::getTyped<bool>(*$self); }
    std::string getString() const { return Bindings::getTyped<std::string>(*$self); }
    double getDouble() const { return Bindings::getTyped<double>(*$self); }
    // A copy: changing it leaves the property alone.
    Util::Matrix::Matrix getMatrix() const
    {
        return Util::Matrix::Matrix::fromValues(Bindings::getTyped<CvxMatrixXd>(*$self));
    }
}

} // namespace Bench
