/*
 * Edits a plan's data in three modes: modify, duplicate and new. Accepting saves the project,
 * checks the name and the texts, and hands the file names to Modifica, Duplica or Crea. These keep
 * in step the plan's database row, its file in the work folder and the work copy of the database.
 * That copy is refreshed last, so until then it is the state to return to when a step fails. They
 * return false to keep the dialog open for a correction, and true when it is finished with, even
 * after a database failure.
 */
#include "mainwindow/TFormInfoPlano.h"

#include "mainwindow/Arranque.h"
#include "mainwindow/NombresFicheroPlano.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TFrameLstPlanos.h"

#include "common/EspacioTrabajo.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/TextoGuardable.h"
#include "common/Textos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/ui/TextoEdit.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace fs = std::filesystem;

namespace mainwindow {

namespace {

using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_TOPMOST;

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string S(const QLineEdit* e)
{
    return e->text().toStdString();
}

int Aviso(const std::string& texto, unsigned estilo = MB_ICONEXCLAMATION)
{
    return plataforma::CajaMensaje(texto, common::TextoPorId(8), estilo);
}

// A text of the record taken only when it differs ignoring case: a change of
// letter case alone is not stored.
void TomaSiDistinto(std::string& campo, const std::string& nuevo)
{
    if (!plataforma::IgualesSinMayusculas(campo, nuevo))
        campo = nuevo;
}

// The live database is put back from the work copy: what a failed step wrote is gone.
void RestauraBase(projectdb::TModuloDatos& m)
{
    // The base is closed while its file is replaced and then opened again, so queries open on it
    // do not survive this call.
    projectdb::CierraBaseProyecto(m);
    projectdb::CopiaBaseTrabajoATemp();
    projectdb::AbreBaseProyecto(m);
}

// The work copy takes the live database; false when it could not.
bool GuardaBase(projectdb::TModuloDatos& m)
{
    projectdb::CierraBaseProyecto(m);
    const int r = projectdb::CopiaBaseTempATrabajo();
    // Reopened before the result is looked at, so the caller has a base to go on with even if the
    // copy failed.
    projectdb::AbreBaseProyecto(m);
    return r == 0;
}

bool Leido(int r)
{
    // Code 5 is accepted as a successful read as well as 0; callers must use this test rather than
    // compare with 0.
    return r == 0 || r == 5;
}

// The project's plan list again from the work folder.
void RehaceListaPlanos(projectdb::TModuloDatos* m, common::Proyecto* p)
{
    // Without a data module the list comes from ListaPlanosTrabajo instead. The comparator is set
    // again because the whole list was replaced, and numPlanos has to follow it, since
    // edNombreExit numbers new files from that count.
    p->planos = m ? m->ListaPlanos(common::ObtenDirTrabajo()) : common::ListaPlanosTrabajo();
    p->planos.PonComparadorLista(common::ComparaNombrePlano);
    p->numPlanos = static_cast<uint16_t>(p->planos.NumElementosLista());
}

// Runs one database step; a database error counts as a failure.
template <typename F>
bool Paso(F&& f)
{
    // Only ErrorBD becomes false; any other exception goes on to the caller.
    try {
        return f();
    } catch (const plataforma::ErrorBD&) {
        return false;
    }
}

// The record, then the plan file, then the work copy of the base. On any failure the base goes
// back to its work copy and `deshazFichero` undoes the file written; false then.
template <typename Registro, typename Deshaz>
bool GrabaPlano(projectdb::TModuloDatos* m, Registro&& registro, const common::Plano& plano,
                const fs::path& ruta, Deshaz&& deshazFichero)
{
    // Testing m first lets callers pass a `registro` that uses m without checking it.
    bool bien = m && Paso(registro);
    bool escrito = false;
    if (bien) {
        // `escrito` tells a failed record, where the plan file is still untouched, from a failed
        // GuardaBase, where the file has already been written and has to be undone.
        escrito = common::EscribeFicheroPlano(&plano, ruta) == 0;
        bien = escrito && GuardaBase(*m);
    }
    if (!bien) {
        if (m)
            RestauraBase(*m);
        if (escrito)
            deshazFichero();
    }
    return bien;
}

} // namespace

TFormInfoPlano::TFormInfoPlano(QWidget* parent, ModoInfoPlano modo, std::string idPlano)
    : QDialog(parent), modo_(modo), idPlanoEditado_(std::move(idPlano))
{
    setObjectName(QStringLiteral("FormInfoPlano"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    // Creates one row of the form and returns its label, so that the hints below can be put on
    // both the label and its field.
    auto edit = [&](QLineEdit*& e, const char* nombre, const char* etiqueta, int id) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        auto* lb = new QLabel(Q(common::TextoPorId(id)), this);
        lb->setObjectName(QString::fromLatin1(etiqueta));
        f->addRow(lb, e);
        return lb;
    };
    edit(edNombre, "edNombre", "lbNombre", 801);
    edit(edDescripcion, "edDescripcion", "lbDescripcion", 804);
    QLabel* lbFichero = edit(edFichero, "edFichero", "lbFichero", 805);
    QLabel* lbObservaciones = edit(edObservaciones, "edObservaciones", "lbObservaciones", 802);
    lbObservaciones->setToolTip(Q(common::TextoPorId(803)));
    edObservaciones->setToolTip(lbObservaciones->toolTip());
    lbFichero->setToolTip(Q(common::TextoPorId(806)));
    edFichero->setToolTip(lbFichero->toolTip());
    edNombre->setMinimumWidth(300);
    l->addLayout(f);

    auto* botones = new QHBoxLayout;
    bitbtAceptar = new QPushButton(Q(common::TextoPorId(486)), this);
    bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
    bitbtAceptar->setDefault(true);
    bitbtCancelar = new QPushButton(Q(common::TextoPorId(488)), this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
    botones->addStretch();
    botones->addWidget(bitbtAceptar);
    botones->addWidget(bitbtCancelar);
    l->addLayout(botones);
    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { done(Cancelado); });
    connect(edNombre, &QLineEdit::editingFinished, this, [this] { edNombreExit(); });

    // The query uses idPlanoEditado_ because the idPlano parameter was moved from in the
    // initializer list. A new plan has nothing to read.
    plataforma::Resultado fila;
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos(); m && modo != ModoInfoPlano::Nuevo)
        fila = m->Bd().Consulta("SELECT nombrePlano, observaciones, descripcion, nombreFichPlano FROM planos "
                                "WHERE idPlano = ?",
                                {idPlanoEditado_});
    // A missing row and a null column both read as empty text.
    auto campo = [&fila](const char* c) {
        return fila.Eof() ? std::string() : fila.Campo(c).ComoTextoONulo().value_or(std::string());
    };
    switch (modo) {
    case ModoInfoPlano::Modificar:
        setWindowTitle(Q(common::TextoPorId(798)));
        break;
    case ModoInfoPlano::Duplicar:
        setWindowTitle(Q(common::TextoPorId(799)));
        break;
    case ModoInfoPlano::Nuevo:
        setWindowTitle(Q(common::TextoPorId(800)));
        break;
    }
    if (modo != ModoInfoPlano::Nuevo) {
        // When duplicating, the prefix goes before all four texts, the file name included, so the
        // proposal differs from the source plan. If the prefix were "Copia ", "01Planta.pln" would
        // become "Copia 01Planta.pln".
        const std::string prefijo = modo == ModoInfoPlano::Duplicar ? common::TextoPorId(807) : std::string();
        plataforma::PonTextoEdit(edNombre, Q(prefijo + campo("nombrePlano")));
        plataforma::PonTextoEdit(edObservaciones, Q(prefijo + campo("observaciones")));
        plataforma::PonTextoEdit(edDescripcion, Q(prefijo + campo("descripcion")));
        plataforma::PonTextoEdit(edFichero, Q(prefijo + campo("nombreFichPlano")));
    }
}

void TFormInfoPlano::keyPressEvent(QKeyEvent* e)
{
    // Closes with the form's own Cancelado code, as the cancel button does, instead of leaving
    // Escape to QDialog's reject.
    if (e->key() == Qt::Key_Escape) {
        done(Cancelado);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        bitbtAceptarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormInfoPlano::edNombreExit()
{
    // Proposes a file name only when there is a plan name and no file name yet, so one already
    // typed is kept. The number is the plan count plus one, with two digits at least: with 4 plans
    // "Planta" gives "05Planta.pln", with 11 it gives "12Planta.pln".
    if (edNombre->text().isEmpty() || !edFichero->text().isEmpty())
        return;
    const int n = common::ObtenProyectoActual()->numPlanos + 1;
    char numero[16];
    std::snprintf(numero, sizeof numero, n < 10 ? "0%d" : "%d", n);
    edFichero->setText(QString::fromLatin1(numero) + edNombre->text() + QStringLiteral(".pln"));
}

int TFormInfoPlano::CompruebaNombre()
{
    // Returns -1 for an empty name, -2 for one another plan has and 0 for a usable one. Without a
    // data module the duplicate check is skipped and the result is 0.
    const std::string nombre = S(edNombre);
    if (nombre.empty())
        return -1;
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return 0;
    plataforma::Valor cuantos;
    // The plan's own row is left out, or an unchanged name would count as a duplicate. When
    // duplicating, the source plan does count, so the copy needs a different name.
    if (modo_ == ModoInfoPlano::Modificar)
        cuantos = m->Bd().Escalar("SELECT COUNT(*) AS CUANTOS FROM planos WHERE NombrePlano = ? AND idPlano <> ?",
                                  {nombre, idPlanoEditado_});
    else
        cuantos = m->Bd().Escalar("SELECT COUNT(*) AS CUANTOS FROM planos WHERE NombrePlano = ?", {nombre});
    return cuantos.ComoEntero() > 0 ? -2 : 0;
}

void TFormInfoPlano::FicheroRechazado(int id, const std::string& valor)
{
    // Leaves the dialog open with the file name selected for retyping; callers return false after
    // it.
    Aviso(common::TextoConValor(id, valor));
    edFichero->setFocus();
    edFichero->selectAll();
}

void TFormInfoPlano::FalloBaseDatos()
{
    Aviso(TextoConValores(512, {common::ObtenDirTemp().string(), projectdb::kNombreMdbProyecto}));
    // Closes the dialog here. Callers then return true, and bitbtAceptarClick checks result() so
    // as not to replace Cancelado with Aceptado.
    done(Cancelado);
}

void TFormInfoPlano::bitbtAceptarClick()
{
    // Runs before the checks, so the project has been saved and the lists refreshed even when the
    // name is then refused.
    projectdb::GrabaProyecto();
    if (TFormPrincipal* principal = FormPrincipal())
        principal->ActualizaListas();
    switch (CompruebaNombre()) {
    case -1:
        Aviso(common::TextoPorId(808), MB_ICONEXCLAMATION | MB_TOPMOST);
        edNombre->setFocus();
        return;
    case -2:
        Aviso(common::TextoPorId(809), MB_ICONEXCLAMATION | MB_TOPMOST);
        edNombre->setFocus();
        edNombre->selectAll();
        return;
    default: break;
    }
    // The name is known not to be empty by now, so a blank file name gets its proposal here, also
    // when the user cleared the field on purpose.
    if (edFichero->text().isEmpty())
        edNombreExit();
    // The plan file holds these in Windows-1252: a character it cannot hold is
    // refused here rather than stored as '?'.
    for (QLineEdit* e : {edNombre, edDescripcion, edFichero})
        if (!common::TextoGuardable(S(e))) {
            e->setFocus();
            e->selectAll();
            return;
        }

    // The old file name comes from the database, not from the form, where the user may have edited
    // it. Old and new names are both cut to 1023 bytes, so they compare alike.
    std::string viejo;
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos()) {
        plataforma::Resultado fila =
            m->Bd().Consulta("SELECT NombreFichPlano FROM planos WHERE idPlano = ?", {idPlanoEditado_});
        if (!fila.Eof())
            viejo = fila.Campo("NombreFichPlano").ComoTextoONulo().value_or(std::string()).substr(0, 1023);
    }
    const std::string nuevo = S(edFichero).substr(0, 1023);
    // The plan file stays in the work folder, where the project lists and saves it.
    if (!nuevo.empty() && !EsNombreFicheroPlanoValido(nuevo)) {
        FicheroRechazado(422, nuevo);
        return;
    }
    bool cerrar = false;
    switch (modo_) {
    case ModoInfoPlano::Modificar: cerrar = Modifica(viejo, nuevo); break;
    case ModoInfoPlano::Duplicar: cerrar = Duplica(viejo, nuevo); break;
    case ModoInfoPlano::Nuevo: cerrar = Crea(nuevo); break;
    }
    // Reopening the database closed the lists' queries.
    CierraConsultasPlanos();
    if (cerrar && result() != Cancelado)
        done(Aceptado);
}

bool TFormInfoPlano::Modifica(const std::string& viejoDado, const std::string& nuevoDado)
{
    // Renames the file first, then reads it under its new name, updates the row and rewrites the
    // file. Failures after the rename undo it, so the row and the file keep agreeing on the name.
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const fs::path dir = common::ObtenDirTrabajo();
    const std::string viejo = viejoDado;
    // A change of letter case alone renames nothing: the record does not store it.
    const std::string nuevo = plataforma::IgualesSinMayusculas(viejo, nuevoDado) ? viejo : nuevoDado;
    switch (RenombraFicheroPlano(dir, viejo, nuevo)) {
    case RenombreFichero::Hecho: break;
    case RenombreFichero::SinNombre: FicheroRechazado(420, nuevo); return false;
    case RenombreFichero::Existe: FicheroRechazado(421, nuevo); return false;
    case RenombreFichero::NoValido: FicheroRechazado(422, nuevo); return false;
    case RenombreFichero::SinOrigen: FicheroRechazado(423, viejo); return false;
    case RenombreFichero::Otro:
        Aviso(TextoConValores(424, {viejo, nuevo}));
        edFichero->setFocus();
        edFichero->selectAll();
        return false;
    }
    auto deshazRenombre = [&] {
        if (nuevo != viejo)
            RenombraFicheroPlano(dir, nuevo, viejo);
    };

    common::Plano plano;
    // An unreadable plan gets its old file name back and the dialog stays open; nothing has been
    // written to the database yet.
    if (!Leido(common::LeeFicheroPlano(&plano, dir / nuevo))) {
        deshazRenombre();
        Aviso(common::TextoPorId(811));
        return false;
    }
    // Copied before the form's texts go in: `reescribe` needs the old contents if the database
    // copy fails after the file was written.
    const common::Plano original = plano;
    // With "Planta" stored, typing "PLANTA" leaves the stored text as it was, while "Planta 2"
    // replaces it.
    TomaSiDistinto(plano.nombre, S(edNombre));
    TomaSiDistinto(plano.fichero, nuevo);
    TomaSiDistinto(plano.descripcion, S(edDescripcion));
    // Held apart from plano and handed only to the database call.
    const std::string observaciones = S(edObservaciones);

    const auto registra = [&] { return m->ModificaPlano(&plano, observaciones); };
    const auto reescribe = [&] { common::EscribeFicheroPlano(&original, dir / nuevo); };
    if (!GrabaPlano(m, registra, plano, dir / nuevo, reescribe)) {
        // Comes after GrabaPlano, whose undo writes the original contents to dir / nuevo. Renaming
        // back first would make that undo create a second file under the new name.
        deshazRenombre();
        FalloBaseDatos();
        return true;
    }
    // If the edited plan is the current one, it is loaded again from the rewritten file; otherwise
    // the copy in memory would keep the old name and texts.
    if (plataforma::IgualesSinMayusculas(plano.id, common::ObtenPlanoActual()->id))
        projectdb::CargaPlano(nuevo);
    common::Proyecto* p = common::ObtenProyectoActual();
    // The list is not rebuilt here as it is in Duplica and Crea; only the file name of the
    // matching entry changes.
    for (common::EntradaPlano& e : p->planos)
        if (e.fichero == viejo)
            e.fichero = nuevo;
    p->modificado = 1;
    return true;
}

bool TFormInfoPlano::Duplica(const std::string& viejo, const std::string& nuevo)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const fs::path dir = common::ObtenDirTrabajo();
    // Refusing an existing file protects it twice: the copy cannot replace it, and the clean-up
    // further down, which removes dir / nuevo, can only hit the file made here.
    if (ExisteFicheroPlano(dir, nuevo)) {
        FicheroRechazado(810, nuevo);
        return false;
    }
    if (common::CopiaFichero(dir / viejo, dir / nuevo) != 0) {
        FicheroRechazado(812, nuevo);
        return false;
    }
    std::error_code ec;
    common::Plano plano;
    if (!Leido(common::LeeFicheroPlano(&plano, dir / nuevo))) {
        // The copy is nobody's plan: it goes.
        fs::remove(dir / nuevo, ec);
        Aviso(common::TextoPorId(811));
        return false;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    // Saved before NuevoIdPlano replaces it, because CopiaTramosPlano needs both the source and
    // the new id.
    const std::string idViejo = plano.id;
    common::NuevoIdPlano(&p->planos, &plano);
    TomaSiDistinto(plano.nombre, S(edNombre));
    TomaSiDistinto(plano.fichero, nuevo);
    TomaSiDistinto(plano.descripcion, S(edDescripcion));
    // The copies of the placed products are new products of the new plan.
    for (common::ProductoColocado& c : plano.productos)
        c.id.clear();
    const std::string observaciones = S(edObservaciones);

    // After the first failure the remaining steps are skipped. The row is inserted before the
    // steps that work on the new plan's id. The file is written after the calls that receive
    // &plano, so any change they make to it reaches the file.
    bool bien = m && Paso([&] { return m->InsertaPlano(&plano, observaciones); });
    bien = bien && Paso([&] { return m->SincronizaPlano(&plano) != -1; });
    bien = bien && Paso([&] { return m->CopiaTramosPlano(idViejo, plano.id) == 0; });
    bien = bien && Paso([&] { return projectdb::ExportaProductosDbf(*m) != -1; });
    bien = bien && common::EscribeFicheroPlano(&plano, dir / nuevo) == 0;
    if (bien) {
        AvisaReleerCatalogo();
        bien = GuardaBase(*m);
    }
    // Takes everything back: the base from its work copy, the references read again after that,
    // and the copied file removed. The base must be restored before RecargaReferencias, or the
    // reload would run against the failed state.
    if (!bien) {
        if (m)
            RestauraBase(*m);
        projectdb::RecargaReferencias();
        fs::remove(dir / nuevo, ec);
        FalloBaseDatos();
        return true;
    }
    projectdb::GuardaReferenciasEnTrabajo();
    RehaceListaPlanos(m, p);
    // From here on the form refers to the copy, no longer to the source plan.
    idPlanoEditado_ = plano.id;
    p->modificado = 1;
    return true;
}

bool TFormInfoPlano::Crea(const std::string& nuevo)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const fs::path dir = common::ObtenDirTrabajo();
    // As in Duplica, this check is what lets `borra` delete dir / nuevo without touching another
    // plan's file.
    if (ExisteFicheroPlano(dir, nuevo)) {
        FicheroRechazado(810, nuevo);
        return false;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    common::Plano plano;
    // Supplies the new plan's starting values; the form's texts then replace those that differ by
    // more than letter case.
    common::NuevoPlano(p, &plano);
    TomaSiDistinto(plano.nombre, S(edNombre));
    TomaSiDistinto(plano.descripcion, S(edDescripcion));
    TomaSiDistinto(plano.fichero, nuevo);
    const std::string observaciones = S(edObservaciones);

    const auto registra = [&] { return m->InsertaPlano(&plano, observaciones); };
    // No file existed under this name before, so undoing the write means deleting it, where
    // Modifica has to put old contents back.
    const auto borra = [&] {
        std::error_code ec;
        fs::remove(dir / nuevo, ec);
    };
    if (!GrabaPlano(m, registra, plano, dir / nuevo, borra)) {
        FalloBaseDatos();
        return true;
    }
    // Done after GrabaPlano has succeeded, since the list is read from the work folder, which by
    // then has the new file and the updated base.
    RehaceListaPlanos(m, p);
    p->modificado = 1;
    idPlanoEditado_ = plano.id;
    return true;
}

} // namespace mainwindow
