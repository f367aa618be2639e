// The popup menus of the product placement window: one per kind of placed product, one
// for safety items and two for beacon strips. A menu opens only for the single selected item.
#include "planedit/TFormVenProductos.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "plataforma/base/Dialogos.h"
#include "projectdb/TramosProductos.h"

#include <QMenu>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using common::ProductoColocado;

namespace {

// Items in display order: object name and text id.
struct Item {
    // Serves both to find the action with Accion and to connect it by its ending, so renaming an
    // item can cut it off from its effect.
    const char* nombre;
    int texto;
};

// Builds a menu whose items have no text yet; ActualizaTextos has to run before it can be read.
// The menu belongs to `padre` and the actions to the menu, so Qt deletes them together.
QMenu* NuevoMenu(QWidget* padre, const char* nombre, std::initializer_list<Item> items)
{
    auto* menu = new QMenu(padre);
    menu->setObjectName(nombre);
    for (const Item& i : items) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(i.nombre);
        // The text id travels in the action's data, where ActualizaTextos picks it up.
        a->setData(i.texto);
    }
    return menu;
}

QAction* Accion(QMenu* menu, const char* nombre)
{
    // The name must match exactly, capitals included; otherwise the result is null, and the
    // callers use it without a test.
    return menu->findChild<QAction*>(nombre);
}

} // namespace

// Must run before ActualizaTextos and before the first right click, as both use the menu pointers
// set here. It makes a new set of menus and connections whenever it is called.
void TFormVenProductos::CreaMenus()
{
    // Two items begin with "menLumCalc" and the rest with "menuLumCalc". MenuDeColocado looks some
    // of them up by these spellings, so both places have to change together.
    menLumCalc = NuevoMenu(this, "menLumCalc",
                           {{"menLumCalcEditar", 1027}, {"menLumCalcTecho", 1028}, {"menuLumCalcPared", 1029},
                            {"menuLumCalcOrientar", 1030}, {"menuLumCalcVerFicha", 1031},
                            {"menuLumCalcVerDistCober", 1032}, {"menuLumCalcCoberGraf", 1033},
                            {"menuLumCalcSuprimir", 1034}, {"menuLumCalcDuplicar", 1035}});
    menuLumNOCalc = NuevoMenu(this, "menuLumNOCalc",
                              {{"menuLumNOCalcEditar", 1036}, {"menuLumNOCalcTecho", 1037},
                               {"menuLumNOCalcPared", 1038}, {"menuLumNOCalcOrientar", 1039},
                               {"menuLumNOCalcVerFicha", 1040}, {"menuLumNOCalcSuprimir", 1041},
                               {"menuLumNOCalcDuplicar", 1042}});
    menuBaliza = NuevoMenu(this, "menuBaliza",
                           {{"menuBalizaEditar", 1043}, {"menuBalizaVerFicha", 1044}, {"menuBalizaSuprimir", 1045},
                            {"MenuBalizaDuplicar", 1123}});
    menuSoloUbicable = NuevoMenu(this, "menuSoloUbicable",
                                 {{"menuSoloUbicableEditar", 1046}, {"menuSoloUbicableVerFicha", 1047},
                                  {"menuSoloUbicableSuprimir", 1048}, {"menuSoloUbicableDuplicar", 1049}});
    menuLumCentralizable =
        NuevoMenu(this, "menuLumCentralizable",
                  {{"menuLumCentralizableEditar", 1050}, {"menuLumcentralizableTecho", 1051},
                   {"menuLumCentralizablePared", 1052}, {"menuLumCentralizableOrientar", 1053},
                   {"menuLumCentralizableConectada", 1054}, {"menuLumCentralizableVerFicha", 1055},
                   {"menuLumCentralizableVerDistCober", 1056}, {"menuLumCentralizableCoberGraf", 1057},
                   {"menuLumCentralizableSuprimir", 1058}, {"menuLumCentralizableDuplicar", 1059}});
    menuDpDesconocido = NuevoMenu(this, "menuDpDesconocido",
                                  {{"menuDpDesconocidoEditar", 1060}, {"menuDpDesconocidoVerFicha", 1061},
                                   {"menuDpDesconocidoSuprimir", 1062}, {"menuDpDesconocidoDuplicar", 1063}});
    menuPtoSeg = NuevoMenu(this, "menuPtoSeg", {{"menuPtoSegEditar", 1064}, {"menuPtoSegBorrar", 1065}});
    menuTramo = NuevoMenu(this, "menuTramo",
                          {{"menuTramoEditarDatos", 1124}, {"menuTramoEditarForma", 1125}, {"menuTramoVerFicha", 1126},
                           {"menuTramoSuprimir", 1128}, {"menuTramoDuplicar", 1127}});
    menuTramoEdi = NuevoMenu(this, "menuTramoEdi",
                             {{"menuTramoEdiAnadirPto", 1129}, {"menuTramoEdiBorrarPto", 1130},
                              {"menuTramoEdiTerminar", 1131}});
    // Only makes the item checkable. The mark itself is set in MenuDeColocado just before the menu
    // opens.
    Accion(menuLumCentralizable, "menuLumCentralizableConectada")->setCheckable(true);

    // The same item in several menus has the same effect: connected by the item's role.
    auto conecta = [this](const char* sufijo, auto efecto) {
        // An item is connected when its name ends with the role, so "menuBalizaEditar" and
        // "menuDpDesconocidoEditar" both get the "Editar" effect. The safety point and strip menus
        // are left out because their items do other work: "menuPtoSegEditar" also ends in "Editar"
        // but must not edit a product. A new role whose name ends in an existing one would run
        // both effects.
        for (QMenu* m : {menLumCalc, menuLumNOCalc, menuBaliza, menuSoloUbicable, menuLumCentralizable,
                         menuDpDesconocido})
            for (QAction* a : m->actions())
                if (a->objectName().endsWith(sufijo, Qt::CaseInsensitive))
                    QObject::connect(a, &QAction::triggered, this, efecto);
    };
    conecta("Editar", [] { ObtenPaletaProductos().EditarProductoUbicado(); });
    conecta("Techo", [this] { PonEnTecho(); });
    conecta("Pared", [this] { PonEnPared(); });
    conecta("Orientar", [this] { IniciaOrientacion(); });
    conecta("VerFicha", [] { ObtenPaletaProductos().VerFicha(); });
    conecta("VerDistCober", [this] {
        // Does nothing without a current product.
        if (actual_)
            ObtenPaletaProductos().DistanciaCobertura();
    });
    // Flips the view of the coverage. The item's text and icon follow the next time MenuDeColocado
    // prepares the menu.
    conecta("CoberGraf", [] { ObtenPaletaProductos().PonVerCobertura(!ObtenPaletaProductos().VerCobertura()); });
    conecta("Conectada", [this] { CambiaConexionCentral(); });
    conecta("Suprimir", [this] { BorraSeleccionados(); });
    conecta("Duplicar", [this] { IniciaColocacion(); });

    QObject::connect(Accion(menuPtoSeg, "menuPtoSegEditar"), &QAction::triggered, this, [this] {
        // The plan is marked as modified only when the edit reports a change.
        if (EditaPtoSeguridad())
            if (Plano* plano = ObtenPlanoActual())
                plano->modificado = 1;
        // The point is deselected whether or not the edit was accepted.
        if (common::PuntoSeguridad* p = PtoSeguridadSeleccionado())
            DeseleccionaPto(p);
    });
    QObject::connect(Accion(menuPtoSeg, "menuPtoSegBorrar"), &QAction::triggered, this, [this] {
        // Answering No leaves before anything is deleted or the plan is marked.
        if (plataforma::CajaMensaje(common::TextoPorId(836), common::TextoPorId(307),
                                    plataforma::MB_YESNO | plataforma::MB_ICONEXCLAMATION) == plataforma::IDNO)
            return;
        BorraPtosSeleccionados();
        if (Plano* plano = ObtenPlanoActual())
            plano->modificado = 1;
        Repinta();
    });
    QObject::connect(Accion(menuTramo, "menuTramoEditarDatos"), &QAction::triggered, this,
                     [] { ObtenPaletaProductos().EditarTramoUbicado(); });
    QObject::connect(Accion(menuTramo, "menuTramoEditarForma"), &QAction::triggered, this, [this] { EditaFormaTramo(); });
    QObject::connect(Accion(menuTramo, "menuTramoVerFicha"), &QAction::triggered, this,
                     [] { ObtenPaletaProductos().VerFicha(); });
    QObject::connect(Accion(menuTramo, "menuTramoSuprimir"), &QAction::triggered, this, [this] { BorraSeleccionados(); });
    QObject::connect(Accion(menuTramo, "menuTramoDuplicar"), &QAction::triggered, this, [this] { DuplicaTramo(); });
    QObject::connect(Accion(menuTramoEdi, "menuTramoEdiAnadirPto"), &QAction::triggered, this, [this] {
        const Plano* plano = ObtenPlanoActual();
        // Takes the menu's own top-left corner rather than the cursor, which by now lies over the
        // chosen item. The corner is in screen coordinates, so it is mapped to the window's pixels
        // and then to the plan's world coordinates.
        const QPoint p = mapFromGlobal(menuTramoEdi->pos());
        projectdb::AnadeVerticeTramo(common::PixelAMundoX(plano, p.x()), common::PixelAMundoY(plano, p.y()));
        Repinta();
    });
    QObject::connect(Accion(menuTramoEdi, "menuTramoEdiBorrarPto"), &QAction::triggered, this, [this] {
        projectdb::BorraVerticeSeleccionado();
        // Deleting a vertex can leave no strip under edit. In that case the same step as
        // "menuTramoEdiTerminar" is taken; otherwise the strip stays in edit and is only redrawn.
        if (projectdb::ObtenTramoEditado().empty())
            SeleccionaTramo();
        else
            Repinta();
    });
    QObject::connect(Accion(menuTramoEdi, "menuTramoEdiTerminar"), &QAction::triggered, this,
                     [this] { SeleccionaTramo(); });
}

// Looks up the texts again from the stored ids, so it can be repeated when the texts change. It
// also resets the coverage items to their base texts, which MenuDeColocado replaces with the show
// or hide wording before the menu opens.
void TFormVenProductos::ActualizaTextos()
{
    for (QMenu* m : {menLumCalc, menuLumNOCalc, menuBaliza, menuSoloUbicable, menuLumCentralizable, menuDpDesconocido,
                     menuPtoSeg, menuTramo, menuTramoEdi})
        for (QAction* a : m->actions())
            a->setText(QString::fromStdString(common::TextoPorId(a->data().toInt())));
}

// Chooses the menu by the product's type and brings its changing items up to date, so it has to be
// called at each opening.
QMenu* TFormVenProductos::MenuDeColocado(const ProductoColocado& p)
{
    QMenu* menu = menuDpDesconocido;
    switch (p.tipo) {
    case 0:
        menu = menLumCalc;
        break;
    case 1:
        menu = menuSoloUbicable;
        break;
    case 3:
        menu = menuLumNOCalc;
        break;
    case 4:
        menu = menuBaliza;
        break;
    case 5:
        menu = menuLumCentralizable;
        break;
    // Types without a case, such as 2, get the menu for unknown products and skip the updates
    // below.
    default:
        return menu;
    }
    // Only these two menus have the distance and coverage items; in the others Accion would find
    // nothing.
    if (p.tipo == 0 || p.tipo == 5) {
        const PaletaProductos& paleta = ObtenPaletaProductos();
        const bool kind0 = p.tipo == 0;
        QAction* distancias = Accion(menu, kind0 ? "menuLumCalcVerDistCober" : "menuLumCentralizableVerDistCober");
        const bool conDistancias = paleta.DistanciaCoberturaActiva();
        distancias->setIcon(QIcon(conDistancias ? ":/DIST_COBERTURA_ON" : ":/DIST_COBERTURA_OFF"));
        distancias->setEnabled(conDistancias);
        QAction* cobertura = Accion(menu, kind0 ? "menuLumCalcCoberGraf" : "menuLumCentralizableCoberGraf");
        const bool activa = paleta.CoberturaActiva();
        // Coverage counts as shown only while it is active, so an inactive one gets the same text
        // as a hidden one.
        const bool vista = activa && paleta.VerCobertura();
        // For type 0, active and shown gives 1133, active and hidden gives 1132, and inactive
        // gives 1132 with the item disabled. Type 5 uses 1135 and 1134 in the same way.
        const int texto = kind0 ? (vista ? 1133 : 1132) : (vista ? 1135 : 1134);
        cobertura->setText(QString::fromStdString(common::TextoPorId(texto)));
        // The ON icon appears when choosing the item would show the coverage, not while it is
        // shown.
        cobertura->setIcon(QIcon(activa && !vista ? ":/COBERTURA_GRAF_ON" : ":/COBERTURA_GRAF_OFF"));
        cobertura->setEnabled(activa);
        // The mark comes from the palette and not from `p`, so the palette has to be on the same
        // product.
        if (!kind0)
            Accion(menu, "menuLumCentralizableConectada")->setChecked(paleta.Centralizada());
    }
    return menu;
}

void TFormVenProductos::AbreMenu(QMenu* menu, int x, int y)
{
    // Noted before the menu is shown, because popup() returns at once without waiting for a
    // choice. A null menu clears the note and shows nothing.
    menuAbierto_ = menu;
    if (menu)
        menu->popup(mapToGlobal(QPoint(x, y)));
}

void TFormVenProductos::PulsaBotonDerecho(int x, int y)
{
    // While a zoom is in progress the click is ignored, and the noted menu is left as it was.
    if (EstadoZoom() != ZoomNinguno)
        return;
    // Cleared first, so a click that opens nothing does not leave the earlier menu noted as open.
    menuAbierto_ = nullptr;
    if (modo_ == ModoInactivo || modo_ == ModoMultiple) {
        // A product takes precedence over a strip, and a strip over a safety point. Each is looked
        // for only when those before it were not under the cursor.
        ProductoColocado* producto = ColocadoCercano(x, y);
        const std::string tramo = producto ? std::string() : TramoEnPixel(x, y);
        common::PuntoSeguridad* pto = producto || !tramo.empty() ? nullptr : PtoSeguridadEnPixel(x, y);
        if (!producto && tramo.empty() && !pto)
            return;
        QMenu* menu = nullptr;
        // The item under the cursor must also be the one selected; right-clicking does not select
        // it. With two products selected neither branch applies, `menu` stays null and nothing
        // opens.
        if (NumSeleccionados() == 1) {
            // Compared by id, as the product found under the cursor and the current one may be
            // different objects.
            if (actual_ && producto && actual_->id == producto->id)
                menu = MenuDeColocado(*actual_);
            else if (!tramo.empty() && tramo == projectdb::PrimerTramoSeleccionado())
                menu = menuTramo;
        } else if (NumSeleccionados() == 0 && pto && PtoSeguridadSeleccionado() == pto &&
                   NumPtosSeleccionados() == 1) {
            // Safety points have a count of their own, so this menu needs exactly one of them
            // selected and no product or strip.
            menu = menuPtoSeg;
        }
        AbreMenu(menu, x, y);
    } else if (modo_ == ModoEditandoTramo) {
        const std::string tramo = TramoEnPixel(x, y);
        // During shape editing only the strip being edited responds; a click on another one, or on
        // empty space, opens nothing.
        if (!tramo.empty() && tramo == projectdb::ObtenTramoEditado()) {
            // Set at each opening, since the vertex selection may have changed since the last one.
            Accion(menuTramoEdi, "menuTramoEdiBorrarPto")->setEnabled(projectdb::HayVerticeSeleccionado());
            AbreMenu(menuTramoEdi, x, y);
        }
    }
}

} // namespace planedit
