/*
 * Builds a modal folder chooser from the texts and starting values of a request, and reads the
 * answer back from its widgets. The constructor stacks the folder tree, the name box and the
 * buttons, whose signals only accept or reject the dialog. Eleccion takes the current tree row and
 * the typed name as they stand, so the caller asks for it after the dialog is accepted.
 */
#include "plataforma/ui/DialogoCarpetaNueva.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace plataforma {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

DialogoCarpetaNueva::DialogoCarpetaNueva(const PeticionCarpetaNueva& p, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoCarpetaNueva"));
    setWindowTitle(Q(p.titulo));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(Q(p.etiquetaCarpetas), this));

    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modelo_->setReadOnly(true);
    modelo_->setRootPath(QStringLiteral("/"));
    arbol = new QTreeView(this);
    arbol->setObjectName(QStringLiteral("arbol"));
    arbol->setModel(modelo_);
    // Column 0 holds the folder name; the model's others, such as size and date, are hidden.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        arbol->hideColumn(c);
    arbol->header()->hide();
    arbol->setMinimumSize(320, 260);
    // The model reads folders in the background: the initial one is selected at once
    // and shown again as its parents come in.
    const QString inicial = QString::fromStdString(p.inicial.string());
    const QModelIndex indice = modelo_->index(inicial);
    // A starting path the model cannot find gives an invalid index, and nothing is selected here.
    if (indice.isValid()) {
        arbol->setCurrentIndex(indice);
        connect(modelo_, &QFileSystemModel::directoryLoaded, this, [this, inicial](const QString& carpeta) {
            const QModelIndex i = modelo_->index(inicial);
            // Only a folder on the way to the initial one matters: for "/home/x", loading "/home"
            // scrolls again. Once the user has selected another folder, the view is left where it
            // is.
            if (i.isValid() && (inicial == carpeta || inicial.startsWith(carpeta))) {
                if (arbol->currentIndex() == i)
                    arbol->scrollTo(i, QAbstractItemView::PositionAtCenter);
            }
        });
        arbol->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    }
    l->addWidget(arbol, 1);

    l->addWidget(new QLabel(Q(p.etiquetaNombre), this));
    edNombre = new QLineEdit(Q(p.nombre), this);
    edNombre->setObjectName(QStringLiteral("edNombre"));
    edNombre->selectAll();
    l->addWidget(edNombre);

    auto* botones = new QDialogButtonBox(this);
    // An empty caption in the request falls back to "OK" here and to "Cancel" below.
    QPushButton* aceptar = botones->addButton(Q(p.aceptar.empty() ? std::string("OK") : p.aceptar),
                                              QDialogButtonBox::AcceptRole);
    botones->addButton(Q(p.cancelar.empty() ? std::string("Cancel") : p.cancelar), QDialogButtonBox::RejectRole);
    aceptar->setDefault(true);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botones);
    // With its text already selected, the first key typed replaces the suggested name.
    edNombre->setFocus();
}

CarpetaNueva DialogoCarpetaNueva::Eleccion() const
{
    CarpetaNueva r;
    const QModelIndex i = arbol->currentIndex();
    // With no current row the answer is the root, the same folder the model starts from.
    r.carpeta = i.isValid() ? std::filesystem::path(modelo_->filePath(i).toStdString()) : std::filesystem::path("/");
    r.nombre = edNombre->text().toStdString();
    return r;
}

} // namespace plataforma
