/*
 * Splits a text drawing into pairs of lines, a group code and its value, and calls a virtual hook
 * for each item it recognises. Analiza walks the sections, each section reader runs to its ENDSEC,
 * and each entity reader fills a record until the next pair with code 0. They share one current
 * pair, par_, which LeePar replaces, so a value needed later must be copied first. A reading error
 * sets error_, which is not cleared again: each later LeePar fails and the readers unwind. The
 * results of the hooks are not looked at, so a hook cannot stop the reading.
 */
#include "dxf/ParserDXF.h"

#include "dxf/ValoresDXF.h"
#include "plataforma/base/Texto1252.h"

namespace dxf {

namespace {

// A group code: one to three digits, at times right-aligned with blanks. Other forms
// (a sign, tabs, long numbers) take the general reading, which gives the same value.
bool LeeCodigo(std::string_view t, int32_t& codigo)
{
    size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    const size_t inicio = i;
    int32_t v = 0;
    // At most eight digits are taken, so v cannot pass 99999999 and the int32_t cannot overflow.
    // The text " 62" skips one blank and gives 6, then 62; whatever follows the digits is ignored.
    for (; i < t.size() && i - inicio < 8 && t[i] >= '0' && t[i] <= '9'; ++i)
        v = v * 10 + (t[i] - '0');
    // No digit at all, as in "-5", or a ninth digit leaves the decision to the general reader.
    if (i == inicio || (i - inicio == 8 && i < t.size() && t[i] >= '0' && t[i] <= '9'))
        return LeeEnteroDXF(t, codigo);
    codigo = v;
    return true;
}

bool EsAscii(std::string_view t)
{
    // The bytes are taken as unsigned char because a plain char may be signed: bytes from 0x80 up
    // would then be negative and pass as ASCII.
    for (unsigned char c : t)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

// The class declares fichero_ before lector_, so the file is open when lector_ takes its pointer;
// that order must be kept. If the opening fails, the pointer is null, nothing is closed later, and
// Analiza and Estado return -3.
ParserDXF::ParserDXF(const std::filesystem::path& fichero)
    : fichero_(std::fopen(fichero.c_str(), "rb")), lector_(fichero_.get())
{
}

ParserDXF::ParserDXF(std::FILE* abierto) : fichero_(abierto), lector_(fichero_.get()) {}

ParserDXF::~ParserDXF() = default;

// The order of the tests matters: a missing file sets no error_, so it is looked for first.
int ParserDXF::Estado() const
{
    if (!fichero_)
        return -3;
    if (!error_)
        return 0;
    // Only pairs read without error are counted. A file whose first line is no number gives -2;
    // one that breaks off after 500 good pairs gives -1.
    return paresLeidos_ == 0 ? -2 : -1;
}

// Makes the next pair current. The usual way takes both lines at once with LeeDos; when that gives
// no pair, they are read singly, which also deals with the end of the file.
int ParserDXF::LeePar()
{
    std::string_view linea;
    if (std::string_view valor; lector_.LeeDos(linea, valor)) {
        PonCodigo(linea);
        par_.valor = valor;
    } else {
        LeeParDeUnoEnUno();
    }
    // error_ may also come from an earlier pair. Once it is set the call fails even if both lines
    // could be read, and the pair is not counted.
    if (error_)
        return -1;
    ++paresLeidos_;
    return 0;
}

void ParserDXF::LeeParDeUnoEnUno()
{
    // At end of file nothing new is read: the last line read is the value of the pair.
    // Reading on may move the line the last value is seen in, so it is kept first.
    valorAnterior_.assign(par_.valor);
    std::string_view linea;
    if (lector_.Lee(linea))
        lineaCodigo_.assign(linea);
    else {
        finFichero_ = true;
        lineaCodigo_ = valorAnterior_;
    }
    PonCodigo(lineaCodigo_);
    if (lector_.Lee(linea))
        par_.valor = linea;
    else {
        finFichero_ = true;
        // A code line without its value line is an error, so a drawing cut off in the middle of a
        // pair does not pass as complete.
        error_ = true;
        par_.valor = lineaCodigo_;
    }
}

// A line that is no group code makes the reading fail.
void ParserDXF::PonCodigo(std::string_view linea)
{
    // The code is only taken over when the reading succeeds. Otherwise par_.codigo still holds the
    // code of the pair before, so par_ must not be used after LeePar has failed.
    int32_t codigo;
    if (LeeCodigo(linea, codigo))
        par_.codigo = codigo;
    else
        error_ = true;
}

// Compares the current pair with a code and a text, which must match exactly. Comments (code 999)
// are the exception: their text is ignored, so EsPar(999, "") is true for any comment.
bool ParserDXF::EsPar(int32_t codigo, std::string_view texto) const
{
    if (par_.codigo == 999)
        return codigo == 999;
    return par_.codigo == codigo && par_.valor == texto;
}

// Returns a copy, which stays valid after the next LeePar. ASCII text is the same in both
// encodings and needs no conversion.
std::string ParserDXF::Texto() const
{
    if (textoUtf8_ || EsAscii(par_.valor))
        return std::string(par_.valor);
    return plataforma::A1252Utf8(par_.valor);
}

// Reads section after section until the pair 0/EOF. A file that ends without that pair fails in
// LeePar and counts as an error.
int ParserDXF::Analiza()
{
    if (!fichero_)
        return -3;
    bool fallo = false;
    do {
        // A drawing cut off between sections ends here: a comment repeated at the end
        // of the file would otherwise be read again for ever.
        if (LeePar() != 0) {
            fallo = true;
            break;
        }
        // In a do-while, continue jumps to the condition at the bottom: a comment goes on to the
        // next pair, while EOF just below ends the loop without a failure.
        if (EsPar(999, ""))
            continue;
        if (!EsPar(0, "SECTION")) {
            if (EsPar(0, "EOF"))
                continue;
            // The failure is only noted here. The next pair is still tried as a section name, so a
            // known section is read before the loop ends.
            fallo = true;
        }
        if (LeePar() != 0) {
            fallo = true;
            break;
        }
        int r = 0;
        if (EsPar(2, "HEADER"))
            r = SeccionHeader();
        else if (EsPar(2, "CLASSES"))
            r = SeccionClasses();
        else if (EsPar(2, "TABLES"))
            r = SeccionTables();
        else if (EsPar(2, "BLOCKS"))
            r = SeccionBlocks();
        else if (EsPar(2, "ENTITIES"))
            r = SeccionEntities();
        else if (EsPar(2, "OBJECTS"))
            r = SeccionObjects();
        else if (!fallo && par_.codigo == 2)
            r = SaltaSeccion();  // THUMBNAILIMAGE, ACDSDATA and other newer sections
        else
            fallo = true;
        // A section reader fails only when LeePar has failed and error_ is already set. The loop
        // therefore stops without fallo: Analiza returns 0 and Estado gives -1.
        if (r != 0)
            break;
    } while (!EsPar(0, "EOF") && !fallo);
    // A drawing whose pairs stand out of place has errors: what came before is kept.
    if (fallo)
        error_ = true;
    return fallo ? -1 : 0;
}

// Leaves ENDSEC as the current pair, as the other section readers do, so that Analiza goes on with
// the pair after it.
int ParserDXF::SaltaSeccion()
{
    for (;;) {
        if (LeePar() != 0)
            return -1;
        if (EsPar(0, "ENDSEC"))
            return 0;
    }
}

int ParserDXF::SeccionHeader()
{
    InicioHeader();
    for (;;) {
        if (LeePar() != 0)
            return -1;
        if (EsPar(0, "ENDSEC")) {
            FinHeader();
            return 0;
        }
        // Only the pair right after the name is handed over as the value. A variable with several
        // groups, such as a point with 10, 20 and 30, gives its first one; the loop passes over
        // the others because their code is not 9.
        if (par_.codigo == 9 && LeeVariableHeader() != 0)
            return -1;
    }
}

int ParserDXF::LeeVariableHeader()
{
    // The name is copied before LeePar replaces the current pair with the value.
    const std::string nombre = Texto();
    if (LeePar() != 0)
        return -1;
    // Versions are compared as text, which works because they have the same form: "AC1015" sorts
    // before "AC1021" and "AC1032" after it. The switch acts on texts converted from here on;
    // those before it are taken as Windows-1252.
    if (nombre == "$ACADVER" && par_.valor >= "AC1021")
        textoUtf8_ = true;
    VariableHeader(nombre, Texto());
    return 0;
}

int ParserDXF::SeccionClasses()
{
    return SaltaSeccion();
}

int ParserDXF::SeccionObjects()
{
    return SaltaSeccion();
}

// Only the bounds of the section are reported. Entities inside block definitions reach no hook,
// since their pairs are skipped.
int ParserDXF::SeccionBlocks()
{
    InicioBlocks();
    if (SaltaSeccion() != 0)
        return -1;
    FinBlocks();
    return 0;
}

int ParserDXF::SeccionTables()
{
    static const struct {
        const char* nombre;
        const char* traza;
    } kPasadas[] = {
        {"APPID", "Tabla APPID\n"},
        {"BLOCK_RECORD", "Tabla BLOCK_RECORD\n"},
        {"DIMSTYLE", "Tabla DIMSTYLE\n"},
        {"LTYPE", "Tabla LTYPE\n"},
        {"STYLE", "Tabla STYLE\n"},
        {"UCS", "Tabla UCS\n"},
        {"VIEW", "Tabla VIEW\n"},
        {"VPORT", "Tabla VPORT\n"},
    };
    InicioTables();
    for (;;) {
        if (LeePar() != 0)
            return -1;
        if (EsPar(0, "ENDSEC")) {
            FinTables();
            return 0;
        }
        // Pairs outside a known table end up here too: a table with another name is passed over
        // pair by pair until the next TABLE or ENDSEC.
        if (!EsPar(0, "TABLE"))
            continue;
        if (LeePar() != 0)
            return -1;
        if (EsPar(2, "LAYER")) {
            // The result can be ignored here and for SaltaTabla: if the reading failed, error_ is
            // set and the next LeePar of this loop returns -1.
            TablaLayer();
            continue;
        }
        for (const auto& t : kPasadas)
            if (EsPar(2, t.nombre)) {
                SaltaTabla(t.nombre, t.traza);
                break;
            }
    }
}

// Looks for the first entry, a pair 0 with the table's own name, and then skips to ENDTAB. A table
// without entries returns at the first ENDTAB and is not reported to Tabla.
int ParserDXF::SaltaTabla(const std::string& nombre, const std::string& traza)
{
    for (;;) {
        if (LeePar() != 0)
            return -1;
        if (EsPar(0, "ENDTAB"))
            return 0;
        if (EsPar(0, nombre))
            break;
    }
    while (LeePar() == 0 && !EsPar(0, "ENDTAB")) {
    }
    Tabla(nombre, traza);
    return 0;
}

// Reads the table header up to the first LAYER entry, then one record per entry. An empty table
// calls no hook.
int ParserDXF::TablaLayer()
{
    int32_t anunciadas = 0;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        if (EsPar(0, "ENDTAB"))
            return 0;
        if (EsPar(0, "LAYER"))
            break;
        // The announced count is only passed on to the hook. The loop below goes by the entries
        // themselves, so a wrong count does no harm to the reading.
        if (par_.codigo == 70)
            LeeEnteroDXF(par_.valor, anunciadas);
    }
    InicioTablaLayer(anunciadas);
    int leidas = 0;
    bool fallo = false;
    for (;;) {
        ++leidas;
        // A new record for each entry keeps values of one layer from passing to the next when a
        // group is absent.
        RegistroCapa capa;
        for (;;) {
            if (LeePar() != 0) {
                fallo = true;
                break;
            }
            // The pair that ends one layer is also the start of the next, so it stays current and
            // is not read again.
            if (EsPar(0, "LAYER") || EsPar(0, "ENDTAB"))
                break;
            switch (par_.codigo) {
            case 2: capa.nombre = Texto(); break;
            case 70: LeeEnteroDXF(par_.valor, capa.flags); break;
            case 62: LeeEnteroDXF(par_.valor, capa.color); break;
            case 6: capa.tipoLinea = Texto(); break;
            case 100: LeeEnteroDXF(par_.valor, capa.subclase); break;
            default: break;
            }
        }
        if (fallo)
            break;
        Capa(capa);
        if (EsPar(0, "ENDTAB"))
            break;
    }
    // Called after a failure as well, so InicioTablaLayer is always followed by its closing hook.
    FinTablaLayer(leidas);
    return fallo ? -1 : 0;
}

int ParserDXF::SeccionEntities()
{
    InicioEntities();
    if (LeePar() != 0)
        return -1;
    for (;;) {
        if (par_.codigo == 0) {
            // r tells who moves on: 1 means no reader took the entity, 0 that its reader has
            // already stopped at the next pair with code 0, and a negative value that the reading
            // failed.
            int r = 1;
            if (EsPar(0, "ENDSEC")) {
                FinEntities();
                return 0;
            }
            if (EsPar(0, "LINE"))
                r = EntidadLine();
            else if (EsPar(0, "LWPOLYLINE"))
                r = EntidadLwPolyline();
            else if (EsPar(0, "ARC"))
                r = EntidadArc();
            else if (EsPar(0, "CIRCLE"))
                r = EntidadCircle();
            else if (EsPar(0, "POLYLINE"))
                r = EntidadPolyline();
            else if (EsPar(0, "POINT"))
                r = EntidadPoint();
            if (r < 0)
                return -1;
            if (r == 0)
                continue;  // the pair after the entity is current
        }
        // Reached for entities without a reader and for their groups, which are passed over one
        // pair at a time.
        if (LeePar() != 0)
            return -1;
    }
}

// Starts with 0/LINE as the current pair and collects groups in whatever order they come. The
// other simple entities work the same way. If the reading fails midway, the hook is not called, so
// no half-read entity is handed over.
int ParserDXF::EntidadLine()
{
    RegistroLinea r;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        switch (par_.codigo) {
        // Code 0 belongs to the next entity; it ends this one and remains current for
        // SeccionEntities.
        case 0: Linea(r); return 0;
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 10: LeeRealDXF(par_.valor, r.x1); break;
        case 20: LeeRealDXF(par_.valor, r.y1); break;
        case 30: LeeRealDXF(par_.valor, r.z1); break;
        case 11: LeeRealDXF(par_.valor, r.x2); break;
        case 21: LeeRealDXF(par_.valor, r.y2); break;
        case 31: LeeRealDXF(par_.valor, r.z2); break;
        case 210:
            r.hayExtrusion = 1;
            LeeRealDXF(par_.valor, r.extrusionX);
            break;
        case 220: LeeRealDXF(par_.valor, r.extrusionY); break;
        case 230: LeeRealDXF(par_.valor, r.extrusionZ); break;
        // Entities of paper space are handed over too; the field lets the derived reader leave
        // them out.
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
    }
}

int ParserDXF::EntidadArc()
{
    RegistroArco r;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        switch (par_.codigo) {
        case 0: Arco(r); return 0;
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 10: LeeRealDXF(par_.valor, r.x); break;
        case 20: LeeRealDXF(par_.valor, r.y); break;
        case 30: LeeRealDXF(par_.valor, r.z); break;
        case 40: LeeRealDXF(par_.valor, r.radio); break;
        case 50: LeeRealDXF(par_.valor, r.anguloInicial); break;
        case 51: LeeRealDXF(par_.valor, r.anguloFinal); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
    }
}

int ParserDXF::EntidadCircle()
{
    RegistroCirculo r;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        switch (par_.codigo) {
        case 0: Circulo(r); return 0;
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 10: LeeRealDXF(par_.valor, r.x); break;
        case 20: LeeRealDXF(par_.valor, r.y); break;
        case 30: LeeRealDXF(par_.valor, r.z); break;
        case 40: LeeRealDXF(par_.valor, r.radio); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
    }
}

int ParserDXF::EntidadPoint()
{
    RegistroPunto r;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        switch (par_.codigo) {
        case 0: Punto(r); return 0;
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 10: LeeRealDXF(par_.valor, r.x); break;
        case 20: LeeRealDXF(par_.valor, r.y); break;
        case 30: LeeRealDXF(par_.valor, r.z); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 50: LeeRealDXF(par_.valor, r.angulo); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
    }
}

// Reads one VERTEX for either kind of polyline and stops at the next code 0, which may be another
// VERTEX or the SEQEND.
int ParserDXF::EntidadVertex()
{
    RegistroVertice r;
    for (;;) {
        if (LeePar() != 0)
            return -1;
        switch (par_.codigo) {
        case 0: Vertice(r); return 0;
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 10: LeeRealDXF(par_.valor, r.x); break;
        case 20: LeeRealDXF(par_.valor, r.y); break;
        case 30: LeeRealDXF(par_.valor, r.z); break;
        case 40: LeeSinSignoDXF(par_.valor, r.anchoInicial); break;
        case 41: LeeSinSignoDXF(par_.valor, r.anchoFinal); break;
        case 42: LeeRealDXF(par_.valor, r.abombamiento); break;
        case 70: LeeSinSignoDXF(par_.valor, r.flags); break;
        case 50: LeeRealDXF(par_.valor, r.tangente); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
    }
}

// Each vertex goes to Vertice as it is read, between InicioPolilinea and FinPolilinea. With three
// VERTEX entities, SEQEND and then a LINE, Vertice is called three times, FinPolilinea gets 3, and
// LINE is left as the current pair. After a read error FinPolilinea is not called, so a derived
// reader must cope with a polyline that was begun and not ended.
int ParserDXF::EntidadPolyline()
{
    RegistroPolilinea r;
    int vertices = 0;
    InicioPolilinea();
    if (LeePar() != 0)
        return -1;
    for (;;) {
        if (EsPar(0, "VERTEX")) {
            if (EntidadVertex() != 0)
                return -1;
            ++vertices;
            continue;
        }
        // The groups of SEQEND fill the header record like its own.
        if (par_.codigo == 0 && !EsPar(0, "SEQEND"))
            break;
        switch (par_.codigo) {
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 30: LeeRealDXF(par_.valor, r.elevacion); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 70: LeeSinSignoDXF(par_.valor, r.flags); break;
        case 40: LeeSinSignoDXF(par_.valor, r.anchoInicial); break;
        case 41: LeeSinSignoDXF(par_.valor, r.anchoFinal); break;
        case 71: LeeSinSignoDXF(par_.valor, r.mallaM); break;
        case 72: LeeSinSignoDXF(par_.valor, r.mallaN); break;
        case 73: LeeSinSignoDXF(par_.valor, r.suavizadoM); break;
        case 74: LeeSinSignoDXF(par_.valor, r.suavizadoN); break;
        case 75: LeeSinSignoDXF(par_.valor, r.tipoCurva); break;
        case 210: LeeRealDXF(par_.valor, r.extrusionX); break;
        case 220: LeeRealDXF(par_.valor, r.extrusionY); break;
        case 230: LeeRealDXF(par_.valor, r.extrusionZ); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
        if (LeePar() != 0)
            return -1;
    }
    // The record is handed over only now, because groups read after the vertices can still change
    // it.
    FinPolilinea(r, vertices);
    return 0;
}

// The vertices are groups of the entity itself, each begun by a code 10. One record holds both the
// groups of the polyline and those of the current vertex.
int ParserDXF::EntidadLwPolyline()
{
    RegistroLwPolyline r;
    int vertices = 0;
    bool hayVertice = false;
    InicioLwPolyline();
    if (LeePar() != 0)
        return -1;
    for (;;) {
        if (EsPar(0, "VERTEX")) {
            if (EntidadVertex() != 0)
                return -1;
            ++vertices;
            continue;
        }
        if (par_.codigo == 0 && !EsPar(0, "SEQEND"))
            break;
        switch (par_.codigo) {
        case 8: r.capa = Texto(); break;
        case 62: LeeEnteroDXF(par_.valor, r.color); break;
        case 100: LeeEnteroDXF(par_.valor, r.subclase); break;
        case 90: LeeEnteroDXF(par_.valor, r.numVertices); break;
        case 70: LeeSinSignoDXF(par_.valor, r.flags); break;
        case 43: LeeSinSignoDXF(par_.valor, r.anchoConstante); break;
        case 38: LeeEnteroDXF(par_.valor, r.elevacion); break;
        case 39: LeeEnteroDXF(par_.valor, r.grosor); break;
        case 210: LeeRealDXF(par_.valor, r.extrusionX); break;
        case 220: LeeRealDXF(par_.valor, r.extrusionY); break;
        case 230: LeeRealDXF(par_.valor, r.extrusionZ); break;
        case 10:
            // A new x means that the vertex before is complete, so it is sent before x is
            // overwritten. For (0,0), (5,0), (5,3) the second code 10 sends (0,0) and the third
            // sends (5,0).
            if (hayVertice) {
                PuntoLwPolyline(r);
                ++vertices;
            }
            hayVertice = true;
            LeeRealDXF(par_.valor, r.x);
            break;
        case 20: LeeRealDXF(par_.valor, r.y); break;
        case 40: LeeRealDXF(par_.valor, r.anchoInicial); break;
        case 41: LeeRealDXF(par_.valor, r.anchoFinal); break;
        case 42: LeeRealDXF(par_.valor, r.abombamiento); break;
        case 6: LeeEnteroDXF(par_.valor, r.tipoLinea); break;
        case 67: LeeEnteroDXF(par_.valor, r.espacioPapel); break;
        default: break;
        }
        if (LeePar() != 0)
            return -1;
    }
    // No further code 10 follows the last vertex, so it is sent here: (5,3) in the example above,
    // which brings the count to 3. Without any code 10 no point is sent.
    if (hayVertice) {
        PuntoLwPolyline(r);
        ++vertices;
    }
    FinLwPolyline(r, vertices);
    return 0;
}

} // namespace dxf
