/*
 * Shows one help page at a time, for a single element or, when none or several are selected, for
 * the project. The selection and property handlers lead to showHelp or showDefaultHelp; both begin
 * with hideHelp, which empties the page and stops watching the old element. showHelp then writes
 * the new page and watches its element, so that elementEvent can fall back to the default page
 * when that element is destroyed. Blinking runs apart from this, one timer step after another, and
 * touches only the dock's style sheet.
 */
#include "Bench/HelpDock.h"

#include "Bench/ElementEvent.h"
#include "Bench/ElementNames.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PluginDockInstaller.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

const int IconSide = 20;
const int BlinkMs = 350;
const char* const Highlight =
    "QDockWidget::title { background-color: qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, "
    "stop:0 #0099E6, stop:0.55 #0081C2, stop:0.56 #53B1E0, stop:1 rgb(220, 220, 220)); }";
const char* const NewProject = "New project";
const char* const DefaultDescription = "This is the default project description. You can change "
                                       "it in the properties of your project.";

// The type name and the plug-in of a block, a panel or a factory; empty for
// any other element.
QString typeAndPlugin(const ElementBase& element)
{
    // Blocks and panels are described by the factory they were made from, while a factory
    // describes itself.
    const FactoryElement* factory = nullptr;
    if (const auto* block = dynamic_cast<const FilterElement*>(&element))
        factory = block->getFactory();
    else if (const auto* panel = dynamic_cast<const PanelElement*>(&element))
        factory = panel->getFactory();
    else if (dynamic_cast<const FilterFactoryElement*>(&element) ||
             dynamic_cast<const PanelFactoryElement*>(&element))
        factory = static_cast<const FactoryElement*>(&element);
    if (!factory)
        return QString();
    // A factory without a plug-in still gives a text, "Name ()". The result is thus empty only
    // when no factory was found, which is what titleOf tests for.
    const PluginElement* plugin = factory->getPlugin();
    const QString pluginName =
        plugin ? PluginElement::pluginName(plugin->getElementName(), plugin->getVersionName())
               : QString();
    return factory->getElementName() + " (" + pluginName + ")";
}

QString titleOf(const ElementBase& element)
{
    const QString title = typeAndPlugin(element);
    if (!title.isEmpty())
        return title;
    if (element.is(Project::Type) && element.getElementName().isEmpty())
        return NewProject;
    return element.getElementName();
}

} // namespace

// The writer's function reads _text at each call, not when it is built, so it can be set up while
// _text is still null, as long as nothing is written before the widgets exist. The style sheet is
// kept here, before any blink changes it, as the one to return to.
HelpDock::HelpDock(QWidget* parent)
    : QDockWidget(parent), _baseStyleSheet(styleSheet()), _handler(*this, nullptr),
      _writer([this](const QString& html) { _text->insertHtml(html); })
{
    // The installer's own look-up, so that a missing window fails as it
    // does, and before any widget of the dock exists.
    QMainWindow* window = PluginDockInstaller().getMainWindow();
    _text = new QTextEdit;
    _title = new QLabel;
    _icon = new QLabel;

    setWindowTitle(tr("Help"));
    setObjectName("HelpDock");
    _icon->setObjectName("iconWidget");
    _icon->setFixedSize(26, 26);
    _title->setObjectName("titleWidget");
    _title->setTextFormat(Qt::RichText);
    // A long title wraps within the dock instead of widening it (and the
    // docks beside it).
    _title->setWordWrap(true);
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _text->setAcceptRichText(true);
    _text->setReadOnly(true);

    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(_icon);
    headerLayout->addWidget(_title);
    header->setProperty("QssDockHeader", true);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(_text);
    setWidget(content);

    // By signature: the window's class is not known here.
    connect(window, SIGNAL(currentPropertyChanged(Bench::PropertyElement*)), this,
            SLOT(onCurrentPropertyChanged(Bench::PropertyElement*)));
    // Slots run in the order they were connected, so the dock is shown before its first blink
    // step.
    connect(window, SIGNAL(showHelpTriggered()), this, SLOT(show()));
    connect(window, SIGNAL(showHelpTriggered()), this, SLOT(blink()));
    // A timer of the dock's own, not a pending single shot: nothing of the
    // plug-in's code outlives the dock once the plug-in is unloaded.
    _blinkTimer.setSingleShot(true);
    _blinkTimer.setInterval(BlinkMs);
    connect(&_blinkTimer, &QTimer::timeout, this, &HelpDock::blink);
    // Comes last because it clears the title and text widgets created above.
    hideHelp();
}

HelpDock::~HelpDock() = default;

QPixmap HelpDock::fitIcon(const QPixmap& picture)
{
    if (picture.isNull())
        return picture;
    // Each side is capped on its own, so a small picture is never enlarged. A 40 x 10 picture gets
    // the box 20 x 10 and, keeping its aspect, becomes 20 x 5; a 16 x 16 one keeps its size.
    const QSize box(std::min(picture.width(), IconSide), std::min(picture.height(), IconSide));
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void HelpDock::setTitle(const QString& html)
{
    _title->setText(HelpPageWriter::colored(html, "white"));
}

// Resets page, observed element and writer together. Without the writer's reset the next page
// would start as if a paragraph had already been written, with a line break at its top.
void HelpDock::hideHelp()
{
    _title->clear();
    _text->clear();
    _handler.setNotifier(nullptr);
    _current = nullptr;
    _writer.clear();
}

// Leaves _current null and nothing observed, so a later showHelp for any element builds its page
// anew.
void HelpDock::showDefaultHelp()
{
    hideHelp();
    const Project& project = Project::instance();
    QString title = QString::fromStdString(project.getPropertyValue("Title"));
    if (title.isEmpty())
        title = NewProject;
    QString description = QString::fromStdString(project.getPropertyValue("Description"));
    if (description.isEmpty())
        description = DefaultDescription;
    _icon->setPixmap(fitIcon(QPixmap(":/Bench/MainIcon")));
    setTitle(title);
    _writer.paragraph(HelpPageWriter::colored(description, "#DDDDDD"));
}

void HelpDock::showHelp(ElementBase* element)
{
    if (!element)
    {
        showDefaultHelp();
        return;
    }
    // Selecting the same element again keeps the page as it is. The project is excepted: its page
    // is written again at each call.
    if (element == _current && !element->is(Project::Type))
        return;
    hideHelp();
    _current = element;
    _icon->setPixmap(fitIcon(QPixmap(ElementHelpers::typeToIcon(element->getType()))));
    // Names are plain text; the help texts below are HTML.
    setTitle(titleOf(*element).toHtmlEscaped());
    _writer.writeSections(*element, this);
    // hideHelp has released the previous element, so only the one on the page is observed.
    _handler.setNotifier(element);
}

void HelpDock::onSelectionChanged(const QSet<ElementBase*>& elements)
{
    if (elements.size() == 1)
        showHelp(*elements.begin());
    else
        showDefaultHelp();
}

void HelpDock::onCurrentPropertyChanged(PropertyElement* pProperty)
{
    if (pProperty)
        showHelp(pProperty);
    else
        showDefaultHelp();
}

// Without this reset _current would point to a destroyed element, and showHelp could take a new
// element at the same address for the one already shown and skip its page.
void HelpDock::elementEvent(const ElementEvent& event)
{
    // The announcement before the destruction travels through the parent, so
    // the handler may only see the destruction itself: either one ends the page.
    if ((event.type() == DestroyingEventType || event.type() == DestroyEventType) &&
        event.getElement() == _current)
        showDefaultHelp();
}

// Each call does one step and starts the timer for the next. Counts 0, 2 and 4 highlight the
// title, 1, 3 and 5 restore it; at 5 the count returns to 0 and no timer is started. That makes
// three flashes over five intervals of 350 ms, ending on the plain style.
void HelpDock::blink()
{
    setStyleSheet(_blinkCount % 2 == 0 ? _baseStyleSheet + Highlight : _baseStyleSheet);
    if (_blinkCount > 4)
    {
        _blinkCount = 0;
        return;
    }
    ++_blinkCount;
    _blinkTimer.start();
}

// Closing hides the dock and keeps its page, so the window's help signal can show the same dock
// again.
void HelpDock::closeEvent(QCloseEvent* event)
{
    hide();
    event->accept();
}

} // namespace Bench
