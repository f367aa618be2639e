/*
 * Fills and empties project records and keeps the program-wide defaults that new projects start
 * from: names, current author and working catalogue. Those defaults sit in one static record
 * reached through Estado(), and NuevoProyecto copies them into the project, so a later change of a
 * default leaves existing projects as they were. The catalogue setters build the new reference
 * first and store it only when it could be made.
 */
#include "common/Proyecto.h"

namespace common {

namespace {

struct EstadoProyectos {
    std::string nombreProyecto = "Unnamed";
    std::string nombrePlano = "Unnamed";
    DatosAutor autorActual;
    std::optional<ReferenciaCatalogo> catalogoTrabajo;
};

EstadoProyectos& Estado()
{
    // Built on the first call and kept until the program ends, which is why the functions below
    // can hand out references and pointers into it.
    static EstadoProyectos e;
    return e;
}

const char* Texto(const char* s) { return s ? s : ""; }

} // namespace

void NuevoProyecto(Proyecto* p)
{
    if (!p)
        return;
    // Must come first: it resets every field and leaves tamano at 0, so the size and the defaults
    // are set afterwards. The catalogue stays empty if no working one was set, while the author is
    // always present, though its texts may be empty.
    LiberaProyecto(p);
    p->tamano = kTamanoProyecto;
    p->nombre = NombreProyectoPorDefecto();
    p->objetivos = CopiaObjetivosPorDefecto();
    p->catalogo = Estado().catalogoTrabajo;
    p->autor = Estado().autorActual;
}

void LiberaProyecto(Proyecto* p)
{
    if (!p)
        return;
    *p = Proyecto{};
    // A default-built project carries kTamanoProyecto, so the 0 is what tells a released record
    // from a new one.
    p->tamano = 0;
}

std::optional<ReferenciaCatalogo> CreaReferenciaCatalogo(const char* id, const char* descripcion,
                                                         std::string_view moneda, uint16_t decimales,
                                                         uint8_t precios)
{
    if (!id || !descripcion)
        return std::nullopt;
    ReferenciaCatalogo r;
    r.id = id;
    r.descripcion = descripcion;
    // Takes at most 4 bytes and then stops at the first NUL, so a fixed 4-byte field holding "EUR"
    // and a NUL gives "EUR". A code that fills all 4 bytes has no NUL and is kept whole.
    r.moneda = std::string(moneda.substr(0, 4));
    r.moneda = r.moneda.substr(0, r.moneda.find('\0'));
    r.decimales = decimales;
    r.precios = precios;
    return r;
}

std::optional<ReferenciaCatalogo> CopiaReferenciaCatalogo(const ReferenciaCatalogo* r)
{
    if (!r)
        return std::nullopt;
    return *r;
}

const ReferenciaCatalogo* PonCatalogoProyecto(Proyecto* p, const char* id, const char* descripcion,
                                              std::string_view moneda, uint16_t decimales, uint8_t precios)
{
    auto r = CreaReferenciaCatalogo(id, descripcion, moneda, decimales, precios);
    if (!p || !r)
        return nullptr;
    p->catalogo = std::move(r);
    // Points into the project's own optional, so the pointer stops being valid once NuevoProyecto
    // or LiberaProyecto runs on p.
    return &*p->catalogo;
}

const ReferenciaCatalogo* PonCatalogoTrabajo(const char* id, const char* descripcion,
                                             std::string_view moneda, uint16_t decimales, uint8_t precios)
{
    auto r = CreaReferenciaCatalogo(id, descripcion, moneda, decimales, precios);
    if (!r)
        return nullptr;
    Estado().catalogoTrabajo = std::move(r);
    return &*Estado().catalogoTrabajo;
}

const std::optional<ReferenciaCatalogo>& ObtenCatalogoTrabajo() { return Estado().catalogoTrabajo; }

DatosAutor CreaDatosAutor(const char* proyectista, const char* empresa, const char* direccion,
                          const char* localidad, const char* telefono, const char* fax, const char* mail)
{
    DatosAutor a;
    a.proyectista = Texto(proyectista);
    a.empresa = Texto(empresa);
    a.direccion = Texto(direccion);
    a.localidad = Texto(localidad);
    a.telefono = Texto(telefono);
    a.fax = Texto(fax);
    a.mail = Texto(mail);
    return a;
}

std::optional<DatosAutor> CopiaDatosAutor(const DatosAutor* a)
{
    if (!a)
        return std::nullopt;
    DatosAutor copia = *a;
    // The copy gets the standard record size whatever the source carried; the texts are copied
    // unchanged.
    copia.tamano = 30;
    return copia;
}

void VaciaDatosAutor(DatosAutor* a)
{
    if (a)
        *a = DatosAutor{};
}

int PonDatosAutorProyecto(Proyecto* p, const DatosAutor* a)
{
    // Without an author the project keeps the one it had; -1 reports that nothing was stored.
    if (!p || !a)
        return -1;
    p->autor = CopiaDatosAutor(a);
    return 0;
}

int PonAutorActual(const char* proyectista, const char* empresa, const char* direccion,
                   const char* localidad, const char* telefono, const char* fax, const char* mail)
{
    // The new record is complete before it replaces the old one, so the arguments may point at
    // texts of the current author.
    Estado().autorActual = CreaDatosAutor(proyectista, empresa, direccion, localidad, telefono, fax, mail);
    return 0;
}

// Gives write access to the shared record: a change made through this pointer reaches the projects
// created afterwards.
DatosAutor* ObtenAutorActual() { return &Estado().autorActual; }

void PonNombresPorDefecto(std::string_view proyecto, std::string_view plano)
{
    Estado().nombreProyecto = std::string(proyecto);
    Estado().nombrePlano = std::string(plano);
}

const std::string& NombreProyectoPorDefecto() { return Estado().nombreProyecto; }
const std::string& NombrePlanoPorDefecto() { return Estado().nombrePlano; }
const char* NombreFicheroProyecto() { return "PROY.DAT"; }

} // namespace common
