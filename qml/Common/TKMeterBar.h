#pragma once
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A level bar with its peak lamp, drawn as three scene-graph nodes of one item: the unlit bar,
// over it the lit part of a gradient made once per size, and the lamp. Upright, the lamp is the top
// 4 pixels and the bar fills upwards below a 3-pixel gap; lying, the lamp is the right-hand
// 4 pixels and the bar fills to the right. The lit part moves in whole pixels, so a level
// change smaller than a pixel changes no node and redraws nothing.
class TKMeterBar : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // 0 (empty) to 1 (full); values outside are clamped.
    Q_PROPERTY(qreal level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool peak READ peak WRITE setPeak NOTIFY peakChanged)
    Q_PROPERTY(bool landscape READ landscape WRITE setLandscape NOTIFY landscapeChanged)
    // The unlit bar and the lamp while it is off.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    // The lit length in pixels, as drawn.
    Q_PROPERTY(int litLength READ litLength NOTIFY litLengthChanged)

public:
    static constexpr int kLamp = 4;
    static constexpr int kGap = 3;

    explicit TKMeterBar(QQuickItem* parent = nullptr);

    qreal level() const { return m_level; }
    void setLevel(qreal level);
    bool peak() const { return m_peak; }
    void setPeak(bool peak);
    bool landscape() const { return m_landscape; }
    void setLandscape(bool landscape);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    int litLength() const { return m_litLength; }

signals:
    void levelChanged();
    void peakChanged();
    void landscapeChanged();
    void backgroundColorChanged();
    void litLengthChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Along the bar, what the lamp and the gap leave for the level; may be negative.
    qreal barLength() const;
    void updateLitLength();

    qreal m_level = 0;
    bool m_peak = false;
    bool m_landscape = false;
    QColor m_background = Qt::black;
    int m_litLength = 0;
};
