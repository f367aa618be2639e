#pragma once

#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace mainwindow {

// The main window's tab bar: painted tabs (the active one black with white
// bold text, the others grey with underlined text), 300 pixels wide, and a
// change the user asks for that the window may refuse.
class BarraPestanas : public QTabBar {
public:
    explicit BarraPestanas(QWidget* parent = nullptr);

    // Asked before the user moves to another tab; false keeps the current one.
    std::function<bool(int nueva)> permiteCambio;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool Permite(int nueva) const;
};

// The page control with that tab bar.
class PaginasPrincipal : public QTabWidget {
public:
    explicit PaginasPrincipal(QWidget* parent = nullptr) : QTabWidget(parent)
    {
        barra = new BarraPestanas(this);
        setTabBar(barra);
    }
    BarraPestanas* barra;
};

} // namespace mainwindow
