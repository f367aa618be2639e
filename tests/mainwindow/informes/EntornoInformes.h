#pragma once

#include "../EntornoPrincipal.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Trama.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "core/ConversionRTF.h"
#include "reports/formas/TFormConfInforme.h"
#include "reports/informe/OpcionesInforme.h"

#include "proyecto/ObraInforme.h"

#include <QProcess>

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
// and two luminaires each, and "Cubierta" with an area and no products; the report options
// written beforehand and the dialog accepted by the test.
class EntornoInformes : public EntornoPrincipal {
protected:
    void SetUp() override
    {
        EntornoPrincipal::SetUp();
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        ::prueba::EscribeObraInforme(common::ObtenDirProyectos(), "Obra", "Obra de prueba",
                                     {{"PLN1", "Planta baja"},
                                      {"PLN2", "Planta primera", 12.0, 8.0, 2, 0, 1, 2, 1.0},
                                      {"PLN3", "Cubierta", 12.0, 8.0, 0, 0, 0, 0}},
                                     raiz / "fot");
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

        ASSERT_EQ(projectdb::AbreProyecto("Obra"), 0);
        for (int plano : {1, 2})
            ASSERT_EQ(::prueba::AnadeTramoObra(plano, 12.0, 8.0), 0);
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

    // The document's pages as the word processor lays them out, as text.
    static std::string TextoDocumento(const fs::path& documento) { return TextoPdf(ConvierteRTFaPDF(documento)); }

    EntornoCalculoInforme* calculo = nullptr;
    planedit::TFormTrabajo* trabajo = nullptr;

private:
    std::unique_ptr<calculation::EntornoCalculo> anterior_;
};

} // namespace mainwindow::prueba
