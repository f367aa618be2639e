/*
 * Checks the cover zone of the project tab, which edits the project's author data, together with
 * the identification zone beside it. One zone at a time can be in edit: opening either disables
 * the other's Modificar until it is accepted or cancelled. Accepting the cover stores the author
 * in the project and goes on to save to disk. Both zones refuse text that the project file's
 * character set cannot hold, and then stay open with the project untouched.
 */
#include "EntornoPrincipal.h"

#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "reports/formas/TFramePortadaInforme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <iterator>

namespace mainwindow::prueba {
namespace {

using plataforma::CarpetaNueva;
using PortadaPrincipal = EntornoPrincipal;

// Returns the file's bytes unchanged, as binary mode does no line-end conversion. A file that
// cannot be opened gives an empty string, so a search in it fails and the test tells.
std::string LeeTodo(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PortadaPrincipal, TheCoverZoneEditsTheProjectsAuthorAndSavesIt)
{
    // The author is set before the tab is loaded because loading is what fills the cover's boxes.
    common::ObtenProyectoActual()->autor = common::CreaDatosAutor("Ana", "Luces SA", "", "Teruel", "", "", "");
    ventana->CargaPestanaProyecto();
    ventana->show();
    reports::TFramePortadaInforme* f = ventana->FramePortadaInforme1();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edLocalidad->text(), QStringLiteral("Teruel"));
    auto* identif = Hijo<QPushButton>("pnlIdentifProybitbtModif");
    // Looks among the panel's direct children alone, so a shBorde nested deeper would not be taken
    // for this one.
    auto* borde = Hijo<QWidget>("pnlIzdo")->findChild<QWidget*>("shBorde", Qt::FindDirectChildrenOnly);
    ASSERT_NE(borde, nullptr);

    f->bitbtModif->click();
    EXPECT_TRUE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_FALSE(borde->isHidden());
    EXPECT_FALSE(identif->isEnabled());
    EXPECT_FALSE(ventana->FrameLstPlanos1()->bitbtNuevo->isEnabled());
    f->edLocalidad->setText(QStringLiteral("Jaca"));
    // Cancelling must undo both sides: the box goes back to the stored town and the locks on the
    // other zones are lifted.
    f->bitbtCancelar->click();
    EXPECT_EQ(f->edLocalidad->text(), QStringLiteral("Teruel"));
    EXPECT_TRUE(borde->isHidden());
    EXPECT_TRUE(identif->isEnabled());
    EXPECT_EQ(common::ObtenProyectoActual()->autor->localidad, "Teruel");

    // Editing the identification leaves the cover's Modificar off.
    identif->click();
    EXPECT_FALSE(f->bitbtModif->isEnabled());
    Hijo<QPushButton>("pnlIdentifProybitbtCancelar")->click();
    EXPECT_TRUE(f->bitbtModif->isEnabled());

    // Accepting stores the cover in the project and saves: a project never saved asks for its folder.
    f->bitbtModif->click();
    f->edLocalidad->setText(QStringLiteral("Huesca"));
    // The answer is queued before the click because the save asks for the folder while the click
    // is still running.
    dialogos->EligeCreaCarpeta(CarpetaNueva{common::ObtenDirProyectos(), "Colegio"});
    f->bitbtAceptar->click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_EQ(common::ObtenProyectoActual()->autor->localidad, "Huesca");
    // The company was not edited, so it must come through the storing of the boxes unchanged.
    EXPECT_EQ(common::ObtenProyectoActual()->autor->empresa, "Luces SA");
    const fs::path dir = common::ObtenDirProyectos() / "Colegio";
    // Plain ASCII letters have the same bytes in Windows-1252 as in this source, so the text can
    // be searched for without conversion.
    EXPECT_NE(LeeTodo(dir / "PROY.DAT").find("Huesca"), std::string::npos);
    EXPECT_EQ(Hijo<QLineEdit>("pnlIdentifProyedNombreDir")->text().toStdString(), dir.string());
    EXPECT_TRUE(identif->isEnabled());
}

// PROY.DAT holds the name, the description and the cover in Windows-1252: a
// character it cannot hold is refused with its name, and the zone stays in edit
// on the box that has it, the project unchanged.
TEST_F(PortadaPrincipal, TheProjectsTextsRefuseACharacterTheFilesCannotHold)
{
    ventana->CargaPestanaProyecto();
    ventana->show();
    common::Proyecto* p = common::ObtenProyectoActual();
    const std::string nombreAntes = p->nombre;
    auto* nombre = Hijo<QLineEdit>("pnlIdentifProyedNombre");
    auto* descripcion = Hijo<QPlainTextEdit>("pnlIdentifProymemoDescripcion");
    Hijo<QPushButton>("pnlIdentifProybitbtModif")->click();
    // The dash and the é fit; Ł is the first character that does not, so it is the one named
    // although ź follows later.
    nombre->setText(QString::fromUtf8("Level 2 \u2013 Caf\u00e9 \u0141\u00f3d\u017a"));
    Hijo<QPushButton>("pnlIdentifProybitbtAceptar")->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(1189, "\u0141")});
    EXPECT_TRUE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_FALSE(nombre->isReadOnly());
    EXPECT_EQ(ventana->focusWidget(), nombre);
    EXPECT_EQ(p->nombre, nombreAntes);

    // Now the name is valid and the description is not. The project's name must still be the old
    // one: both texts are checked before either is stored.
    nombre->setText(QString::fromUtf8("Level 2 \u2013 Caf\u00e9"));
    descripcion->setPlainText(QString::fromUtf8("Planta \u017a"));
    Hijo<QPushButton>("pnlIdentifProybitbtAceptar")->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(1189, "\u017a")});
    EXPECT_EQ(ventana->focusWidget(), descripcion);
    EXPECT_EQ(p->nombre, nombreAntes);
    Hijo<QPushButton>("pnlIdentifProybitbtCancelar")->click();

    reports::TFramePortadaInforme* f = ventana->FramePortadaInforme1();
    f->bitbtModif->click();
    f->edEmpresa->setText(QString::fromUtf8("\u0141uki SA"));
    f->bitbtAceptar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(1189, "\u0141")});
    // EnEdicion() is asked of the frame itself: a refusal must not fall back to view mode, or the
    // typed text would be lost.
    EXPECT_TRUE(f->EnEdicion());
    EXPECT_EQ(ventana->focusWidget(), f->edEmpresa);
    // The project may have no author at all at this point, so the optional is tested before it is
    // read.
    EXPECT_FALSE(p->autor && p->autor->empresa == "\u0141uki SA");
}

} // namespace
} // namespace mainwindow::prueba
