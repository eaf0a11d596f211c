/*
 * Builds a modal box that lists the versions a bug report needs: package, library, engine, Qt,
 * compiler and build type. The constructor lays out the widgets and stores the rows; the text
 * itself is generated from the stored rows when the dialog is shown. Rows added while it is
 * visible redraw it at once.
 */
#include "Bench/AboutDialog.h"

#include "Bench/BenchVersion.h"
#include "Bench/Helpers.h"
#include "QuillbenchVersion.h"
#include "Weft/Core/WeftVersion.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace Bench
{

namespace
{

// The engine version this library was built against.
const char* const BuiltEngineVersion = QB_WEFT_VERSION;

// Clang is tested first because it also defines __GNUC__ and would otherwise be reported as GCC.
QString compilerText()
{
#if defined(__clang__)
    return QString("Clang %1.%2.%3")
        .arg(__clang_major__)
        .arg(__clang_minor__)
        .arg(__clang_patchlevel__);
#elif defined(__GNUC__)
    return QString("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#else
    return QString("unknown compiler");
#endif
}

// Decided by NDEBUG when this source is compiled, so it describes this library and not the program
// that loads it.
QString buildTypeText()
{
#ifdef NDEBUG
    return "release";
#else
    return "debug";
#endif
}

QFrame* sunkenLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), _infoLabel(nullptr)
{
    setObjectName("DialogAbout");
    setWindowModality(Qt::WindowModal);
    resize(258, 340);
    setWindowIcon(QIcon(":/Bench/MainIcon"));
    setWindowTitle(QCoreApplication::translate("DialogAbout", "About Quillbench"));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the window from shrinking below what the layout needs, so rows that need more room
    // than the initial 258 by 340 are not cut off.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto* icon = new QLabel(this);
    icon->setObjectName("lblIcon");
    icon->setPixmap(QPixmap(":/Bench/About"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setMargin(5);
    layout->addWidget(icon);
    layout->addWidget(sunkenLine(this, "line_2"));

    auto* infoLayout = new QVBoxLayout;
    infoLayout->setObjectName("verticalLayout_3");
    int top = 0;
    // Reads the top margin only to pass it back unchanged, as setContentsMargins takes all four.
    infoLayout->getContentsMargins(nullptr, &top, nullptr, nullptr);
    infoLayout->setContentsMargins(12, top, 12, 0);
    // The text is a placeholder that refresh() replaces before the first display.
    _infoLabel = new QLabel(QCoreApplication::translate("DialogAbout", "Content"), this);
    _infoLabel->setObjectName("lblInfoBuild");
    _infoLabel->setTextFormat(Qt::RichText);
    _infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infoLayout->addWidget(_infoLabel);
    layout->addLayout(infoLayout);
    layout->addWidget(sunkenLine(this, "line"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName("buttonBox");
    buttons->setCenterButtons(true);
    buttons->setFixedHeight(50);
    layout->addWidget(buttons);
    // Close has the reject role in a button box; wiring its click to accept makes the dialog end
    // as accepted.
    connect(buttons->button(QDialogButtonBox::Close), &QAbstractButton::clicked, this,
            &QDialog::accept);

    // The dialog is still hidden here, so addInfo() only stores these rows.
    for (const InfoRow& row : versionRows(Helpers::getProductVersion(), WeftVersionName()))
        addInfo(row.first, row.second);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
}

AboutDialog::~AboutDialog() = default;

// Both versions are parameters, so the rows can be built for any pair. An empty product version
// drops the package row.
std::vector<AboutDialog::InfoRow> AboutDialog::versionRows(const QString& productVersion,
                                                           const QString& runningEngineVersion)
{
    std::vector<InfoRow> rows;
    if (!productVersion.isEmpty())
        rows.emplace_back("Package version", productVersion);
    rows.emplace_back("Bench.desktop version", BenchVersionName());
    // The comparison is by content: running 2.1 on a build for 2.0 shows "2.1 (built for 2.0)",
    // while equal versions show just one.
    rows.emplace_back(
        "Engine version",
        runningEngineVersion == BuiltEngineVersion
            ? runningEngineVersion
            : QString("%1 (built for %2)").arg(runningEngineVersion, BuiltEngineVersion));
    rows.emplace_back("Qt version", QT_VERSION_STR);
    rows.emplace_back("Compiler", compilerText());
    rows.emplace_back("Build type", buildTypeText());
    return rows;
}

void AboutDialog::addInfo(const QString& name, const QString& value)
{
    _info.emplace_back(name, value);
    if (isVisible())
        refresh();
}

void AboutDialog::showEvent(QShowEvent* event)
{
    refresh();
    QDialog::showEvent(event);
}

// Rebuilds the whole text from the stored rows, so repeated calls never duplicate a row.
void AboutDialog::refresh()
{
    QString html = "<html>";
    for (const InfoRow& row : _info)
        html += "<b>" + row.first + ":</b> " + row.second + "<br/>";
    _infoLabel->setText(html);
}

} // namespace Bench
