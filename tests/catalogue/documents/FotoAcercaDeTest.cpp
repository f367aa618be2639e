/*
 * Shows the photo window and the about window over a program folder written for each test, holding
 * just the ini texts that are needed. The fixture sets that folder and the shared configuration,
 * each test loads a language, and only then are the windows built, because they take their texts
 * from what is loaded. Closing is tried as a user does it, with a double click on the photo and
 * with the button of the about window.
 */
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/AcercaDe.h"
#include "catalogue/documents/Foto.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

class FotoAcercaDe : public ::testing::Test
{
protected:
    // The values are written into the same folder that was set as the program's. Only the ES
    // language gets a file, which the case without texts relies on.
    FotoAcercaDe()
    {
        plataforma::FijaCarpetaPrograma(dir.Ruta());
        plataforma::EscribeCadenaIni(dir / "Idioma_ES.ini", "Foto", "FOTO_FRM_TITULO", "Foto");
        plataforma::EscribeCadenaIni(dir / "Idioma_ES.ini", "Foto", "FOTO_IFOTO_HINT", "Doble clic para cerrar");
        plataforma::EscribeCadenaIni(dir / "Idioma_ES.ini", "AcercaDe", "ACERCADE_LBL_MERCADO", "Mercado");
        plataforma::EscribeCadenaIni(dir / "Idioma_ES.ini", "AcercaDe", "ACERCADE_BTN_CERRAR", "Cerrar");
        plataforma::EscribeCadenaIni(dir / kFicheroCfg, "General", "WEB", "www.brenhart.example");
        ObtenConfiguracion().VersionBase = "27";
        ObtenConfiguracion().Mercado = "España";
    }
    ~FotoAcercaDe() override
    {
        // Configuration and program folder outlive the fixture, so both are put back here;
        // otherwise a later test would start with version 27, this market and a folder of a
        // finished test.
        ObtenConfiguracion() = {};
        plataforma::FijaCarpetaPrograma({});
    }
    // A new QPixmap has undefined contents until it is filled, and the colour lets a test tell
    // which picture is on show.
    static QPixmap Imagen(int ancho, int alto, Qt::GlobalColor color)
    {
        QPixmap p(ancho, alto);
        p.fill(color);
        return p;
    }

    CarpetaTemporalTest dir;
    GuionDialogos dialogos;
};

TEST_F(FotoAcercaDe, ThePhotoWindowReplacesItsPictureAndGrowsWithALargeOne)
{
    CargaIdioma("ES");
    TFoto foto;
    foto.PonFoto(Imagen(120, 90, Qt::red));
    foto.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&foto));
    EXPECT_EQ(foto.windowTitle(), "Foto");
    EXPECT_EQ(foto.iFoto()->toolTip(), "Doble clic para cerrar");
    const QSize pequena = foto.size();
    EXPECT_GE(pequena.width(), 186);

    const QSize pantalla = QGuiApplication::primaryScreen()->size();
    // The new picture is larger than the screen and is set while the window is open. On a screen
    // of 800 x 600 it measures 1100 x 800, and the window must grow to hold it without closing or
    // being limited to the screen.
    foto.PonFoto(Imagen(pantalla.width() + 300, pantalla.height() + 200, Qt::blue));
    EXPECT_TRUE(foto.isVisible());
    EXPECT_GE(foto.width(), pantalla.width() + 300);
    EXPECT_GE(foto.height(), pantalla.height() + 200);
    EXPECT_EQ(foto.iFoto()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));

    // The double click is sent to the window itself, not to the picture's label, so the window
    // must handle it too.
    QTest::mouseDClick(&foto, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(foto.isVisible());
}

TEST_F(FotoAcercaDe, TheAboutWindowShowsTheVersionsAndTheMarketEvenWithoutTexts)
{
    CargaIdioma("ES");
    TfrmAcercaDe acerca;
    EXPECT_EQ(acerca.size(), QSize(515, 186));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(acerca.minimumSize(), acerca.maximumSize());
    EXPECT_EQ(acerca.lblDatoVersionPrograma->text(), "4.10");
    EXPECT_EQ(acerca.lblDatoVersionBase->text(), "27");
    EXPECT_EQ(acerca.lblDatoMercado->text(), "España");
    // right() is the last pixel inside, so adding 1 gives the edge. It stays fixed however long
    // the text is, which shows that these labels grow to the left.
    EXPECT_EQ(acerca.lblDatoVersionPrograma->geometry().right() + 1, 505);
    EXPECT_EQ(acerca.lblDatoMercado->geometry().right() + 1, 506);
    EXPECT_EQ(acerca.lblWeb->text(), "www.brenhart.example");
    EXPECT_EQ(acerca.findChild<QLabel*>("lblMercado")->text(), "Mercado");
    EXPECT_FALSE(acerca.findChild<QLabel*>("LogoBrenhart")->pixmap().isNull());
    EXPECT_FALSE(acerca.findChild<QLabel*>("Image1")->pixmap().isNull());
    acerca.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&acerca));
    QTest::mouseClick(acerca.findChild<QPushButton*>("btnCerrar"), Qt::LeftButton);
    EXPECT_FALSE(acerca.isVisible());

    // With no language file only the three data texts remain.
    CargaIdioma("XX");
    // A second window is built after the load so that it starts from the empty texts instead of
    // keeping the Spanish ones of the first.
    TfrmAcercaDe sinTextos;
    EXPECT_EQ(sinTextos.windowTitle(), "");
    for (const char* l : {"lblCatalogo", "lblVersionProgama", "lblVersionBase", "lblMercado"})
        EXPECT_EQ(sinTextos.findChild<QLabel*>(l)->text(), "") << l;
    EXPECT_EQ(sinTextos.lblDatoVersionPrograma->text(), "4.10");
    EXPECT_EQ(sinTextos.lblDatoMercado->text(), "España");
}

} // namespace
