/*
 * Checks two other outputs of the results: the legend as a metafile and the sections written as
 * RTF. The legend is drawn straight on one image and played from its metafile on another, and the
 * two must match pixel for pixel. The RTF is written to a temporary file, then searched for
 * escaped text, formatted values and balanced braces. Both tests change the objectives of the
 * current plan, which the fixture sets up and resets.
 */
#include "reports/informe/InformeRTF.h"
#include "reports/informe/Leyenda.h"

#include "../TramaPrueba.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "gui/ComparaImagenes.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

class ResultadosImpresos : public ::testing::Test {
protected:
    static common::Objetivos& PlanoConObjetivos()
    {
        // The reference points into the current plan, so what a test writes through objetivos is
        // what the report code finds there.
        return PlanoActualPrueba("Planta", "")->objetivos.emplace(common::ObjetivosIniciales());
    }
    void TearDown() override { common::ReiniciaPlanoActual(); }
    common::Objetivos& objetivos = PlanoConObjetivos();
};

QImage Blanca()
{
    QImage im(900, 250, QImage::Format_RGB32);
    im.fill(Qt::white);
    return im;
}

} // namespace

TEST_F(ResultadosImpresos, LegendMetafilePlaysLikeTheLegendDrawnOnAnImage)
{
    for (double objetivo : {0.2, 3.0, 0.0005}) {
        objetivos.luxPlano = objetivo;
        // The frame follows from the corners: 16.0 - 7.0 = 9.0 gives 900 across and 19.2 - 16.7 =
        // 2.5 gives 250 down, the size of the blank images.
        const plataforma::Metafichero m = CreaMetaficheroLeyenda(nullptr, 7.0, 16.7, 16.0, 19.2);
        const auto marco = plataforma::MarcoMetaficheroWMF(m.bytes);
        ASSERT_TRUE(marco);
        EXPECT_EQ(marco->marco.derecha - marco->marco.izquierda, 900);
        EXPECT_EQ(marco->marco.abajo - marco->marco.arriba, 250);

        QImage directa = Blanca();
        {
            plataforma::ContextoImagen dc(directa);
            dc.PonModoMapeo(plataforma::MM_ANISOTROPIC);
            // Equal window and view extents make one logical unit one pixel.
            dc.PonExtensionVentana(900, 250);
            dc.PonExtensionVista(900, 250);
            DibujaLeyenda(dc, 30, 30, 870, 220);
        }
        QImage reproducida = Blanca();
        {
            plataforma::ContextoImagen dc(reproducida);
            ASSERT_TRUE(plataforma::ReproduceMetaficheroEstirado(dc, m, {0, 0, 900, 250}));
        }
        // Two blank images would also match, so the direct one must hold some ink.
        ASSERT_TRUE(Tinta(directa).isValid());
        // Each direction finds what the other misses: ink lost in playing, then ink added by it.
        EXPECT_EQ(PixelesSinPareja(directa, reproducida), 0) << objetivo;
        EXPECT_EQ(PixelesSinPareja(reproducida, directa), 0) << objetivo;
    }
}

TEST_F(ResultadosImpresos, RtfSectionsEscapeTheCatalogueAndWriteEveryCell)
{
    mainwindow::PonCatalogoActual("EUR_A_261217", "EUR", 2, 1, "Catálogo {nuevo} \\par");
    auto t1 = TramaPorColumnas(0.85, [](int c) { return c * 0.5; });
    objetivos.uniformidadPlano = 40;
    t1->estadistica.uniformidadPlano = 12.34;
    CarpetaTemporalTest dir;
    {
        InformeRTF rtf(dir / "r.rtf");
        rtf.IniciaDocumento();
        rtf.EscribeCabecera("Obra", "Planta");
        EXPECT_EQ(rtf.EscribeTramas(t1.get()), 0);
        EXPECT_EQ(rtf.EscribeIsolux(t1.get()), 0);
        rtf.TerminaDocumento();
    }
    // The catalogue is global state, so it is cleared before the checks.
    mainwindow::LimpiaCatalogoActual();
    const std::string doc = dir.Lee("r.rtf");
    EXPECT_NE(doc.find("Cat\xe1logo \\{nuevo\\} \\\\par"), std::string::npos);
    // The escaped form has a backslash before the closing brace, so this search finds only
    // unescaped text.
    EXPECT_EQ(doc.find("{nuevo}"), std::string::npos);
    EXPECT_NE(doc.find("\\tab Uniformidad:\\tab 40.0 mx/mn.\\tab 12.3 mx/mn"), std::string::npos);
    EXPECT_NE(doc.find("\\tab Objetivos \\tab Resultados"), std::string::npos);
    // The literal is split because f is a hexadecimal digit and would be read as part of the \xe1
    // escape.
    EXPECT_NE(doc.find("Gr\xe1" "fico de tramas del plano a 0.85 m."), std::string::npos);
    EXPECT_NE(doc.find("Curvas isolux en el plano a 0.85 m."), std::string::npos);
    EXPECT_NE(doc.find("\\wmetafile"), std::string::npos);
    int nivel = 0;
    // Escaped braces are counted too, which does no harm while they come in pairs.
    for (char c : doc)
        nivel += c == '{' ? 1 : c == '}' ? -1 : 0;
    EXPECT_EQ(nivel, 0);
}
