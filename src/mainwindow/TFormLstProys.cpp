/*
 * Two dialogs built in code: one lists projects for the user to pick from, the other asks for a
 * projects folder when the present one cannot be used. Both report through the code given to
 * done(), and the caller then reads the chosen name, entry or folder from the accessors. The list
 * dialog shows entries it does not own, and a row number is its only link back to an entry. The
 * folder dialog stays open, with a new message, until a folder passes the check or the user gives
 * up.
 */
#include "mainwindow/TFormLstProys.h"

#include "mainwindow/TFormPrincipal.h"

#include "common/Configuracion.h"
#include "common/DatosGenerales.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace mainwindow {

namespace {

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// Keeps at most 1023 bytes, so a text of 1100 loses its last 77. Both strings given to the folder
// dialog pass through it, and so does each folder taken from the chooser.
std::string Corta(std::string s)
{
    if (s.size() > 1023)
        s.resize(1023);
    return s;
}

} // namespace

// --- project list ------------------------------------------------------------------

TFormLstProys::TFormLstProys(QWidget* parent, common::ListaEntradasProyecto* lista, const std::string& etiqueta,
                             const std::string& titulo, bool ocultarNuevo)
    : QDialog(parent), lista_(lista)
{
    setObjectName(QStringLiteral("FormLstProys"));
    setWindowTitle(QString::fromStdString(titulo));
    auto* l = new QVBoxLayout(this);
    auto* gbTitulo = new QGroupBox(T(1068), this);
    gbTitulo->setObjectName(QStringLiteral("gbTitulo"));
    auto* gl = new QHBoxLayout(gbTitulo);
    lbUbicacion = new QLabel(gbTitulo);
    lbUbicacion->setObjectName(QStringLiteral("lbUbicacion"));
    // Plain text, so that a folder name with markup characters in it is shown as written.
    lbUbicacion->setTextFormat(Qt::PlainText);
    lbUbicacion->setText(
        QString::fromStdString(common::ObtenPathProy().value_or(common::ObtenDirProyectos()).string()));
    gl->addWidget(lbUbicacion, 1);
    auto glifo = [&](QPushButton*& b, const char* nombre, QStyle::StandardPixmap icono, int pista) {
        b = new QPushButton(gbTitulo);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setFixedSize(23, 23);
        b->setToolTip(T(pista));
        // A push button in a QDialog is auto-default and would take Enter while it has the focus;
        // switched off here, Enter stays with bitbtAceptar.
        b->setAutoDefault(false);
        gl->addWidget(b);
    };
    glifo(bitbtExplorar, "bitbtExplorar", QStyle::SP_DirOpenIcon, 1069);
    glifo(bitbtDirProys, "bitbtDirProys", QStyle::SP_DirHomeIcon, 1070);
    glifo(bitbtProyNuevo, "bitbtProyNuevo", QStyle::SP_FileIcon, 1071);
    bitbtProyNuevo->setVisible(!ocultarNuevo);
    l->addWidget(gbTitulo);

    auto* lbTitLista = new QLabel(QString::fromStdString(etiqueta), this);
    lbTitLista->setObjectName(QStringLiteral("lbTitLista"));
    l->addWidget(lbTitLista);
    lbxProys = new QListWidget(this);
    lbxProys->setObjectName(QStringLiteral("lbxProys"));
    lbxProys->setMinimumSize(360, 220);
    l->addWidget(lbxProys, 1);

    auto* botones = new QHBoxLayout;
    bitbtAceptar = new QPushButton(T(486), this);
    bitbtAceptar->setObjectName(QStringLiteral("bitbtAceptar"));
    bitbtAceptar->setDefault(true);
    bitbtCancelar = new QPushButton(T(488), this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
    botones->addStretch();
    botones->addWidget(bitbtAceptar);
    botones->addWidget(bitbtCancelar);
    l->addLayout(botones);

    connect(bitbtAceptar, &QPushButton::clicked, this, [this] { bitbtAceptarClick(); });
    connect(lbxProys, &QListWidget::itemDoubleClicked, this, [this] { bitbtAceptarClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { done(Nada); });
    connect(bitbtProyNuevo, &QPushButton::clicked, this, [this] { done(Nuevo); });
    connect(bitbtDirProys, &QPushButton::clicked, this, [this] { bitbtDirProysClick(); });
    connect(bitbtExplorar, &QPushButton::clicked, this, [this] { bitbtExplorarClick(); });
    Llena(true);
}

// Adds the rows in the order of lista_, which TomaSeleccion relies on to get from a row back to
// its entry; sorting or filtering here would break that link. A null list leaves the widget empty.
void TFormLstProys::Llena(bool seleccionaPrimera)
{
    lbxProys->clear();
    if (!lista_)
        return;
    // Counts each name first, so that the second pass knows which ones repeat: two projects called
    // Casa in c1 and c2 become "Casa (c1)" and "Casa (c2)", while a single Casa stays bare.
    std::map<std::string, int> veces;
    for (const common::EntradaProyecto& e : *lista_)
        ++veces[e.nombre];
    // Projects of one name are told apart by their folders.
    for (const common::EntradaProyecto& e : *lista_) {
        const std::string linea = veces[e.nombre] > 1 ? e.nombre + " (" + e.carpeta + ")" : e.nombre;
        lbxProys->addItem(QString::fromStdString(linea));
    }
    if (seleccionaPrimera && lbxProys->count() > 0)
        lbxProys->setCurrentRow(0);
}

// Read back from the label, which this class writes at construction and in bitbtDirProysClick. A
// folder picked with Explorar does not change it; DirectorioElegido gives that one.
std::string TFormLstProys::Ubicacion() const
{
    return lbUbicacion->text().toStdString();
}

void TFormLstProys::keyPressEvent(QKeyEvent* e)
{
    // QDialog would end with its own rejected code, 0, which is none of the three codes callers of
    // this dialog expect.
    if (e->key() == Qt::Key_Escape) {
        done(Nada);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormLstProys::TomaSeleccion()
{
    QListWidgetItem* item = lbxProys->currentItem();
    if (!item || !item->isSelected())
        return;
    // The name is the row's text, so it includes the folder in brackets when names repeat; the
    // entry itself identifies the project without that addition.
    nombreElegido_ = item->text().toStdString();
    // EnesimoLista counts from 1 and the widget from 0: row 0 asks for element 1.
    elementoElegido_ = lista_ ? lista_->EnesimoLista(lbxProys->currentRow() + 1) : nullptr;
}

void TFormLstProys::bitbtAceptarClick()
{
    TomaSeleccion();
    done(nombreElegido_ ? Abrir : Nada);
}

void TFormLstProys::bitbtDirProysClick()
{
    common::DatosGenerales* d = common::ObtenDatosGenerales();
    // The assignment destroys the previous shared list, which lista_ may have been pointing at, so
    // lista_ is set to the new one before Llena reads it.
    d->proyectos = std::make_unique<common::ListaEntradasProyecto>(common::ListaProyectosDir(common::ObtenDirProyectos()));
    lista_ = d->proyectos.get();
    directorioElegido_ = common::ObtenDirProyectos();
    lbUbicacion->setText(QString::fromStdString(common::ObtenDirProyectos().string()));
    // No row is selected after the change of folder; the user has to pick one.
    Llena(false);
}

void TFormLstProys::bitbtExplorarClick()
{
    // Cleared first, so that cancelling the chooser or picking a refused folder leaves no chosen
    // folder behind. In both cases the dialog stays open.
    directorioElegido_.reset();
    const auto ruta = plataforma::DialogosActuales().Carpeta(
        windowTitle().toStdString(), common::ObtenPathProy().value_or(common::ObtenDirProyectos()));
    if (!ruta)
        return;
    common::Proyecto leido;
    const int r = common::LeeFicheroProyecto(*ruta / "PROY.DAT", &leido);
    // Results 0 and 5 are both accepted as a project folder; any other shows message 450 with the
    // path.
    if (r != 0 && r != 5) {
        plataforma::CajaMensaje(common::TextoConValor(450, ruta->string()), common::TextoPorId(8),
                                plataforma::MB_ICONEXCLAMATION);
        return;
    }
    directorioElegido_ = *ruta;
    // Ends with Abrir without taking a row from the list: here the choice is in DirectorioElegido.
    done(Abrir);
}

// --- invalid projects folder ---------------------------------------------------------

namespace {

// The text's own lines stay whole up to a width a screen holds; only a longer one (a deep
// path) is wrapped.
void AnchoLineas(QLabel* etiqueta)
{
    // With lines of 200 and 320 pixels the minimum is 320; a path line of 900 is held to 560 and
    // wraps.
    int ancho = 0;
    for (const QString& linea : etiqueta->text().split(QLatin1Char('\n')))
        ancho = std::max(ancho, etiqueta->fontMetrics().horizontalAdvance(linea));
    etiqueta->setMinimumWidth(std::min(ancho, 560));
}

} // namespace

// Codes 1 to 6 map to texts 308 to 313, so code 3 gives 310, and any other code falls to 314. Code
// 1 with an empty folder is tested first and gives 501 instead of 308.
std::string TextoDirectorioNoValido(int codigo, const std::string& directorio)
{
    // An empty folder is one never defined: that has its own text.
    const int id = codigo == 1 && directorio.empty() ? 501 : codigo >= 1 && codigo <= 6 ? 307 + codigo : 314;
    return common::TextoConValor(id, directorio);
}

TFormDirProyNoValidoCambiar::TFormDirProyNoValidoCambiar(QWidget* parent, const std::optional<std::string>& directorio,
                                                         const std::optional<std::string>& texto)
    : QDialog(parent), texto_(Corta(texto.value_or(std::string()))),
      directorio_(Corta(directorio.value_or(std::string())))
{
    setObjectName(QStringLiteral("FormDirProyNoValidoCambiar"));
    setWindowTitle(T(8));
    auto* l = new QVBoxLayout(this);
    lbTexto = new QLabel(QString::fromStdString(texto_), this);
    lbTexto->setObjectName(QStringLiteral("lbTexto"));
    lbTexto->setTextFormat(Qt::PlainText);
    lbTexto->setWordWrap(true);
    AnchoLineas(lbTexto);
    l->addWidget(lbTexto);
    auto* botones = new QHBoxLayout;
    bitbtCambiarDir = new QPushButton(T(926), this);
    bitbtCambiarDir->setObjectName(QStringLiteral("bitbtCambiarDir"));
    bitbtCancelar = new QPushButton(T(488), this);
    bitbtCancelar->setObjectName(QStringLiteral("bitbtCancelar"));
    bitbtCerrar = new QPushButton(T(927), this);
    bitbtCerrar->setObjectName(QStringLiteral("bitbtCerrar"));
    botones->addStretch();
    botones->addWidget(bitbtCambiarDir);
    botones->addWidget(bitbtCancelar);
    botones->addWidget(bitbtCerrar);
    l->addLayout(botones);
    // At start-up, with no main window yet, the program can only be closed or given a folder.
    const bool hayPrincipal = FormPrincipal() != nullptr;
    bitbtCerrar->setVisible(!hayPrincipal);
    bitbtCancelar->setVisible(hayPrincipal);
    connect(bitbtCambiarDir, &QPushButton::clicked, this, [this] { bitbtCambiarDirClick(); });
    connect(bitbtCancelar, &QPushButton::clicked, this, [this] { done(Cancelado); });
    connect(bitbtCerrar, &QPushButton::clicked, this, [this] { done(Cerrar); });
}

void TFormDirProyNoValidoCambiar::bitbtCambiarDirClick()
{
    // The chooser comes over the dialog, which stays open for another choice.
    directorio_ = Corta(common::ObtenDirProyectos().string());
    const auto elegido = plataforma::DialogosActuales().Carpeta(common::TextoPorId(152), directorio_);
    // Cancelling the chooser ends the whole dialog, not just the choice.
    if (!elegido) {
        done(Cancelado);
        return;
    }
    // Cut before the check, so that the folder checked is the very one stored and written below.
    directorio_ = Corta(elegido->string());
    const int codigo = common::CompruebaDirectorio(directorio_);
    if (codigo != 0) {
        texto_ = TextoDirectorioNoValido(codigo, directorio_);
        lbTexto->setText(QString::fromStdString(texto_));
        AnchoLineas(lbTexto);
        return;
    }
    // The folder is set for the running program and also written to the configuration file, so
    // that it outlasts the session. This point is reached only with code 0.
    common::CambiaDirProyectos(directorio_);
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", directorio_);
    plataforma::CajaMensaje(common::TextoConValor(157, directorio_), common::TextoPorId(152), plataforma::MB_OK);
    done(Elegido);
}

} // namespace mainwindow
