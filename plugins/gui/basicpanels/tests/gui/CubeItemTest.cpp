// The cube item on its own: faces and screen polygons against the table that
// tests/cube_oracle.py wrote from the rotated normals, the colours it draws,
// the near plane, wireframe, the floor grid and the shadow, and poses so close
// to the camera that some points have no screen position.
#include "Bench/CubeItem.h"
#include "Bench/Testing/SceneImage.h"

#include <Eigen/Geometry>
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

const double CubePi = 3.141592653589793;

// One line of the table: a name, the side of the square the cube is drawn in, the pose, and for
// each face whether it is visible and its four screen corners as x, y pairs.
struct OracleRow
{
    std::string name;
    double size = 0;
    Eigen::Matrix3d rotation;
    Eigen::Vector3d translation;
    bool visible[CubeItem::FaceCount] = {};
    double corners[CubeItem::FaceCount][8] = {};
};

std::vector<OracleRow> readOracle()
{
    std::ifstream file(TEST_DATA_FOLDER "/cube_oracle.txt");
    std::vector<OracleRow> rows;
    std::string line;
    // A file that cannot be opened gives no lines and so an empty list, which the row count
    // checked by the caller turns into a failure.
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ';');)
            fields.push_back(field);
        // The faces are read from field 4 on, so a line with a different number of fields would be
        // read wrongly or past its end; it stops the test with its text instead.
        if (fields.size() != 10)
            throw std::runtime_error("bad oracle line: " + line);
        OracleRow row;
        row.name = fields[0];
        row.size = std::stod(fields[1]);
        std::istringstream rotation(fields[2]), translation(fields[3]);
        // The nine numbers are stored row by row: i = 5 goes to row 1, column 2.
        for (int i = 0; i < 9; ++i)
            rotation >> row.rotation(i / 3, i % 3);
        for (int i = 0; i < 3; ++i)
            translation >> row.translation(i);
        for (int f = 0; f < CubeItem::FaceCount; ++f)
        {
            std::istringstream face(fields[4 + f]);
            face >> row.visible[f];
            for (double& v : row.corners[f])
                face >> v;
        }
        rows.push_back(row);
    }
    return rows;
}

// The axis must have length 1, as Eigen's AngleAxis requires; the angle is given in degrees and
// converted to radians.
Eigen::Matrix3d about(const Eigen::Vector3d& axis, double degrees)
{
    return Eigen::AngleAxisd(degrees * CubePi / 180, axis).toRotationMatrix();
}

TEST(CubeItemTest, FacesAndPolygonsMatchTheOracle)
{
    const std::vector<OracleRow> rows = readOracle();
    ASSERT_EQ(rows.size(), 34u);
    for (const OracleRow& row : rows)
    {
        CubeItem item;
        item.setRect(QRectF(0, 0, row.size, row.size));
        item.setRotation(row.rotation);
        item.setTranslation(row.translation);
        // The setters leave the geometry pending, so it has to be computed before faces and
        // polygons are read. No scene paints this item, which would otherwise do it.
        item.computePending();
        for (int f = 0; f < CubeItem::FaceCount; ++f)
        {
            const std::string where =
                row.name + " in " + std::to_string(int(row.size)) + ", face " + std::to_string(f);
            // Visibility is settled first, since the corners of a hidden face are not compared.
            ASSERT_EQ(item.isFaceVisible(f), row.visible[f]) << where;
            if (!row.visible[f])
                continue;
            const QPolygonF& polygon = item.facePolygon(f);
            // A face is a closed polygon: its four corners and then the first again. Corner j
            // stands at 2j and 2j + 1 in the table, so corner 3 uses the numbers 6 and 7.
            ASSERT_EQ(polygon.size(), 5) << where;
            for (int j = 0; j < 4; ++j)
            {
                EXPECT_NEAR(polygon[j].x(), row.corners[f][2 * j], 1e-9) << where;
                EXPECT_NEAR(polygon[j].y(), row.corners[f][2 * j + 1], 1e-9) << where;
            }
            EXPECT_EQ(polygon[4], polygon[0]) << where;
        }
    }
}

class CubeItemPicture : public ::testing::Test
{
protected:
    CubeItemPicture()
    {
        item->setRect(QRectF(0, 0, 120, 120));
        scene.addItem(item);
    }

    // Painting also computes what is pending, so tests that call this need no computePending()
    // before they read the item's state.
    Testing::SceneImage picture() { return Testing::SceneImage(scene, QRectF(0, 0, 120, 120)); }

    // One dark pixel is enough, which suits thin lines and labels. It is of use outside the filled
    // faces: the blue of face 3, #1f80ff, has a lightness of (255 + 31) / 2 = 143 and would count
    // as dark itself.
    static bool darkIn(const Testing::SceneImage& image, const QRectF& area)
    {
        return image.farthestFrom(Qt::white, area).lightness() < 160;
    }

    QGraphicsScene scene;
    CubeItem* item = new CubeItem; // owned by the scene
};

TEST_F(CubeItemPicture, TheFrontFaceHasItsColour)
{
    struct Case
    {
        const char* pose;
        Eigen::Matrix3d rotation;
        int face;
        QColor color;
    };
    // Half a turn about z brings face 0 to the front in place of face 3, and a quarter turn brings
    // face 1.
    const Case cases[] = {
        {"identity", Eigen::Matrix3d::Identity(), 3, QColor("#1f80ff")},
        {"180 about z", about(Eigen::Vector3d::UnitZ(), 180), 0, QColor("#6cc3eb")},
        {"90 about z", about(Eigen::Vector3d::UnitZ(), 90), 1, QColor("#ff9945")},
    };
    for (const Case& c : cases)
    {
        item->setRotation(c.rotation);
        const Testing::SceneImage image = picture();
        EXPECT_TRUE(item->isFaceVisible(c.face)) << c.pose;
        EXPECT_TRUE(Testing::sameColor(image.at({70, 70}), c.color)) << c.pose;
    }
}

TEST_F(CubeItemPicture, AxesOfTheInitialPose)
{
    const Testing::SceneImage image = picture();
    // Y leaves face 3 to the right with its label; Z points down.
    EXPECT_TRUE(darkIn(image, QRectF(84, 57, 6, 6)));
    EXPECT_TRUE(darkIn(image, QRectF(95, 44, 12, 15)));
    EXPECT_TRUE(darkIn(image, QRectF(57, 84, 6, 6)));
    // Nothing dark lies to the left, so the axis of Y leaves the cube on one side alone.
    EXPECT_FALSE(darkIn(image, QRectF(20, 57, 18, 6)));
    // X points away from the viewer, hidden behind face 3 with its label.
    EXPECT_TRUE(Testing::sameColor(image.at({60, 60}), QColor("#1f80ff")));
    // If even the pixel farthest from the face's blue is that blue, nothing else is drawn in the
    // whole area.
    EXPECT_TRUE(Testing::sameColor(image.farthestFrom(QColor("#1f80ff"), QRectF(55, 45, 20, 14)),
                                   QColor("#1f80ff")));
}

TEST_F(CubeItemPicture, TheNearPlaneHidesFaces)
{
    // Face 3's corners lie at camera z -18 minus the translation along x.
    item->setTranslation(Eigen::Vector3d(-17, 0, 0));
    // The translation of -17 puts the corners at -18 + 17 = -1, where the face is already hidden;
    // the -16.9 below puts them at -1.1, where it shows. The limit of -1 itself thus counts as too
    // near.
    item->computePending();
    EXPECT_FALSE(item->isFaceVisible(3));
    item->setTranslation(Eigen::Vector3d(-16.9, 0, 0));
    item->computePending();
    EXPECT_TRUE(item->isFaceVisible(3));
}

TEST_F(CubeItemPicture, PointsWithoutAScreenPositionAreSkipped)
{
    // Face 0 turned to the viewer with its axis ending on the camera plane.
    item->setRotation(about(Eigen::Vector3d::UnitZ(), 180));
    item->setTranslation(Eigen::Vector3d(-16, 0, 0));
    const Testing::SceneImage image = picture();
    EXPECT_TRUE(item->isFaceVisible(0));
    EXPECT_TRUE(Testing::sameColor(image.at({20, 20}), QColor("#6cc3eb")));
    item->setWireframe(true);
    item->setTranslation(Eigen::Vector3d(-18, 0, 0));
    // At -18 the nearest corners reach camera z 0, where the perspective division has no result.
    // The picture is not examined; the test asks that painting such a pose comes to an end.
    picture();
}

TEST_F(CubeItemPicture, WireframeDrawsEveryEdgeAndFillsNothing)
{
    item->setWireframe(true);
    const Testing::SceneImage image = picture();
    // Faces turned away from the viewer need polygons too in wireframe, so each first corner must
    // differ from the default point (0, 0).
    for (int f = 0; f < CubeItem::FaceCount; ++f)
        EXPECT_NE(item->facePolygon(f)[0], QPointF()) << f;
    // The solid cube shows the blue of face 3 at this point.
    EXPECT_TRUE(Testing::sameColor(image.at({70, 70}), Qt::white));
    // The top edge of face 0 at the back, and the label of X in the middle.
    EXPECT_TRUE(darkIn(image, QRectF(55, 43, 10, 3)));
    EXPECT_TRUE(darkIn(image, QRectF(62, 46, 10, 12)));
    EXPECT_TRUE(darkIn(image, QRectF(84, 57, 6, 6)));
}

TEST_F(CubeItemPicture, GridAndShadow)
{
    item->setShowGrid(true);
    item->setFloorSize(1);
    item->computePending();
    // A floor size of 1 gives 12 points and the 19 used below gives 156; both equal 4 * (2 * size
    // + 1).
    EXPECT_EQ(item->gridPointCount(), 12);
    EXPECT_GT(item->shadowCount(), 3);
    EXPECT_LE(item->shadowCount(), CubeItem::ShadowSlots);

    // Switched off, the grid waits; on again, it is rebuilt before painting.
    item->setShowGrid(false);
    item->setFloorSize(19);
    // With the grid off, computing leaves the marks of grid and shadow set and the old 12 points
    // in place, although the floor size has changed.
    item->computePending();
    EXPECT_TRUE(item->isPending(CubeItem::GridMark));
    EXPECT_TRUE(item->isPending(CubeItem::ShadowMark));
    EXPECT_EQ(item->gridPointCount(), 12);
    item->setShowGrid(true);
    // Painting does the work that was put off, so the marks and the count are read after the
    // picture is made.
    const Testing::SceneImage image = picture();
    EXPECT_FALSE(item->isPending(CubeItem::GridMark));
    EXPECT_FALSE(item->isPending(CubeItem::ShadowMark));
    EXPECT_EQ(item->gridPointCount(), 156);
    // The shadow lies on the floor below the cube.
    EXPECT_TRUE(Testing::sameColor(image.at({55, 100}), QColor("#404040"), 8));
}

TEST(CubeItemTest, AColourListChangesOnlyItsFaces)
{
    CubeItem item;
    // Two colours replace those of faces 0 and 1, and the later faces keep their defaults.
    // Restoring the defaults must then undo the red of face 0.
    item.setFaceColors({Qt::red, Qt::green});
    const QColor expected[] = {Qt::red,           Qt::green,         QColor("#ffe345"),
                               QColor("#1f80ff"), QColor("#61cd6e"), QColor("#eb5757")};
    for (int f = 0; f < CubeItem::FaceCount; ++f)
        EXPECT_EQ(item.faceColor(f), expected[f]) << f;
    item.setDefaultColors();
    EXPECT_EQ(item.faceColor(0), QColor("#6cc3eb"));
}

} // namespace
} // namespace Bench
