/*
 * Checks the frame that shows and edits the author's data for the report cover. A record goes in
 * through MuestraPortada, is edited between Modificar and Aceptar or Cancelar, and comes out
 * through Portada or one of two separate stores: the current project, or the defaults file that
 * new projects start from. Aceptar by itself just ends the editing, so a test has to call the
 * store it wants afterwards.
 */
#include "reports/formas/TFramePortadaInforme.h"

#include "common/DatosGenerales.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace reports {
namespace {

namespace fs = std::filesystem;

// Serves both as the record shown and as the base of the expected results, so a test changes just
// the fields it edits.
common::DatosAutor Autor()
{
    return common::CreaDatosAutor("Ana Pérez", "Luces SA", "Calle 1", "Teruel", "978 000", "978 001", "a@luces.es");
}

class PortadaInforme : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        // This fixture does not call InicializaDirectorios, so it makes the data folder by itself.
        fs::create_directories(raiz / "prog/DATOS");
        common::CreaDatosGenerales();
        common::ReiniciaProyectoActual();
        // Shown after the project has been reset. The record lives in the frame alone and reaches
        // the project when GrabaPortadaProyecto is called.
        frame.MuestraPortada(Autor());
    }
    void TearDown() override
    {
        common::LiberaDatosGenerales();
        plataforma::FijaCarpetaPrograma({});
    }
    std::vector<QLineEdit*> Ediciones() const
    {
        return {frame.edProyectista, frame.edEmpresa, frame.edDireccion, frame.edLocalidad,
                frame.edTelefono, frame.edFax, frame.edMail};
    }
    // Resting: read-only on grey with Modificar; editing: white with Aceptar and Cancelar.
    void EsperaEdicion(bool si) const
    {
        for (QLineEdit* e : Ediciones()) {
            EXPECT_EQ(e->isReadOnly(), !si) << e->objectName().toStdString();
            EXPECT_EQ(e->palette().color(QPalette::Base), si ? QColor(Qt::white) : QColor(238, 238, 238));
        }
        EXPECT_EQ(frame.bitbtModif->isHidden(), si);
        EXPECT_EQ(frame.bitbtAceptar->isHidden(), !si);
        EXPECT_EQ(frame.bitbtCancelar->isHidden(), !si);
    }

    CarpetaTemporalTest raiz;
    GuionDialogos dialogos;
    // Declared last, so the frame is destroyed before the dialogs and the folder it may use.
    TFramePortadaInforme frame{nullptr};
};

TEST_F(PortadaInforme, ShowsTheRecordReadOnlyAndCancelarPutsItBack)
{
    EXPECT_EQ(frame.lbEmpresa->text().toStdString(), common::TextoPorId(920));
    EXPECT_EQ(frame.lbFax->text(), QStringLiteral("Fax:"));
    EXPECT_EQ(frame.bitbtModif->text().toStdString(), common::TextoPorId(918));
    EXPECT_EQ(frame.edProyectista->text(), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(frame.edMail->text(), QStringLiteral("a@luces.es"));
    EsperaEdicion(false);

    frame.bitbtModif->click();
    EsperaEdicion(true);
    // An edit that Cancelar must undo in both the box and the record, without marking the project
    // as modified.
    frame.edEmpresa->setText(QStringLiteral("Otra SL"));
    frame.bitbtCancelar->click();
    EsperaEdicion(false);
    EXPECT_EQ(frame.edEmpresa->text(), QStringLiteral("Luces SA"));
    EXPECT_EQ(frame.Portada(), Autor());
    EXPECT_FALSE(common::ObtenProyectoActual()->modificado);
}

// A mail longer than its box opens showing its start, not its end.
TEST_F(PortadaInforme, LongValuesShowTheirStart)
{
    const QString mail = QStringLiteral("mandez.proyectos.iluminacion.emergencia@ingenieria-luces-del-norte.es");
    // Replaces the record shown by SetUp, which also shows that the frame can be filled more than
    // once.
    frame.MuestraPortada(common::CreaDatosAutor("Ana", "Luces SA", "Calle 1", "Teruel", "978", "979",
                                                mail.toStdString().c_str()));
    // The frame has to be shown for its layout to give the box a real width to compare with the
    // text.
    frame.show();
    // Guards the test itself: if the address fitted in the box, the cursor checks would say
    // nothing about long values.
    ASSERT_LT(frame.edMail->width(), frame.edMail->fontMetrics().horizontalAdvance(mail)) << "it must overflow";
    // QLineEdit leaves the cursor at the end after setText and scrolls to it, so the frame has to
    // move it back to 0, here and again when Cancelar restores the text.
    EXPECT_EQ(frame.edMail->cursorPosition(), 0);
    frame.bitbtModif->click();
    frame.bitbtCancelar->click();
    EXPECT_EQ(frame.edMail->cursorPosition(), 0) << "put back by Cancelar";
}

TEST_F(PortadaInforme, TheProjectStoreTakesTheEditsAndMarksTheProjectModified)
{
    frame.bitbtModif->click();
    frame.edLocalidad->setText(QStringLiteral("Huesca"));
    // A field emptied on purpose must be stored as empty text and not fall back to its earlier
    // value.
    frame.edFax->clear();
    frame.bitbtAceptar->click();
    EsperaEdicion(false);
    EXPECT_EQ(frame.edLocalidad->text(), QStringLiteral("Huesca"));
    frame.GrabaPortadaProyecto();

    common::DatosAutor esperado = Autor();
    esperado.localidad = "Huesca";
    esperado.fax = "";
    const common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->autor, esperado);
    EXPECT_EQ(p->modificado, 1);
    EXPECT_EQ(frame.Portada(), esperado);
    // The defaults stay as they were.
    EXPECT_FALSE(fs::exists(common::FicheroAutorPorDefecto()));
}

TEST_F(PortadaInforme, TheDefaultStoreRewritesOndixCfgForNewProjects)
{
    frame.bitbtModif->click();
    frame.edProyectista->setText(QStringLiteral("Luis Gil"));
    frame.bitbtAceptar->click();
    EXPECT_TRUE(frame.GrabaPortadaDefecto());

    common::DatosAutor esperado = Autor();
    esperado.proyectista = "Luis Gil";
    common::DatosAutor leido;
    // Decodes the file and compares records, so the test does not depend on the byte layout.
    ASSERT_TRUE(common::DecodificaAutor(raiz.Lee(common::FicheroAutorPorDefecto()), leido));
    EXPECT_EQ(leido, esperado);
    // A reset project must pick up the new defaults. This is how the stored file reaches later
    // projects.
    common::ReiniciaProyectoActual();
    EXPECT_EQ(common::ObtenProyectoActual()->autor, esperado);
    EXPECT_TRUE(dialogos->mensajes.empty());
}

TEST_F(PortadaInforme, ADefaultStoreThatCannotBeWrittenIsTold)
{
    // A folder where the file should be: no one can replace it.
    raiz.Escribe(common::FicheroAutorPorDefecto() / "dentro", "x");
    frame.bitbtModif->click();
    frame.edEmpresa->setText(QStringLiteral("Otra SL"));
    frame.bitbtAceptar->click();
    EXPECT_FALSE(frame.GrabaPortadaDefecto());
    // Stops here if the count is wrong, since the next lines read the first message. The store
    // must report the failure twice over, by returning false and by telling the user.
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto,
              common::TextoConValor(316, common::FicheroAutorPorDefecto().parent_path().string()));
    EXPECT_EQ(dialogos->mensajes[0].titulo, common::TextoPorId(21));
    EXPECT_EQ(dialogos->mensajes[0].Icono(), plataforma::MB_ICONEXCLAMATION);
}

} // namespace
} // namespace reports
