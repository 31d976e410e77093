#pragma once
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>

namespace QuickGadget {

// A row of 12 px tick marks every markInterval pixels from x = 0; every majorMarkSteps-th
// mark (the first included) in the primary colour, the others in the secondary one. GUI thread.
class Ruler : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY secondaryColorChanged)
    Q_PROPERTY(double markInterval READ markInterval WRITE setMarkInterval NOTIFY markIntervalChanged)
    Q_PROPERTY(int majorMarkSteps READ majorMarkSteps WRITE setMajorMarkSteps NOTIFY majorMarkStepsChanged)

public:
    static constexpr double kMarkLength = 12.0;

    struct Mark {
        double x;
        bool major;
        bool operator==(const Mark& o) const { return x == o.x && major == o.major; }
    };
    // The marks of a ruler of the given width. No marks for an interval that is not positive;
    // fewer than one step counts as one (every mark major).
    static QList<Mark> marks(double width, double markInterval, int majorMarkSteps);

    explicit Ruler(QQuickItem* parent = nullptr);

    QColor primaryColor() const { return m_primaryColor; }
    void setPrimaryColor(const QColor& color);
    QColor secondaryColor() const { return m_secondaryColor; }
    void setSecondaryColor(const QColor& color);
    double markInterval() const { return m_markInterval; }
    void setMarkInterval(double interval);
    int majorMarkSteps() const { return m_majorMarkSteps; }
    void setMajorMarkSteps(int steps);

    void paint(QPainter* painter) override;

signals:
    void primaryColorChanged();
    void secondaryColorChanged();
    void markIntervalChanged();
    void majorMarkStepsChanged();

private:
    QColor m_primaryColor{0x58, 0x58, 0x58};
    QColor m_secondaryColor{0x33, 0x33, 0x33};
    double m_markInterval = 10.0;
    int m_majorMarkSteps = 5;
};

}  // namespace QuickGadget
