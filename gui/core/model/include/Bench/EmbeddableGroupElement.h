// A custom sensor flow: a group whose content runs on a sensor hub. It gives
// every group inside it the embeddable mark, has a sensor identifier and the
// data format of the values it produces, keeps one to nine exported inputs
// and one exported output, and finds the sensors and other custom sensor
// flows that feed it. GUI thread only.
#pragma once

#include "Bench/FilterGroupElement.h"

#include "Util/DataFormat.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/StringProperty.h"

#include <QList>
#include <QMap>
#include <QVariant>

#include <string>

namespace Bench
{

class FilterElement;

class BENCH_CORE_API EmbeddableGroupElement : public FilterGroupElement
{
public:
    static const unsigned Type = ElementType::EmbeddableGroup;
    static const int MaxInputs = 9;

    // Created by its container (FilterGroupElementBase::createEmbeddableGroup).
    explicit EmbeddableGroupElement(const QString& name);
    ~EmbeddableGroupElement() override;

    unsigned getType() const override { return Type; }
    bool isEmbeddable() const override { return true; }
    // From the built-in "EmbeddableGroup" document.
    QString getHelpContent(const QString& key) const override;

    int getSensorIdProperty() const;
    // Poco::RangeException outside -1..10.
    void setSensorIdProperty(int id);
    std::string getFormatProperty() const;
    // The format as last parsed; no items when the text was refused.
    const Util::DataFormat& getDataFormat() const { return _dataFormat; }

    // One output, which stays once made.
    ExportOutputPinElement* createOutputPin(const QString& name) override;
    void removeOutputPin(ExportOutputPinElement* pin) override;
    // At most nine inputs; the last one stays.
    ExportInputPinElement* createInputPin(const QString& name) override;
    void removeInputPin(ExportInputPinElement* pin) override;

    // The sensor block outside every custom sensor flow that feeds pin,
    // through links and group borders; null when there is none.
    FilterElement* findSensorDependency(ExportInputPinElement* pin) const;
    // The custom sensor flow whose output feeds pin, possibly through the
    // borders of plain groups; null when there is none.
    EmbeddableGroupElement* findEmbeddableGroupDependency(ExportInputPinElement* pin) const;
    // The sensor of each input in order; a sensor feeding two inputs comes twice.
    QList<FilterElement*> getSensorDependencies() const;

    // Writes this flow's C into outDir (made when missing). io in: "SYMBOLS",
    // the C names other generated code has taken; out: "SYMBOLS" grown,
    // "SOURCES", "OBJECTS", "GENERATED_INC_FILE", and "WARNINGS" when there
    // are some. A failure leaves the entries written before it.
    void generateSourceCode(const QString& outDir, QMap<QString, QVariant>& io) const;

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return &_properties; }
    // Poco::SyntaxException "Invalid syntax" for a text the parser refuses.
    void onDataFormatChanged();

private:
    void checkOwnInput(const ExportInputPinElement* pin) const;

    Weft::Core::PropertyBag _properties;
    Util::DataFormat _dataFormat;
    Weft::Core::RangeProperty<int> _sensorId{"SensorID", &_properties};
    Weft::Core::StringProperty _format{"Format", &_properties};
};

} // namespace Bench
