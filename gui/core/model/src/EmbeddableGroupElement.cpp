#include "Bench/EmbeddableGroupElement.h"

#include "Bench/AST/Dataflow.h"
#include "Bench/AST/DataflowBuilder.h"
#include "Bench/ElementExceptionTexts.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/LinkElement.h"
#include "Bench/PrimitiveCodeWriter.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <QStringList>

#include <set>

namespace Bench
{

EmbeddableGroupElement::EmbeddableGroupElement(const QString& name)
    : FilterGroupElement(name, HostAndEmbeddedRunningMode)
{
    _sensorId.set(0);
    _sensorId.setMinimum(-1);
    _sensorId.setMaximum(10);
    _sensorId.setStep(0);
    if (_sensorId.get() < -1 || _sensorId.get() > 10)
        _sensorId.set(-1);
    _format.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &EmbeddableGroupElement::onDataFormatChanged));
    _format.set("int32q16");
    synchronizeProperties();
    _properties.registerObserver(this);
}

EmbeddableGroupElement::~EmbeddableGroupElement()
{
    _properties.unregisterObserver(this);
}

QString EmbeddableGroupElement::getHelpContent(const QString& key) const
{
    static HelpEngine help("EmbeddableGroup", QString(), QString());
    return help.getValue("filter." + key);
}

int EmbeddableGroupElement::getSensorIdProperty() const
{
    return _sensorId.get();
}

void EmbeddableGroupElement::setSensorIdProperty(int id)
{
    _sensorId.set(id);
}

std::string EmbeddableGroupElement::getFormatProperty() const
{
    return _format.get();
}

void EmbeddableGroupElement::onDataFormatChanged()
{
    if (!_dataFormat.parse(_format.get()))
        throw Poco::SyntaxException("Invalid syntax");
}

ExportOutputPinElement* EmbeddableGroupElement::createOutputPin(const QString& name)
{
    if (!getOutputPins().isEmpty())
        throw Poco::IllegalStateException(std::string("Cannot create another output pin in ") +
                                          this + ": this group can only have one output");
    return FilterGroupElement::createOutputPin(name);
}

void EmbeddableGroupElement::removeOutputPin(ExportOutputPinElement* pin)
{
    if (!getOutputPins().isEmpty() && getOutputPins().first() == pin)
        return;
    FilterGroupElement::removeOutputPin(pin);
}

ExportInputPinElement* EmbeddableGroupElement::createInputPin(const QString& name)
{
    if (getInputPins().size() >= MaxInputs)
        throw Poco::IllegalStateException(std::string("Cannot create another input pin in ") +
                                          this + ": this group can't have more than " +
                                          std::to_string(MaxInputs) + " inputs");
    return FilterGroupElement::createInputPin(name);
}

void EmbeddableGroupElement::removeInputPin(ExportInputPinElement* pin)
{
    if (getInputPins().size() > 1)
        FilterGroupElement::removeInputPin(pin);
}

void EmbeddableGroupElement::checkOwnInput(const ExportInputPinElement* pin) const
{
    if (!pin)
        throw Poco::NullPointerException(
            ElementHelpers::nullExceptionText(ElementType::ExportInputPin));
    if (pin->tryGetParent() != this)
        throw Poco::IllegalStateException(std::string() + pin + " is not belonging to this " +
                                          this);
}

FilterElement* EmbeddableGroupElement::findSensorDependency(ExportInputPinElement* pin) const
{
    checkOwnInput(pin);
    const RealOutputPinElement* real = pin->findRealAttachedPin();
    if (!real)
        return nullptr;
    ElementBase* owner = real->tryGetParent();
    if (!owner || !owner->is(ElementType::Filter))
        return nullptr;
    auto* block = dynamic_cast<FilterElement*>(owner);
    if (!block || !block->getMetadata().isSensor())
        return nullptr;
    const FilterGroupElementBase* container = block->getGroup();
    return container && !container->isEmbeddable() ? block : nullptr;
}

EmbeddableGroupElement*
EmbeddableGroupElement::findEmbeddableGroupDependency(ExportInputPinElement* pin) const
{
    checkOwnInput(pin);
    const InputPinElement* input = pin;
    while (!input->tryGetLink())
    {
        const ExportLinkElement* outer = input->tryGetExportingLink();
        if (!outer)
            return nullptr;
        input = dynamic_cast<const InputPinElement*>(outer->getExportPin());
        if (!input)
            return nullptr;
    }
    const OutputPinElement* output = input->tryGetLink()->getOutputPin();
    while (output)
    {
        if (!output->is(ElementType::ExportOutputPin))
            return nullptr;
        ElementBase* group = output->tryGetParent();
        if (group && group->is(ElementType::EmbeddableGroup))
            return dynamic_cast<EmbeddableGroupElement*>(group);
        const auto* exported = dynamic_cast<const ExportOutputPinElement*>(output);
        output = exported ? exported->tryGetExportedOutput() : nullptr;
    }
    return nullptr;
}

QList<FilterElement*> EmbeddableGroupElement::getSensorDependencies() const
{
    QList<FilterElement*> sensors;
    for (ExportInputPinElement* pin : getInputPins())
    {
        if (FilterElement* sensor = findSensorDependency(pin))
            sensors.append(sensor);
    }
    return sensors;
}

namespace
{

QStringList toStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

} // namespace

void EmbeddableGroupElement::generateSourceCode(const QString& outDir,
                                                QMap<QString, QVariant>& io) const
{
    std::set<std::string> symbols;
    for (const QString& symbol : io.value("SYMBOLS").toStringList())
        symbols.insert(symbol.toStdString());
    AST::Dataflow dataflow;
    AST::DataflowBuilder builder(dataflow, symbols);
    // The builder keeps the elements it names; generating does not change them.
    builder.build(const_cast<EmbeddableGroupElement*>(this));

    if (!builder.getWarnings().empty())
    {
        QStringList warnings;
        for (const AST::DataflowBuilder::Warning& warning : builder.getWarnings())
        {
            const QString text = QString::fromStdString(warning.text);
            warnings << (warning.element ? QString("About ") + warning.element + ": " + text
                                         : text);
        }
        io["WARNINGS"] = warnings;
    }

    const std::string directory = outDir.toStdString();
    Poco::File(directory).createDirectories();
    {
        PrimitiveCodeWriter writer(dataflow, directory);
        writer.write();
    }

    io["SOURCES"] = toStringList(dataflow.sources);
    io["OBJECTS"] = toStringList(dataflow.objects);
    io["GENERATED_INC_FILE"] = outDir + "/" + QString::fromStdString(dataflow.includeFile);
    QStringList taken;
    for (const std::string& symbol : builder.getSymbols())
        taken << QString::fromStdString(symbol);
    io["SYMBOLS"] = taken;
}

} // namespace Bench
