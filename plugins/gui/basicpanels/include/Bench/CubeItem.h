// A unit cube with its three model axes, turned and moved by a pose and drawn
// in perspective onto a square: the faces that look at the viewer in six
// colours, the axes with their letters, optionally a floor grid with the
// cube's shadow, or every edge in wireframe. Setters only mark what must be
// recomputed; the work runs at paint time. GUI thread only.
#pragma once

#include <Eigen/Core>
#include <QColor>
#include <QGraphicsItem>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace Bench
{

class CubeItem : public QGraphicsItem
{
public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW

    static constexpr int FaceCount = 6;
    static constexpr int ShadowSlots = 35;

    explicit CubeItem(QGraphicsItem* parent = nullptr);
    ~CubeItem() override;

    QRectF boundingRect() const override { return _rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setCubeScale(double x, double y, double z);
    void setFloorLevel(double level);
    void setFloorSize(int size);
    void setShowGrid(bool on);
    void setShowAxis(bool on);
    void setWireframe(bool on);
    // Maps model to world coordinates.
    void setRotation(const Eigen::Matrix3d& rotation);
    void setTranslation(const Eigen::Vector3d& translation);
    void setRect(const QRectF& rect);
    void setDefaultColors();
    // The first six entries; faces beyond the list keep their colours.
    void setFaceColors(const std::vector<QColor>& colors);

    // Runs the pending work as painting does, for those who read the results.
    void computePending();
    bool isFaceVisible(int face) const { return _faceVisible[face]; }
    const QPolygonF& facePolygon(int face) const { return _facePolygons[face]; }
    QColor faceColor(int face) const { return _faceColors[face]; }
    int gridPointCount() const { return int(_gridPoints.cols()); }
    int shadowCount() const { return _shadowCount; }
    bool isPending(unsigned mark) const { return (_pendingWork & mark) != 0; }

    enum Mark : unsigned
    {
        CubeMark = 0x1,
        GridMark = 0x2,
        ShadowMark = 0x4
    };

private:
    using Points = Eigen::Matrix<double, 4, 14>;
    using DynamicPoints = Eigen::Matrix<double, 4, Eigen::Dynamic>;
    using ShadowPoints = Eigen::Matrix<double, 4, ShadowSlots>;

    void addWork(unsigned marks);
    void updateCube();
    void updateFaceVisibility();
    void updateGrid();
    void updateShadow();
    // The perspective divide, then the flip and map onto the square.
    template <typename M> static void divide(M& points);
    template <typename M> void toViewport(M& points) const;
    void drawAxis(QPainter& painter, int axis) const;

    Points _modelPoints;
    Eigen::Matrix<int, 4, FaceCount> _faces;
    Eigen::Matrix3d _axisMap;
    Eigen::Matrix4d _scaleMatrix = Eigen::Matrix4d::Identity();
    Eigen::Matrix4d _modelView = Eigen::Matrix4d::Identity();
    Eigen::Matrix4d _floorMatrix = Eigen::Matrix4d::Identity();
    Eigen::Matrix4d _projection = Eigen::Matrix4d::Zero();
    Eigen::Matrix4d _flip = Eigen::Matrix4d::Identity();
    Eigen::Matrix4d _viewport = Eigen::Matrix4d::Identity();
    Points _cameraPoints;
    Points _screenPoints;
    DynamicPoints _gridPoints;
    DynamicPoints _screenGrid;
    ShadowPoints _shadowPoints = ShadowPoints::Zero();
    ShadowPoints _screenShadow = ShadowPoints::Zero();
    int _shadowCount = 0;
    std::array<bool, FaceCount> _faceVisible{};
    std::array<QPolygonF, FaceCount> _facePolygons;
    std::array<QPolygonF, FaceCount> _shadowPolygons;
    std::array<QColor, FaceCount> _faceColors;
    std::array<QString, 3> _axisLabels{{"X", "Y", "Z"}};
    double _near = -1.0;
    double _far = -100.0;
    double _floorLevel = -5.0;
    int _floorSize = 5;
    bool _showGrid = false;
    bool _showAxis = true;
    bool _wireframe = false;
    QRectF _rect{0, 0, 200, 200};
    unsigned _pendingWork = CubeMark | GridMark | ShadowMark;
};

} // namespace Bench
