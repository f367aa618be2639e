#pragma once

#include "../EntornoPrincipal.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"
#include "common/FicherosProyecto.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/dbase/TablaDbf.h"
#include "reports/formas/TFormConfInforme.h"
#include "reports/informe/OpcionesInforme.h"

#include "GeneradorFotometria.h"

#include <QProcess>
#include <QStandardPaths>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace mainwindow::prueba {

// The calculation reads ESC while a plan of that name is current (and the cancel is confirmed).
class EntornoCalculoInforme : public calculation::EntornoCalculo {
public:
    void Progreso(const std::string&) override {}
    void LimpiaBarraAyuda() override {}
    bool TeclaEscape() override { return !cancela.empty() && common::ObtenPlanoActual()->nombre == cancela; }
    void CursorEspera(bool) override {}
    std::string cancela;
};

// The main window on the project "Obra" of three plans: "Planta baja" (one measuring
// height) and "Planta primera" (two) with an area, an obstacle, a route, two safety items
// and two luminaires each, and "Cubierta" with an area and no products; photometric files
// of their own; the report options written beforehand and the dialog accepted by the test.
class EntornoInformes : public EntornoPrincipal {
protected:
    void SetUp() override
    {
        EntornoPrincipal::SetUp();
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        fs::create_directories(raiz / "fot");
        fotometria::Escribe(raiz / "fot/AREA.FOT", fotometria::AreaAbierta(5));
        fotometria::Escribe(raiz / "fot/RUTA.FOT", fotometria::Recorrido(15));
        const std::string carpeta = (raiz / "fot").string();
        calculation::InstalaCarpetaCatalogo([carpeta] { return carpeta; });
        auto entorno = std::make_unique<EntornoCalculoInforme>();
        calculo = entorno.get();
        anterior_ = calculation::InstalaEntornoCalculo(std::move(entorno));
        projectdb::ServiciosApertura apertura;
        apertura.preparaCalculoPlano = [] {
            planedit::OlvidaPlanoActual();
            calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
            calculation::PreparaCalculoPlano(ctx);
        };
        apertura.invalidaTramas = [] {
            calculation::InvalidaTrama(*calculation::TramaPlano1());
            calculation::InvalidaTrama(*calculation::TramaPlano2());
        };
        projectdb::InstalaServiciosApertura(apertura);

        EscribeObra();
        ASSERT_EQ(projectdb::AbreProyecto("Obra"), 0);
        ASSERT_EQ(projectdb::CargaPlano("PLN1"), 0);
        ventana->CargaPestanaProyecto();
        ventana->show();
        trabajo = planedit::ObtenFormTrabajo();
        ASSERT_NE(trabajo, nullptr);
        trabajo->MuestraVenRecintos();
        reports::OpcionesInforme::Restablece();
    }
    void TearDown() override
    {
        reports::OpcionesInforme::Restablece();
        EntornoPrincipal::TearDown();
        projectdb::InstalaServiciosApertura({});
        calculation::InstalaEntornoCalculo(std::move(anterior_));
        calculation::InstalaCarpetaCatalogo(nullptr);
        calculation::LiberaTramasPrograma();
        common::ReiniciaPlanoActual();
    }

    static void Area(common::Plano& p, int tipo, std::vector<std::pair<double, double>> puntos, bool cerrado = true)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = static_cast<int16_t>(tipo);
        e->cerrado = cerrado;
        for (auto [x, y] : puntos)
            e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        e->numPuntos = static_cast<int16_t>(puntos.size());
        p.elementos.InsertaFinalLista(std::move(e));
    }
    static void Luminaria(common::Plano& p, const std::string& ref, double x, double y, int n)
    {
        auto l = std::make_unique<common::ProductoColocado>();
        l->referencia = ref;
        l->x = x;
        l->y = y;
        l->z = 2.5;
        l->id = p.id.substr(0, 30) + "00000" + std::to_string(n);
        p.productos.InsertaFinalLista(std::move(l));
    }
    static common::Plano Plano(const std::string& fichero, const std::string& nombre, int n, bool productos,
                               double altura2)
    {
        common::Plano p;
        p.nombre = nombre;
        p.fichero = fichero;
        p.id = "00000000-0000-0000-0000-00000000000" + std::to_string(n);
        p.objetivos = common::ObjetivosIniciales();
        p.objetivos->alturaPlano1 = 0.0;
        p.objetivos->alturaPlano2 = altura2;
        p.xMin = -1.0;
        p.yMax = 9.0;
        p.xMax = 13.0;
        p.yMin = -1.0;
        Area(p, common::ElementoArea, {{0, 0}, {0, 8}, {12, 8}, {12, 0}});
        if (!productos)
            return p;
        Area(p, common::ElementoObstaculo, {{5, 3}, {5, 4}, {6, 4}, {6, 3}});
        Area(p, common::ElementoRecorrido, {{1, 1}, {11, 1}, {11, 7}}, false);
        Luminaria(p, "AREA", 3, 4, 1);
        Luminaria(p, "RUTA", 9, 4, 2);
        p.puntosSeguridad.InsertaFinalLista(common::CreaPuntoSeguridad(char(common::PuntoBIE), 2, 6, 1.2));
        p.puntosSeguridad.InsertaFinalLista(common::CreaPuntoSeguridad(char(common::PuntoCuadroElectrico), 10, 6, 1.2));
        return p;
    }
    void EscribeObra()
    {
        const fs::path dir = common::ObtenDirProyectos() / "Obra";
        fs::create_directories(dir);
        common::Proyecto proyecto;
        proyecto.nombre = "Obra de prueba";
        proyecto.carpeta = "Obra";
        ASSERT_EQ(common::EscribeFicheroProyecto(dir / "PROY.DAT", &proyecto), 0);
        const common::Plano planos[] = {Plano("PLN1", "Planta baja", 1, true, -1.0),
                                        Plano("PLN2", "Planta primera", 2, true, 1.0),
                                        Plano("PLN3", "Cubierta", 3, false, -1.0)};
        for (const common::Plano& p : planos)
            ASSERT_EQ(common::EscribeFicheroPlano(&p, dir / p.fichero), 0);
        auto t = plataforma::TablaDbf::Crea(dir / "LUMPRES.DBF", projectdb::CamposLumpres());
        ASSERT_TRUE(t);
        for (auto [ref, lt] : {std::pair{"AREA", 200}, std::pair{"RUTA", 150}}) {
            const int r = t->AnadeEnBlanco();
            t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), ref);
            t->AsignaTexto(r, t->IndiceCampo("FICHTARVE"), std::string(ref) + ".FOT");
            t->AsignaEntero(r, t->IndiceCampo("LT"), lt);
            t->AsignaEntero(r, t->IndiceCampo("LUMENEMERG"), lt);
            t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 2);
        }
        ASSERT_TRUE(t->Guarda());
    }

    // The report options for the next command, which the test's dialog accepts (or cancels).
    static void Opciones(std::initializer_list<size_t> activas)
    {
        reports::OpcionesInforme o;
        for (size_t p : activas)
            o.palabra[p] = 1;
        reports::OpcionesInforme::Graba(o);
    }
    // Every part of the report but the sheets.
    static void OpcionesCompletas()
    {
        using P = reports::OpcionesInforme;
        Opciones({P::Cabecera, P::NotaAdicional, P::ListadoPlanos, P::DisenoAlumbrado, P::SituacionProductos,
                  P::PresupuestoPlano, P::Antipanico, P::PlanoTramas, P::Isolux, P::ResultadoVolumetrico,
                  P::Evacuacion, P::Recorrido, P::PuntosSeguridad, P::PresupuestoProyecto, P::Observaciones});
        reports::GrabaObservaciones("Observaciones {de la obra} con \\barra");
    }
    static void RespondeOpciones(bool acepta)
    {
        AlAbrir<reports::TFormConfInforme>([acepta](reports::TFormConfInforme& d) {
            if (acepta)
                d.bitbtAceptarClick();
            else
                d.bitbtCancelarClick();
        });
    }
    // The next print dialog prints to this PDF file.
    void ImprimeEn(const fs::path& pdf)
    {
        plataforma::PreparacionImpresora p;
        p.fichero = pdf;
        dialogos->EligeImpresora(p);
    }
    QAction* Accion(const char* nombre) const { return ventana->findChild<QAction*>(QString::fromLatin1(nombre)); }

    static std::string Ejecuta(const QString& programa, const QStringList& argumentos)
    {
        QProcess p;
        p.start(programa, argumentos);
        EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
        return p.readAllStandardOutput().toStdString();
    }
    static std::string TextoPdf(const fs::path& pdf)
    {
        return Ejecuta("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    }
    // One field of pdfinfo, without the blanks around it.
    static std::string CampoInfo(const fs::path& pdf, const std::string& campo)
    {
        const std::string info = "\n" + Ejecuta("pdfinfo", {QString::fromStdString(pdf.string())});
        const size_t p = info.find("\n" + campo + ":");
        if (p == std::string::npos)
            return {};
        const size_t desde = info.find_first_not_of(' ', p + campo.size() + 2);
        return info.substr(desde, info.find('\n', desde) - desde);
    }

    // The document's pages as a word processor lays them out (LibreOffice headless, with a
    // profile of its own, to PDF), as text.
    std::string TextoDocumento(const fs::path& documento)
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        EXPECT_FALSE(soffice.isEmpty()) << "soffice is installed by scripts/install-deps.sh";
        const fs::path salida = raiz / "convertido";
        fs::create_directories(salida);
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("HOME", QString::fromStdString((raiz / "home").string()));
        p.setProcessEnvironment(entorno);
        p.start(soffice, {"-env:UserInstallation=file://" + QString::fromStdString((raiz / "perfil").string()),
                          "--headless", "--norestore", "--convert-to", "pdf", "--outdir",
                          QString::fromStdString(salida.string()), QString::fromStdString(documento.string())});
        EXPECT_TRUE(p.waitForFinished(240000));
        const fs::path pdf = salida / (documento.stem().string() + ".pdf");
        EXPECT_TRUE(fs::exists(pdf)) << p.readAllStandardError().toStdString();
        return TextoPdf(pdf);
    }

    EntornoCalculoInforme* calculo = nullptr;
    planedit::TFormTrabajo* trabajo = nullptr;

private:
    std::unique_ptr<calculation::EntornoCalculo> anterior_;
};

} // namespace mainwindow::prueba
