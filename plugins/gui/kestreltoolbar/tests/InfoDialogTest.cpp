// "Device information": the two texts it is given, in bold and selectable,
// on a window that cannot be resized.
#include "Bench/InfoDialog.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace Bench
{
namespace
{

TEST(InfoDialogTest, ShowsTheGivenTextsInBold)
{
    const std::pair<QString, QString> cases[] = {{"kxtest", "1.2.3"}, {"kx5170", ""}};
    for (const auto& [device, firmware] : cases)
    {
        SCOPED_TRACE(device.toStdString());
        InfoDialog dialog(device, firmware);
        EXPECT_EQ("Bench__InfoDialog", dialog.objectName());
        EXPECT_EQ("Device information", dialog.windowTitle());
        EXPECT_EQ(QSize(300, 100), dialog.minimumSize());
        EXPECT_EQ(QSize(300, 100), dialog.maximumSize());
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
        auto* deviceLabel = dialog.findChild<QLabel*>("lblDeviceType");
        auto* firmwareLabel = dialog.findChild<QLabel*>("lblFwVersion");
        ASSERT_TRUE(deviceLabel && firmwareLabel);
        EXPECT_EQ("<b>" + device + "</b>", deviceLabel->text());
        EXPECT_EQ("<b>" + firmware + "</b>", firmwareLabel->text());
        EXPECT_TRUE(deviceLabel->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ("Device:", dialog.findChild<QLabel*>("label_2")->text());
        EXPECT_EQ("Firmware:", dialog.findChild<QLabel*>("label_5")->text());
        auto* close = dialog.findChild<QPushButton*>("btnClose");
        EXPECT_EQ("Close", close->text());
        EXPECT_EQ("DLG", close->property("QssButtonRole").toString());
        close->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
}

} // namespace
} // namespace Bench
