#include "reports/informe/InformeRTF.h"
#include "reports/informe/OpcionesInforme.h"

#include "common/EspacioTrabajo.h"
#include "common/Idiomas.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "proyecto/BaseProyectoPrueba.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace reports;
using P = OpcionesInforme;

namespace {

QString Ejecuta(const QString& programa, const QStringList& args, const QProcessEnvironment& entorno,
                int segundos)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, args);
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << programa.toStdString() << " did not end in " << segundos << " s";
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Texts with braces and a backslash from the project, the author, the observations,
// the catalogue and a reference.
class AperturaRTF : public projectdb::prueba::BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        std::filesystem::create_directories(carpeta / "prog");
        std::filesystem::copy(std::filesystem::path(VELMO_BIN_DIR) / "velmo_es_recursos",
                              carpeta / "prog" / "velmo_es_recursos");
        plataforma::FijaCarpetaPrograma(carpeta / "prog");
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        common::RestableceTextos();
        common::InicializaIdioma();
        common::ReiniciaProyectoActual();
        common::Proyecto& p = *common::ObtenProyectoActual();
        p.nombre = "Obra {norte}";
        p.descripcion = "Naves\\talleres";
        p.autor = common::DatosAutor{};
        p.autor->proyectista = "Ana {Ruiz}";
        auto plano = std::make_unique<common::Plano>();
        plano->nombre = "Planta {1}";
        p.planos.InsertaFinalLista(std::move(plano));
        reports::GrabaObservaciones("Cuadro {A} en C:\\obra");
        OpcionesInforme o;
        for (P::Palabra w : {P::Observaciones, P::DatosCalculados, P::DefAngulos, P::NotaPuestaEnMarcha})
            o.palabra[w] = 1;
        OpcionesInforme::Graba(o);
        mainwindow::PonCatalogoActual("EUR_ES_061201_A", "EUR", 2, 1, std::string("Demo {cat}"));
        Producto("LUM-{7}\\b", 2.5);
        Producto("SIN-PRECIO", 0.0);
        ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    }
    void TearDown() override
    {
        reports::GrabaObservaciones(std::nullopt);
        OpcionesInforme::Restablece();
        mainwindow::LimpiaCatalogoActual();
        common::ReiniciaProyectoActual();
        common::ReiniciaIdiomas();
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma({});
        BaseProyectoPrueba::TearDown();
    }
    void Producto(const std::string& referencia, double precio)
    {
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Utilizados, Price, Vuvoriru, Fabricante) "
                     "VALUES (?, 3, ?, 'EUR_ES_061201_A', 'Brenhart')",
                     {referencia, precio});
    }

    VariableEntorno temp{"TEMP", (temporal / "tmp").c_str()};
    VariableEntorno windir{"windir", temporal.Ruta().c_str()};
};

} // namespace

TEST_F(AperturaRTF, WordProcessorShowsTheSectionsWithTheirTextsLiterally)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(soffice.isEmpty()) << "soffice is installed by scripts/install-deps.sh";
    const auto rtf = carpeta / "informe.rtf";
    {
        InformeRTF informe(rtf);
        ASSERT_EQ(informe.IniciaDocumento(), 0);
        EXPECT_EQ(informe.EscribeCabecera(common::ObtenProyectoActual()->nombre, std::nullopt), 0);
        EXPECT_EQ(informe.EscribePortada(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeInformacionAdicional(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeListadoPlanos(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeProductosProyecto(), 0);
        EXPECT_EQ(informe.TerminaDocumento(), 0);
    }

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("HOME", QString::fromStdString((carpeta / "home").string()));
    std::filesystem::create_directories(carpeta / "home");
    const QString perfil = "-env:UserInstallation=file://" + QString::fromStdString((carpeta / "perfil").string());
    const QString salida = Ejecuta(soffice,
                                   {perfil, "--headless", "--norestore", "--convert-to", "pdf", "--outdir",
                                    QString::fromStdString(carpeta.string()), QString::fromStdString(rtf.string())},
                                   entorno, 240);
    const auto pdf = carpeta / "informe.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << salida.toStdString();
    const QString texto =
        Ejecuta("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}, entorno, 60);

    // Header of every page, cover, the additional information's parts.
    EXPECT_GE(texto.count("Proyecto : Obra {norte}"), 5);
    for (const char* t : {"Proyecto de Iluminación", "Ana {Ruiz}", "Naves\\talleres", "Información adicional",
                          "- Observaciones", "Cuadro {A} en C:\\obra", "Aclaración sobre los datos calculados",
                          "Definición de ejes y ángulos", "Autogiro del aparato",
                          "Puesta en marcha de la instalación", "\"Puesta en Marcha\"",
                          "Listado de Planos del proyecto", "1 - Planta {1}",
                          "Relación de productos usados en el proyecto", "LUM-{7}\\b", "SIN-PRECIO", "Demo {cat}",
                          "Precio Total"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The axes figure's letters, the amounts, the N.D. cell and its footnote.
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(^\s*Z\s*$)", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(texto.contains("7.50"));
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(N\.D\.\s*\*)")));
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(\*\s*El precio no está disponible)")));
    EXPECT_FALSE(texto.contains("\\b0"));
    EXPECT_FALSE(texto.contains("\\cf"));
}
