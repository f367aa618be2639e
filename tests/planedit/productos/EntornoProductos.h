/*
 * Builds a project with its database, a plan and an open placement window, and gives tests short
 * helpers to choose products, send mouse and key events and read back the counts. SetUp depends on
 * its order: the product rows exist before the products are loaded, and the plan and the
 * calculation grids exist before the window opens. What the window tells the palette lands in
 * PaletaGrabada, which answers from plain fields that a test can set. TearDown also takes back the
 * process-wide hooks and choices, so that the next test starts without them.
 */
#pragma once

#include "proyecto/EntornoListas.h"
#include "proyecto/PlanoActualPrueba.h"

#include "GeneradorFotometria.h"
#include "calculation/ContextoActual.h"
#include "common/Objetivos.h"

#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenProductos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "projectdb/ListasDbf.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/TramosProductos.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace planedit::prueba {

// A products palette that writes down what the window tells it.
struct PaletaGrabada : PaletaProductos {
    // Calls in the order they came, as a name and its argument, with flags written 1 or 0:
    // MarcaTramo(true) becomes "MarcaTramo 1". The coordinate setters, PonVerCobertura and
    // ActualizaPaleta leave no entry.
    std::vector<std::string> llamadas;
    bool verCobertura = false, coberturaActiva = true, distanciaActiva = true, centralizada = false;
    int unidades = 5;
    // The answer PreguntaModoUbicacion gives; it stays empty unless a test sets it.
    std::optional<ModoUbicacion> modo;
    void Anota(std::string s) { llamadas.push_back(std::move(s)); }
    void MuestraProducto(const common::ProductoColocado& p) override { Anota("MuestraProducto " + p.referencia); }
    void MarcaTramo(bool b) override { Anota(std::string("MarcaTramo ") + (b ? "1" : "0")); }
    void ActivaTramo(bool b) override { Anota(std::string("ActivaTramo ") + (b ? "1" : "0")); }
    void ActivaIndependiente(bool b) override { Anota(std::string("ActivaIndependiente ") + (b ? "1" : "0")); }
    void MarcaIndependiente(bool b) override { Anota(std::string("MarcaIndependiente ") + (b ? "1" : "0")); }
    // The second flag is dropped, so two calls that differ just in it look the same in the list.
    void MarcaUbicacion(bool b, bool) override { Anota(std::string("MarcaUbicacion ") + (b ? "1" : "0")); }
    void MuestraFin(bool b) override { Anota(std::string("MuestraFin ") + (b ? "1" : "0")); }
    int LeeUnidadesTramo() override { return unidades; }
    void PonUnidadesTramo(int u) override { Anota("PonUnidadesTramo " + std::to_string(u)); }
    void PonCoordX(double) override {}
    void PonCoordY(double) override {}
    bool VerCobertura() const override { return verCobertura; }
    bool CoberturaActiva() const override { return coberturaActiva; }
    // Kept without a note, so that VerCobertura answers with what the window last set.
    void PonVerCobertura(bool v) override { verCobertura = v; }
    bool DistanciaCoberturaActiva() const override { return distanciaActiva; }
    bool Centralizada() const override { return centralizada; }
    void EditarProductoUbicado() override { Anota("EditarProductoUbicado"); }
    void EditarTramoUbicado() override { Anota("EditarTramoUbicado"); }
    void VerFicha() override { Anota("VerFicha"); }
    void DistanciaCobertura() override { Anota("DistanciaCobertura"); }
    void EligeProducto() override { Anota("EligeProducto"); }
    void ActualizaPaleta() override {}
    std::optional<ModoUbicacion> PreguntaModoUbicacion() override { return modo; }
};

// A project database with products of kinds 0, 1, 3, 4, 5 and an unknown one, its
// exchange file, and a work area on a registered plan with a calculation area of 10 x 8 m
// and a pedestal beside it, showing the product placement window.
class EntornoProductos : public projectdb::prueba::EntornoListas {
protected:
    void SetUp() override
    {
        EntornoListas::SetUp();
        plano = PlanoActualPrueba("Planta baja");
        plano->id = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
        plano->registrado = 1;
        Rectangulo(common::ElementoArea, 0, 0, 10, 8);
        Rectangulo(common::ElementoPedestal, 12, 0, 14, 4);
        // The last argument is the kind. The returned numbers are kept because Utilizados takes
        // them to read a product's count from the database.
        lum = FilaProducto("LUM-A", "L1", 0, 0);
        solo = FilaProducto("SOLO", "S1", 0, 1);
        nocalc = FilaProducto("NOCALC", "N1", 0, 3);
        baliza = FilaProducto("BAL", "B1", 0, 4);
        central = FilaProducto("CENT", "C1", 0, 5);
        raro = FilaProducto("RARO", "R9", 0, 9);
        modulo.CargaBaseProductos();
        // The exchange file lists the same six references as the rows above, which lets Utilizadas
        // find a record for each of them.
        dbf = common::ObtenDirTemp() / projectdb::kFicheroReferencias;
        EscribeLista(dbf, {{"LUM-A", "L1", 0}, {"SOLO", "S1", 0}, {"NOCALC", "N1", 0}, {"BAL", "B1", 0},
                           {"CENT", "C1", 0}, {"RARO", "R9", 0}});
        common::InstalaGrabaPlanoTemporal(common::GrabaPlanoActualTemporal);
        // A fatal failure here leaves SetUp at once. googletest then skips the test body but still
        // runs TearDown, where resetting an empty panel does nothing.
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        // Set before the work area is built, so calls made while the window opens already have a
        // palette to go to. A test that compares the list from its start has to clear it first.
        PonPaletaProductos(&paleta);
        panel = std::make_unique<QWidget>();
        panel->resize(900, 640);
        // The panel is the Qt parent and deletes this object, which is why a plain pointer is
        // enough.
        trabajo = new TFormTrabajo(panel.get());
        panel->show();
        // Keyboard focus needs an active window, and the palette tests check hasFocus.
        QApplication::setActiveWindow(panel.get());
        trabajo->MuestraVenProductos();
        ventana = static_cast<TFormVenProductos*>(trabajo->VenProductos());
        // Zooming changes how metres map to pixels, so it has to come before a test calls Pixel.
        // The grab then renders the window at once instead of waiting for a paint event.
        ventana->ZoomTotal();
        ventana->grab();
        // The palettes' scroll bars settle in posted events, as under the program's loop.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        calculation::InstalaCarpetaCatalogo({});
        OlvidaPlanoActual();
        // Deletes the work area together with the panel, so trabajo and ventana dangle from here
        // on. The grids are released further down, after the window that may use them is gone.
        panel.reset();
        PonPaletaProductos(nullptr);
        QuitaProductoElegido();
        calculation::LiberaTramasPrograma();
        common::InstalaGrabaPlanoTemporal({});
        common::ReiniciaPlanoActual();
        EntornoListas::TearDown();
    }

    // LUM-A lights the floor with a beam longer along its own y axis than across it; the
    // plan asks 0.5 lx for open areas and 1 lx for routes on the floor.
    void DaFotometria()
    {
        const std::filesystem::path fotos = raiz.Ruta() / "fotos";
        std::filesystem::create_directories(fotos);
        fotometria::Escribe(fotos / "RUTA.FOT", fotometria::Recorrido(15));
        // The path is captured by value because the hook outlives this function; TearDown removes
        // it.
        calculation::InstalaCarpetaCatalogo([fotos] { return fotos.string(); });
        std::optional<std::string> codigo = "L1", referencia = "LUM-A";
        projectdb::Producto* p = projectdb::BuscaProducto(codigo, referencia);
        // This ends DaFotometria alone; the calling test carries on.
        ASSERT_NE(p, nullptr);
        // Changes the loaded product in memory; no row is written here.
        p->FichTarve = "RUTA.FOT";
        p->LT = p->Lumenemerg = 60;
        common::Objetivos& o = *common::ObtenObjetivosPlano();
        o.luxPlano = 0.5;
        o.luxRecorridos = 1.0;
        o.alturaPlano1 = 0.0;
    }

    void Rectangulo(int tipo, double x1, double y1, double x2, double y2)
    {
        // Zero means the element was inserted. A failure is reported but does not stop SetUp.
        EXPECT_EQ(common::InsertaElementoPlano(common::CreaElementoRectangulo(plano, char(tipo), x1, y1, x2, y2)), 0);
    }

    // The product of that reference as the palette's choice.
    void Elige(const std::string& referencia, const std::string& codigo, uint16_t tipo, double alfa = 0.0)
    {
        // Fields not set here keep their defaults. The height of 2.5 is what the palette tests
        // expect to read as "2.50".
        common::ProductoColocado p;
        p.referencia = referencia;
        p.codigo = codigo;
        p.tipo = tipo;
        p.z = 2.5;
        p.alfa = alfa;
        PonProductoElegido(p);
    }

    // A BAL strip of two vertices made through the database.
    std::string TramoHecho(double x1, double y1, double x2, double y2)
    {
        std::string id;
        // CreaTramo fills in id, and both vertices need it, so the strip has to be made first.
        // These are EXPECT checks because googletest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(projectdb::CreaTramo(id, plano->id, std::string("B1"), std::string("BAL"), 4, 3, std::nullopt, 2.5), 0);
        EXPECT_EQ(modulo.InsertaVertice(id, -1, x1, y1), 0);
        EXPECT_EQ(modulo.InsertaVertice(id, -1, x2, y2), 0);
        return id;
    }

    QPoint Pixel(double x, double y) const
    {
        // QPoint holds whole pixels, so converting back to metres may give a value slightly off
        // the one asked for. The result also depends on the plan's present zoom and should not be
        // kept across a change of it.
        return {common::MundoAPixelX(plano, x), common::MundoAPixelY(plano, y)};
    }

    void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::MouseButtons botones,
               Qt::KeyboardModifiers mods = {})
    {
        // boton is the button that changed and botones those still held afterwards, as Qt reports
        // them: a left release carries LeftButton and NoButton. sendEvent delivers directly, so
        // the handler has finished when this returns.
        QMouseEvent e(tipo, QPointF(p), QPointF(ventana->mapToGlobal(p)), boton, botones, mods);
        QApplication::sendEvent(ventana, &e);
    }
    void Pulsa(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        Raton(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void Suelta(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        Raton(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Arrastra(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        // A move with the left button held is a drag; Mueve sends the same event with no button
        // held.
        Raton(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Mueve(QPoint p) { Raton(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void Clic(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        Pulsa(p, mods);
        Suelta(p, mods);
    }
    void DobleClic(QPoint p)
    {
        // Follows Qt's own order of press, release, double click, release. The window therefore
        // handles a full single click at the point before the double click arrives.
        Clic(p);
        Raton(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Suelta(p);
    }
    void Tecla(int tecla, Qt::KeyboardModifiers mods = {})
    {
        // Sends just the release, so code that reacts to a key press would not notice this helper.
        QKeyEvent e(QEvent::KeyRelease, tecla, mods);
        QApplication::sendEvent(ventana, &e);
    }
    void ClicDerecho(QPoint p)
    {
        Raton(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        Raton(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    }

    int Utilizadas(const std::string& referencia)
    {
        // Reads the file again on each call, so the count is what is on disk now. The first record
        // with the reference decides, and -1 tells a missing record from a count of 0.
        auto t = Lee(dbf);
        for (int r = 0; r < t.NumRegistros(); ++r)
            if (t.Texto(r, t.IndiceCampo("REFERENCIA")) == referencia)
                return static_cast<int>(t.Entero(r, t.IndiceCampo("UTILIZADAS")));
        return -1;
    }
    int FilasColocados() { return Cuenta("SELECT count(*) FROM PRODUCTOSUTILIZADOS"); }
    bool TramasValidas()
    {
        // True when both grids are valid; one stale grid is enough to make it false.
        return calculation::TramaPlano1()->valida && calculation::TramaPlano2()->valida;
    }
    std::string Aviso() const { return trabajo->TextoPanel(PanelAviso); }
    const std::string& Texto(int id) const { return common::TextoPorId(id); }

    common::Plano* plano = nullptr;
    std::filesystem::path dbf;
    int lum = 0, solo = 0, nocalc = 0, baliza = 0, central = 0, raro = 0;
    PaletaGrabada paleta;
    std::unique_ptr<QWidget> panel;
    // Neither this pointer nor ventana is deleted by the fixture; they are usable from SetUp until
    // the panel is reset.
    TFormTrabajo* trabajo = nullptr;
    TFormVenProductos* ventana = nullptr;
};

} // namespace planedit::prueba
