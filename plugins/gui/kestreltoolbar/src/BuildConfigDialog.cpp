#include "Bench/BuildConfigDialog.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ScopedErrorMessageBox.h"
#include "Bench/ScopedModifier.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/SensorIdProperty.h"
#include "ui_BuildConfigDialog.h"

#include <Poco/Exception.h>

#include <QFormLayout>
#include <QRegExpValidator>

#include <algorithm>
#include <vector>

namespace Bench
{

namespace
{

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

BuildConfigDialog::CandidateData candidateOf(const QComboBox* combo)
{
    return combo->currentData().value<BuildConfigDialog::CandidateData>();
}

QString optionToolTip(const SensorOption& option)
{
    const auto line = [](const QString& label, const QString& value)
    { return "<b>" + label + "</b>: " + value + "<br/>"; };
    const QString type =
        option.sensorType == 0 ? QObject::tr("None") : fromStd(option.getSensorTypeName());
    QString defaultValue = fromStd(option.defaultValue);
    if (option.isBoolean())
        defaultValue = SensorOption::asBoolean(option.defaultValue) ? "ON" : "OFF";
    return "<html>" + line(QObject::tr("Option name"), fromStd(option.name)) +
           line(QObject::tr("Sensor type"), type) +
           line(QObject::tr("Default value"), defaultValue);
}

int indexOfValue(const SensorOption& option, const std::string& value)
{
    const auto found = std::find(option.values.begin(), option.values.end(), value);
    return static_cast<int>(std::distance(option.values.begin(), found));
}

} // namespace

// The row of a combo box rides on Qt's object user data, kept in Qt 5.15
// though deprecated.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

uint BuildConfigDialog::getUserDataId()
{
    static const uint id = []
    {
        qRegisterMetaType<CandidateData>();
        return QObject::registerUserData();
    }();
    return id;
}

void BuildConfigDialog::setComboRow(QComboBox* combo, QTreeWidgetItem* item)
{
    combo->setUserData(getUserDataId(), new SensorOptionUserData(item));
}

QTreeWidgetItem* BuildConfigDialog::getComboRow(const QObject* combo)
{
    const auto* data = static_cast<SensorOptionUserData*>(combo->userData(getUserDataId()));
    return data ? data->_pItem : nullptr;
}

QT_WARNING_POP

BuildConfigDialog::BuildConfigDialog(BuildConfiguration* pConfig, QWidget* pParent)
    : QDialog(pParent), _pConfig(pConfig), _pUi(new Ui::BuildConfigDialog)
{
    poco_check_ptr(pConfig);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Dialog |
                   Qt::WindowCloseButtonHint);
    _pUi->setupUi(this);
    _customSensorChecks = {_pUi->sensor1, _pUi->sensor2, _pUi->sensor3, _pUi->sensor5};
    _customSensorCombos = {_pUi->cbImpl0, _pUi->cbImpl1, _pUi->cbImpl2, _pUi->cbImpl3};

    _pUi->btnNext->setProperty("QssButtonRole", "OK");
    _pUi->fwNameEdit->setValidator(
        new QRegExpValidator(QRegExp("[-a-zA-Z0-9_]{1,60}", Qt::CaseSensitive), this));
    _pUi->fwNameEdit->setText(fromStd(_pConfig->getFirmwareName()));
    _pUi->versionSuffix->setValidator(
        new QRegExpValidator(QRegExp("[-a-zA-Z0-9_]{0,7}", Qt::CaseSensitive), this));
    _pUi->versionSuffix->setText(fromStd(_pConfig->getFirmwareSuffix()));
    _pUi->optDebug->setChecked(_pConfig->isDebug());

    fillCustomSensors();
    _pUi->frmSensorOptions->setVisible(!_pConfig->getEnvironment()->getSensorOptionMap().empty());
    fillSensorOptions();
    fillFirmwareOptions();
    chooseInitialValues();

    updateRequiredOptions();
    _pUi->lstSensorOptions->setColumnCount(2);
    _pUi->lstSensorOptions->resizeColumnToContents(0);
    resize(width(), minimumSizeHint().height());
}

BuildConfigDialog::~BuildConfigDialog() = default;

void BuildConfigDialog::fillCustomSensors()
{
    const bool hasCandidates =
        !_pConfig->getDesignerBlocks().empty() || !_pConfig->getGroupsEmbeddable().empty();
    for (unsigned int row = 0; row < 4; ++row)
    {
        QCheckBox* check = _customSensorChecks[row];
        QComboBox* combo = _customSensorCombos[row];
        for (Hub::BlockDesignerBase* designer : _pConfig->getDesignerBlocks())
        {
            combo->addItem(fromStd(designer->getName()),
                           QVariant::fromValue(CandidateData(
                               "block", QVariant::fromValue(static_cast<void*>(designer)))));
            if (designer->getSensorIdProperty().get() == row &&
                designer->getEnabledProperty().get())
            {
                check->setChecked(true);
                combo->setCurrentIndex(combo->count() - 1);
            }
        }
        for (EmbeddableGroupElement* group : _pConfig->getGroupsEmbeddable())
        {
            combo->addItem(group->getElementName(),
                           QVariant::fromValue(CandidateData(
                               "group", QVariant::fromValue(static_cast<void*>(group)))));
            if (group->getSensorIdProperty() == static_cast<int>(row))
            {
                check->setChecked(true);
                combo->setCurrentIndex(combo->count() - 1);
            }
        }
        if (!hasCandidates)
        {
            combo->setEnabled(false);
            check->setEnabled(false);
        }
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &BuildConfigDialog::onCustomSensorIndexChanged);
        connect(check, &QCheckBox::toggled, this, &BuildConfigDialog::onCustomSensorToggled);
    }
}

QComboBox* BuildConfigDialog::makeOptionCombo(QTreeWidgetItem* item, const SensorOption& option,
                                              bool withFirst)
{
    auto* combo = new QComboBox(_pUi->lstSensorOptions);
    auto value = option.values.begin();
    if (!withFirst && value != option.values.end())
        ++value;
    for (; value != option.values.end(); ++value)
        combo->addItem(fromStd(*value));
    setComboRow(combo, item);
    connect(combo, &QComboBox::currentTextChanged, this, &BuildConfigDialog::onSensorOptionChanged);
    _pUi->lstSensorOptions->setItemWidget(item, 1, combo);
    return combo;
}

void BuildConfigDialog::fillSensorOptions()
{
    for (const auto& [name, option] : _pConfig->getEnvironment()->getSensorOptionMap())
    {
        ScopedModifier<1> updating(_bUpdating);
        auto* item = new QTreeWidgetItem(_pUi->lstSensorOptions);
        item->setText(0, fromStd(option.getDisplayName()));
        item->setToolTip(0, optionToolTip(option));
        item->setData(0, OptionNameRole, fromStd(name));
        item->setData(0, RequiredRole, false);
        if (!option.visible)
        {
            QFont font = item->font(0);
            font.setItalic(true);
            item->setFont(0, font);
        }
        if (option.isOptional())
        {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setData(0, OptionValueRole, fromStd(option.getDisabledValue()));
            if (option.values.size() > 2)
                makeOptionCombo(item, option, false)->setEnabled(false);
        }
        else if (option.isFixed())
        {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setData(0, OptionValueRole, fromStd(option.defaultValue));
            item->setCheckState(0, SensorOption::asBoolean(option.defaultValue) ? Qt::Checked
                                                                                : Qt::Unchecked);
            item->setDisabled(true);
        }
        else
            makeOptionCombo(item, option, true);
    }
}

void BuildConfigDialog::fillFirmwareOptions()
{
    const FirmwareOptionMap& options = _pConfig->getEnvironment()->getFirmwareOptionMap();
    _pUi->fwOptions->setVisible(!options.empty());
    if (options.empty())
        return;
    auto* layout = new QFormLayout(_pUi->fwOptions);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, option] : options)
    {
        const std::string value = _pConfig->getFirmwareOption(name, option.defaultValue);
        if (!option.falseValue.empty() && option.values.size() == 2)
        {
            auto* check = new QCheckBox(fromStd(option.displayName), _pUi->fwOptions);
            check->setToolTip(fromStd(option.description));
            check->setChecked(value != option.falseValue);
            layout->addRow(check);
            _fwOptionChecks.insert(fromStd(name), check);
            continue;
        }
        auto* label = new QLabel(fromStd(option.displayName) + ":", _pUi->fwOptions);
        label->setToolTip(fromStd(option.description));
        auto* combo = new QComboBox(_pUi->fwOptions);
        int current = -1;
        for (const std::string& candidate : option.values)
        {
            if (candidate == value)
                current = combo->count();
            combo->addItem(fromStd(option.getValueDisplayName(candidate)), fromStd(candidate));
        }
        combo->setCurrentIndex(current);
        layout->addRow(label, combo);
        _fwOptionCombos.insert(fromStd(name), combo);
    }
}

void BuildConfigDialog::chooseInitialValues()
{
    for (const auto& [name, option] : _pConfig->getEnvironment()->getSensorOptionMap())
    {
        QTreeWidgetItem* item = findOptionItem(option);
        if (!item)
            continue;
        const std::string fallback =
            option.isOptional() ? option.getDisabledValue() : option.defaultValue;
        const std::string configured = _pConfig->getSensorOption(name, fallback);
        chooseOptionItemValue(item, option, option.checkValue(configured) ? configured : fallback);
    }
}

QTreeWidgetItem* BuildConfigDialog::findOptionItem(const SensorOption& option) const
{
    const QString name = fromStd(option.name);
    for (int i = 0; i < _pUi->lstSensorOptions->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = _pUi->lstSensorOptions->topLevelItem(i);
        if (item->data(0, OptionNameRole).toString() == name)
            return item;
    }
    return nullptr;
}

void BuildConfigDialog::setOptionItemValue(QTreeWidgetItem* item, const SensorOption& option,
                                           const std::string& value)
{
    if (option.isFixed())
        return;
    ScopedModifier<1> updating(_bUpdating);
    item->setData(0, OptionValueRole, fromStd(value));
    const int index = indexOfValue(option, value);
    auto* combo = qobject_cast<QComboBox*>(_pUi->lstSensorOptions->itemWidget(item, 1));
    if (option.isOptional())
    {
        const bool on = SensorOption::asBoolean(value);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        item->setData(0, CheckedRole, on);
        if (option.values.size() > 2 && combo)
        {
            // The combo box lacks the first, disabled, value.
            if (on)
                combo->setCurrentIndex(std::max(index - 1, 0));
            combo->setEnabled(on);
        }
    }
    else if (combo)
        combo->setCurrentIndex(index);
}

void BuildConfigDialog::chooseOptionItemValue(QTreeWidgetItem* item, const SensorOption& option,
                                              const std::string& value)
{
    ScopedModifier<1> updating(_bUpdating);
    item->setData(0, ChosenValueRole, fromStd(value));
    setOptionItemValue(item, option, value);
}

std::string BuildConfigDialog::getOptionItemEnabledValue(QTreeWidgetItem* item,
                                                         const SensorOption& option) const
{
    if (auto* combo = qobject_cast<QComboBox*>(_pUi->lstSensorOptions->itemWidget(item, 1)))
        return toStd(combo->currentText());
    return option.getEnabledValue();
}

void BuildConfigDialog::setOptionItemRequired(const SensorOption& option, bool required)
{
    if (!option.isOptional())
        return;
    QTreeWidgetItem* item = findOptionItem(option);
    if (!item || item->data(0, RequiredRole).toBool() == required)
        return;
    ScopedModifier<1> updating(_bUpdating);
    if (required)
        setOptionItemValue(item, option, getOptionItemEnabledValue(item, option));
    else if (option.visible)
        setOptionItemValue(item, option, toStd(item->data(0, ChosenValueRole).toString()));
    else
        setOptionItemValue(item, option, option.getDisabledValue());
    item->setData(0, RequiredRole, required);
    item->setDisabled(required);
}

void BuildConfigDialog::updateRequiredOptions()
{
    ScopedModifier<1> updating(_bUpdating);
    const BuildEnvironment& environment = *_pConfig->getEnvironment();
    BuildConfiguration::BlockDesignerList designers;
    for (unsigned int row = 0; row < 4; ++row)
        if (_customSensorChecks[row]->isChecked())
            if (Hub::BlockDesignerBase* designer =
                    getCurrentDesignerBlock(_customSensorCombos[row]))
                designers.push_back(designer);
    BuildConfiguration::OptionValueMap chosen;
    for (const auto& [name, option] : environment.getSensorOptionMap())
        if (QTreeWidgetItem* item = findOptionItem(option))
            chosen[name] = toStd(item->data(0, ChosenValueRole).toString());
    // Throws for an unconnected input of a custom sensor.
    const SensorOption::SensorOptionSet required =
        _pConfig->getRequiredSensorOptions(designers, chosen);
    for (const auto& [name, option] : environment.getSensorOptionMap())
        if (!option.isFixed() && findOptionItem(option))
            setOptionItemRequired(option, required.count(&option) != 0);
}

void BuildConfigDialog::updateRequiredOptionsShown()
{
    ScopedErrorMessageBox errors(this, tr("Invalid build configuration"), QMessageBox::Warning);
    try
    {
        updateRequiredOptions();
    }
    catch (const Poco::Exception& e)
    {
        errors.pushException(e, QString());
    }
    catch (const std::exception& e)
    {
        errors.pushException(e, QString());
    }
}

Hub::BlockDesignerBase* BuildConfigDialog::getCurrentDesignerBlock(const QComboBox* combo)
{
    const CandidateData candidate = candidateOf(combo);
    return candidate.first == "block"
               ? static_cast<Hub::BlockDesignerBase*>(candidate.second.value<void*>())
               : nullptr;
}

EmbeddableGroupElement* BuildConfigDialog::getCurrentGroupEmbeddable(const QComboBox* combo)
{
    const CandidateData candidate = candidateOf(combo);
    return candidate.first == "group"
               ? static_cast<EmbeddableGroupElement*>(candidate.second.value<void*>())
               : nullptr;
}

void BuildConfigDialog::onCustomSensorIndexChanged(int)
{
    if (_bUpdating)
        return;
    ScopedModifier<1> updating(_bUpdating);
    updateRequiredOptionsShown();
}

void BuildConfigDialog::onCustomSensorToggled(bool)
{
    if (_bUpdating)
        return;
    ScopedModifier<1> updating(_bUpdating);
    updateRequiredOptionsShown();
}

void BuildConfigDialog::onSensorOptionChanged(QString sValue)
{
    if (_bUpdating)
        return;
    ScopedModifier<1> updating(_bUpdating);
    QTreeWidgetItem* item = getComboRow(sender());
    if (!item)
        return;
    item->setData(0, ChosenValueRole, sValue);
    item->setData(0, OptionValueRole, sValue);
}

void BuildConfigDialog::on_lstSensorOptions_itemChanged(QTreeWidgetItem* pItem, int iCol)
{
    if (_bUpdating || iCol != 0 || !(pItem->flags() & Qt::ItemIsUserCheckable))
        return;
    ScopedModifier<1> updating(_bUpdating);
    const bool on = pItem->checkState(0) == Qt::Checked;
    if (on == pItem->data(0, CheckedRole).toBool())
        return;
    const SensorOption* option = _pConfig->getEnvironment()->findSensorOption(
        toStd(pItem->data(0, OptionNameRole).toString()));
    if (!option)
        return;
    chooseOptionItemValue(pItem, *option,
                          on ? getOptionItemEnabledValue(pItem, *option)
                             : option->getDisabledValue());
    updateRequiredOptionsShown();
}

void BuildConfigDialog::accept()
{
    ScopedErrorMessageBox errors(this, tr("Invalid build configuration"), QMessageBox::Warning);
    try
    {
        const std::string name = toStd(_pUi->fwNameEdit->text());
        const std::string suffix = toStd(_pUi->versionSuffix->text());
        BuildConfiguration::checkFirmwareName(name);
        BuildConfiguration::checkFirmwareSuffix(suffix);

        // Every row is checked before anything changes, so a refusal leaves
        // the configuration and the project as they were.
        std::vector<std::pair<unsigned int, Hub::BlockDesignerBase*>> designers;
        std::vector<std::pair<unsigned int, EmbeddableGroupElement*>> groups;
        for (unsigned int row = 0; row < 4; ++row)
        {
            if (!_customSensorChecks[row]->isChecked())
                continue;
            if (Hub::BlockDesignerBase* designer =
                    getCurrentDesignerBlock(_customSensorCombos[row]))
            {
                for (const auto& chosen : designers)
                    if (chosen.second == designer)
                        throw Poco::IllegalStateException(
                            "The custom sensor '" + designer->getName() +
                            "' is already selected.\nPlease select each custom sensor only once.");
                designers.emplace_back(row, designer);
            }
            else if (EmbeddableGroupElement* group =
                         getCurrentGroupEmbeddable(_customSensorCombos[row]))
            {
                for (const auto& chosen : groups)
                    if (chosen.second == group)
                        throw Poco::IllegalStateException(
                            "The custom sensor '" + toStd(group->getElementName()) +
                            "' is already selected.\nPlease select each custom sensor only once.");
                groups.emplace_back(row, group);
            }
        }

        _pConfig->clearSelectedDesignerBlocks();
        _pConfig->clearSelectedGroupsEmbeddable();
        for (EmbeddableGroupElement* group : _pConfig->getGroupsEmbeddable())
            group->setSensorIdProperty(-1);
        for (Hub::BlockDesignerBase* designer : _pConfig->getDesignerBlocks())
            designer->getEnabledProperty().set(false);
        for (const auto& [row, designer] : designers)
        {
            _pConfig->addSelectedDesignerBlock(designer);
            designer->getSensorIdProperty().set(row);
            designer->getEnabledProperty().set(true);
        }
        for (const auto& [row, group] : groups)
        {
            _pConfig->addSelectedGroupEmbeddable(group);
            group->setSensorIdProperty(static_cast<int>(row));
        }

        const BuildEnvironment& environment = *_pConfig->getEnvironment();
        for (const auto& [optionName, option] : environment.getSensorOptionMap())
            if (QTreeWidgetItem* item = findOptionItem(option))
                _pConfig->setSensorOption(optionName,
                                          toStd(item->data(0, OptionValueRole).toString()));
        for (auto it = _fwOptionCombos.cbegin(); it != _fwOptionCombos.cend(); ++it)
            _pConfig->setFirmwareOption(toStd(it.key()),
                                        toStd(it.value()->currentData().toString()));
        for (auto it = _fwOptionChecks.cbegin(); it != _fwOptionChecks.cend(); ++it)
            if (const FirmwareOption* option = environment.findFirmwareOption(toStd(it.key())))
                _pConfig->setFirmwareOption(option->name, it.value()->isChecked()
                                                              ? option->getEnabledValue()
                                                              : option->falseValue);

        _pConfig->setFirmwareName(name);
        _pConfig->setFirmwareSuffix(suffix);
        _pConfig->setDebug(_pUi->optDebug->isChecked());
    }
    catch (const Poco::Exception& e)
    {
        errors.pushException(e, QString());
        return;
    }
    catch (const std::exception& e)
    {
        errors.pushException(e, QString());
        return;
    }
    QDialog::accept();
}

} // namespace Bench
