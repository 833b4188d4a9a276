#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>

// A push button showing a colour swatch over its face. It reports every change
// of its colour component by component, shows a checkerboard while
// transparent, and exchanges colours by drag and drop.
class ColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget* parent);

    void UpdateSwatch();
    void StartDrag();
    QRect ContentRect() const;

    QColor Color() const { return mColor; }
    bool IsTransparent() const { return mTransparent; }

signals:
    void ColorChanged(QColor color);
    void ColorHueChanged(int value);
    void ColorSatChanged(int value);
    void ColorValChanged(int value);
    void ColorRedChanged(int value);
    void ColorGreenChanged(int value);
    void ColorBlueChanged(int value);
    void MouseDoubleClicked();
    void DragStarted();
    void ColorDropped(QColor oldColor, QColor color, QObject* pSource);

public slots:
    // Alpha 0 means transparent; other alphas are kept but not compared.
    void SetColor(QColor color);
    void SetTransparent();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The colour a drag or drop event carries; invalid when it carries none.
    QColor DroppedColor(const QDropEvent* event) const;
    // Emits the component signals for the change from old to new, then ColorChanged.
    void EmitChanges(const QColor& old, const QColor& color);

    QPixmap mSwatch;
    QColor mColor;
    bool mTransparent = false;
    QPoint mPressPos;
};
