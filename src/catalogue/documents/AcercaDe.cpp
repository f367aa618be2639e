/*
 * Builds the fixed-size about window in its constructor and centres it on the primary screen. Two
 * small helpers create the labels: one places a label by its left edge, the other by its right
 * edge once its text is known. Captions come from the language table through PonTextosIdioma,
 * while version, market and web address come from the program, its configuration and the
 * installation file. The captions can therefore be set again without touching the data.
 */
#include "catalogue/documents/AcercaDe.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Instalacion.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace catalogue {

namespace {

// The parent owns the label, so nobody deletes it by hand. A pixeles of 0 keeps the font size the
// label already has.
QLabel* Etiqueta(QWidget* padre, const char* nombre, int x, int y, int pixeles, bool negrita)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    QFont f = l->font();
    if (pixeles > 0)
        f.setPixelSize(pixeles);
    f.setBold(negrita);
    l->setFont(f);
    l->move(x, y);
    return l;
}

// A bold data label whose right edge stays where the form puts it.
QLabel* Dato(QWidget* padre, const char* nombre, int derecha, int y, const std::string& texto)
{
    QLabel* l = Etiqueta(padre, nombre, 0, y, 0, true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setText(QString::fromStdString(texto));
    l->adjustSize();
    // The width is only right after the text is set and adjustSize has run. With a right edge of
    // 505 and a width of 60, the label ends up at x = 445.
    l->move(derecha - l->width(), y);
    return l;
}

} // namespace

TfrmAcercaDe::TfrmAcercaDe(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setFixedSize(515, 186);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(p);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("LogoBrenhart"));
    logo->setGeometry(193, 8, 145, 28);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(QStringLiteral(":/catalogo/logo_brenhart.png")));
    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("Image1"));
    imagen->setGeometry(8, 8, 169, 169);
    imagen->setPixmap(QPixmap(QStringLiteral(":/catalogo/acerca.png")));

    lblCatalogo_ = Etiqueta(this, "lblCatalogo", 193, 48, 19, true);
    lblVersionPrograma_ = Etiqueta(this, "lblVersionProgama", 193, 80, 13, false);
    lblVersionBase_ = Etiqueta(this, "lblVersionBase", 194, 104, 0, false);
    lblMercado_ = Etiqueta(this, "lblMercado", 193, 128, 0, false);
    lblWeb = Etiqueta(this, "lblWeb", 193, 160, 0, false);
    // The address does not depend on the language, so it is set here once and not in
    // PonTextosIdioma.
    lblWeb->setText(QString::fromStdString(LeeInstalacion(FicheroPrograma(kFicheroCfg)).web));
    lblWeb->adjustSize();
    btnCerrar_ = new QPushButton(this);
    btnCerrar_->setObjectName(QStringLiteral("btnCerrar"));
    btnCerrar_->setGeometry(389, 156, 121, 25);
    connect(btnCerrar_, &QPushButton::clicked, this, &QDialog::close);

    // Must come after the caption labels and the button are created, because it uses their
    // pointers unchecked.
    PonTextosIdioma();
    const ConfiguracionCatalogo& c = ObtenConfiguracion();
    lblDatoVersionPrograma = Dato(this, "lblDatoVersionPrograma", 505, 80, kVersionPrograma);
    lblDatoVersionBase = Dato(this, "lblDatoVersionBase", 505, 104, c.VersionBase);
    lblDatoMercado = Dato(this, "lblDatoMercado", 506, 128, c.Mercado);
    // Without a primary screen the window is simply not moved. The centre of the 515 by 186 window
    // is (257, 92), so a screen centre of (960, 520) puts its corner at (703, 428).
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

// Reads the language table at the time of the call, so after another language is loaded it has to
// be called again for an open window to change.
void TfrmAcercaDe::PonTextosIdioma()
{
    setWindowTitle(QString::fromStdString(TextoIdioma(271)));
    const std::pair<QLabel*, int> etiquetas[] = {
        {lblCatalogo_, 272}, {lblVersionPrograma_, 273}, {lblVersionBase_, 274}, {lblMercado_, 275}};
    for (const auto& [l, n] : etiquetas) {
        l->setText(QString::fromStdString(TextoIdioma(n)));
        // Each language has texts of different length, and without this a longer one would be cut
        // at the old width.
        l->adjustSize();
    }
    btnCerrar_->setText(QString::fromStdString(TextoIdioma(276)));
}

} // namespace catalogue
