/*
 * Runs the geometry editor inside a real TFormTrabajo and drives it with synthetic Qt events, so
 * tests speak in metres and see what a user's gesture does. World points go through P to whole
 * pixels, and Raton and MuevePixel stamp the events with the test's own clock, tiempo, which the
 * helpers move on by hand. Results are read back from the plan, the panels, the scripted dialogs
 * and the grabbed screen. A test that adds elements calls Vista afterwards, which sets the world
 * window again and makes the editor take it up.
 */
#pragma once

#include "../base/PlanoFijo.h"
#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/DialogosGuion.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenRecintos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The geometry editor of a real work area, 400 x 300 pixels over the world window
// 0..40 m x 0..30 m (10 pixels a metre, y up), with scripted dialogs.
class EditorFijo : public ::testing::Test {
public:
    static constexpr int kAncho = 400;
    static constexpr int kAlto = 300;

    void SetUp() override
    {
        common::RestableceTextos();
        // The grids are shared by the whole program, so they are made for the first test and found
        // again by the later ones.
        if (!calculation::TramaPlano1())
            calculation::CreaTramasPrograma();
        // Takes the place of the temporary save: it counts the calls and reports 0. It captures
        // this fixture, so TearDown has to remove it.
        common::InstalaGrabaPlanoTemporal([this] {
            ++grabados;
            return 0;
        });
        f.plano->id = "P1";
        padre = std::make_unique<QWidget>();
        // The plan windows take all but 135 pixels on the right, the 20 of the title
        // strip and 21 at the bottom.
        padre->resize(kAncho + planedit::TFormTrabajo::kMargenDerecho,
            kAlto + 20 + planedit::TFormTrabajo::kMargenInferior);
        // The parent widget owns the form, so the raw pointers trabajo, ed and paleta die with
        // padre.
        trabajo = new planedit::TFormTrabajo(padre.get());
        padre->show();
        ed = dynamic_cast<planedit::TFormVenRecintos*>(trabajo->VenRecintos());
        ASSERT_NE(ed, nullptr);
        // The 10 pixels a metre of the tests hold only at this size.
        ASSERT_EQ(ed->size(), QSize(kAncho, kAlto));
        paleta = trabajo->PalEdicionPlano();
        Vista(0, 30, 40, 0);
        // Valid grids and an unmodified plan are the starting point, so a flag found changed later
        // comes from the test's own gestures.
        for (calculation::Trama* t : { calculation::TramaPlano1(), calculation::TramaPlano2() })
            t->valida = 1;
        f.plano->modificado = 0;
    }

    void TearDown() override
    {
        // The window goes first, while the plan it shows still exists in f.
        padre.reset();
        planedit::OlvidaPlanoActual();
        common::InstalaGrabaPlanoTemporal({});
    }

    std::string Panel(int i) const { return trabajo->TextoPanel(i); }
    std::string Titulo() const { return trabajo->pnlNombrePlano()->text().toStdString(); }

    // The order is left, top, right, bottom, so yMax comes before yMin.
    void Vista(double xMin, double yMax, double xMax, double yMin)
    {
        f.Ajusta(xMin, yMax, xMax, yMin, kAncho, kAlto);
        ed->ActualizaVista();
    }

    QPoint P(double x, double y) const
    {
        // Pixels are whole: at 10 a metre a point may land up to a pixel, 0.1 m, from where it was
        // asked, hence the tolerances of 0.15 in the tests.
        return QPoint(common::MundoAPixelX(f.plano, x), common::MundoAPixelY(f.plano, y));
    }

    void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // Qt reports the buttons still down after the event, so a release of the only button
        // carries none.
        const Qt::MouseButtons botones
            = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton);
        QMouseEvent e(tipo, QPointF(p), QPointF(ed->mapToGlobal(p)), boton, botones, mod);
        e.setTimestamp(tiempo);
        QApplication::sendEvent(ed, &e);
    }

    void Pulsa(double x, double y, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        Raton(QEvent::MouseButtonPress, P(x, y), Qt::LeftButton, mod);
    }
    void Suelta(double x, double y, Qt::KeyboardModifiers mod = Qt::NoModifier, unsigned long espera = 10)
    {
        // The wait before the release is how long the button was held, and the 1000 ms after it
        // keep the next press well apart from this click.
        tiempo += espera;
        Raton(QEvent::MouseButtonRelease, P(x, y), Qt::LeftButton, mod);
        tiempo += 1000;
    }
    void Clic(double x, double y, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        Pulsa(x, y, mod);
        Suelta(x, y, mod);
    }
    // The second click of a double click: Qt sends the double click in place of its press.
    void DobleClic(double x, double y)
    {
        // A click released at time t leaves the clock at t + 1000; taking 900 back puts the double
        // click 100 ms after that release.
        tiempo -= 900;
        Raton(QEvent::MouseButtonDblClick, P(x, y), Qt::LeftButton);
        Suelta(x, y);
    }
    void Mueve(double x, double y) { MuevePixel(P(x, y)); }
    void MuevePixel(QPoint p)
    {
        // Each move costs 150 ms and names no button, so a drag can only be known from the press
        // that came before it.
        tiempo += 150;
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(ed->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        e.setTimestamp(tiempo);
        QApplication::sendEvent(ed, &e);
    }
    // A menu popped up by the press takes the release, as an open popup does.
    void Derecho(double x, double y)
    {
        Raton(QEvent::MouseButtonPress, P(x, y), Qt::RightButton);
        if (QApplication::activePopupWidget())
            return;
        Raton(QEvent::MouseButtonRelease, P(x, y), Qt::RightButton);
    }
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(ed, tecla, mod); }

    QImage Pantalla() const { return ed->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // No exclusive-or figure left on screen: what shows is what a fresh paint shows.
    bool SinFiguras() const
    {
        // Compares the screen before and after a fresh paint. The check itself repaints the
        // editor, so it also changes what is on screen for the steps that follow.
        const QImage pantalla = Pantalla();
        ed->Repinta();
        return pantalla == Pantalla();
    }
    // {x min, y min, x max, y max} of an element's points.
    static std::array<double, 4> Caja(const common::ElementoPlano* e)
    {
        // Start values beyond any plan coordinate, so the first point replaces all four; an
        // element without points returns them as they are.
        std::array<double, 4> c { 1e300, 1e300, -1e300, -1e300 };
        for (const common::PuntoElemento& p : e->puntos)
            c = { std::min(c[0], p.x), std::min(c[1], p.y), std::max(c[2], p.x), std::max(c[3], p.y) };
        return c;
    }

    int NumElementos(int tipo = -1) const
    {
        int n = 0;
        // A negative type counts every element.
        for (const common::ElementoPlano& e : f.plano->elementos)
            n += tipo < 0 || e.tipo == tipo;
        return n;
    }
    // Counts from 0, while EnesimoLista counts from 1.
    common::ElementoPlano* Elemento(int i = 0) const { return f.plano->elementos.EnesimoLista(i + 1); }
    std::vector<std::pair<double, double>> Puntos(const common::ElementoPlano* e) const
    {
        std::vector<std::pair<double, double>> v;
        for (const common::PuntoElemento& p : e->puntos)
            v.emplace_back(p.x, p.y);
        return v;
    }
    static bool TramasValidas()
    {
        return calculation::TramaPlano1()->valida && calculation::TramaPlano2()->valida;
    }
    std::vector<std::string> Mensajes()
    {
        std::vector<std::string> v;
        for (const auto& m : guion->mensajes)
            v.push_back(m.texto);
        return v;
    }
    static std::string T(int id) { return common::TextoPorId(id); }

    PlanoFijo f;
    GuionDialogos guion;
    int grabados = 0;
    unsigned long tiempo = 100000;
    std::unique_ptr<QWidget> padre;
    planedit::TFormTrabajo* trabajo = nullptr;
    planedit::TFormPalEdicionPlano* paleta = nullptr;
    planedit::TFormVenRecintos* ed = nullptr;
};
