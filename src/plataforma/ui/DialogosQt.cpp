#include "plataforma/ui/DialogosQt.h"

#include "plataforma/impresion/PreparacionQt.h"
#include "plataforma/ui/DialogoCarpetaNueva.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace plataforma {

namespace {

QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString QRuta(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

QMessageBox::Icon Icono(unsigned estilo)
{
    switch (estilo & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton BotonQt(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// Hides again the widgets it watches whenever they are shown.
class OcultaAlMostrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            static_cast<QWidget*>(objeto)->hide();
        return false;
    }
};

// Names the sides group of the print dialog with Qt's own, translated, texts.
class NombraCaras : public QObject {
public:
    explicit NombraCaras(QGroupBox* grupo) : QObject(grupo), grupo_(grupo) {}

    void Nombra()
    {
        grupo_->setTitle(QCoreApplication::translate("QPrintSettingsOutput", "Duplex Printing"));
        const std::pair<const char*, const char*> textos[] = {
            {"noDuplex", "None"}, {"duplexLong", "Long side"}, {"duplexShort", "Short side"}};
        for (const auto& [nombre, texto] : textos)
            if (auto* b = grupo_->findChild<QAbstractButton*>(QLatin1String(nombre)))
                b->setText(QCoreApplication::translate("QPrintSettingsOutput", texto));
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            Nombra();
        return false;
    }

private:
    QGroupBox* grupo_;
};

} // namespace

void OfreceSoloLoQueSeCumple(QPrintDialog& d)
{
    // Every page is printed, in order: no range, selection, current page, page set or
    // reverse order is offered.
    d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                 | QAbstractPrintDialog::PrintCollateCopies);
    // The dialog shows its range group again when its options are opened: kept hidden.
    auto* oculta = new OcultaAlMostrar(&d);
    for (const char* nombre : {"gbPrintRange", "reverse"})
        if (QWidget* w = d.findChild<QWidget*>(QLatin1String(nombre))) {
            w->setVisible(false);
            w->installEventFilter(oculta);
        }
    // A printer's driver names the sides choice in its own words, in English whatever the
    // program's language: the choice is the job's own (one side, long or short edge), so it
    // keeps Qt's names, which Qt translates, whenever it is shown or the printer changes.
    if (auto* grupo = d.findChild<QGroupBox*>(QStringLiteral("duplex"))) {
        auto* nombra = new NombraCaras(grupo);
        grupo->installEventFilter(nombra);
        if (auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers")))
            QObject::connect(printers, &QComboBox::currentIndexChanged, nombra, &NombraCaras::Nombra);
        nombra->Nombra();
    }
}

void OfrecePropiedadesQueSeCumplen(QWidget& propiedades)
{
    // Several pages on a sheet are not honoured; margins are not kept with the set-up; the
    // pages are printed portrait whatever the orientation (see AplicaAjustes).
    if (auto* grupo = propiedades.findChild<QWidget*>(QStringLiteral("pagesPerSheetButtonGroup")))
        grupo->hide();
    for (const char* dentro : {"topMargin", "reverseLandscape"})
        if (auto* control = propiedades.findChild<QWidget*>(QLatin1String(dentro)))
            if (QWidget* grupo = control->parentWidget())
                grupo->hide();
    // The queue's own options and the job options tabs never reach the job, which is handed
    // to the print system with the set-up's settings alone: only the page tab stays.
    if (auto* pestanas = propiedades.findChild<QTabWidget*>(QStringLiteral("tabs")))
        for (int i = 0; i < pestanas->count(); ++i)
            pestanas->setTabVisible(i, pestanas->widget(i)->objectName() == QLatin1String("tabPage"));
}

int DialogosQt::Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo)
{
    QMessageBox caja(Icono(estilo), Q(titulo), Q(texto), QMessageBox::NoButton,
                     QApplication::activeWindow());
    // Texts carry names and paths; never let one be taken for markup.
    caja.setTextFormat(Qt::PlainText);
    const std::vector<int> ids = BotonesDeEstilo(estilo);
    std::vector<std::pair<QAbstractButton*, int>> botones;
    for (const int id : ids)
        botones.emplace_back(caja.addButton(BotonQt(id)), id);
    caja.setDefaultButton(BotonQt(RespuestaPorDefecto(estilo)));
    // Escape answers Cancel where there is one; a lone OK is also its own escape.
    if (std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end())
        caja.setEscapeButton(BotonQt(IDCANCEL));
    else if (ids.size() == 1)
        caja.setEscapeButton(BotonQt(ids.front()));
    if (estilo & (MB_TOPMOST | MB_SYSTEMMODAL))
        caja.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    caja.exec();
    for (const auto& [boton, id] : botones)
        if (caja.clickedButton() == boton)
            return id;
    return std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end() ? IDCANCEL : RespuestaPorDefecto(estilo);
}

void DialogosQt::Pitido(unsigned)
{
    QApplication::beep();
}

std::optional<std::filesystem::path> DialogosQt::Fichero(const PeticionFichero& peticion)
{
    QFileDialog d(QApplication::activeWindow(), Q(peticion.titulo), QRuta(peticion.carpetaInicial));
    const bool guardar = peticion.tipo == TipoDialogoFichero::Guardar;
    d.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    if (guardar && !(peticion.opciones & OFN_OVERWRITEPROMPT))
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filtros = FiltrosQt(peticion.filtros);
    if (!filtros.isEmpty()) {
        d.setNameFilters(filtros);
        if (peticion.filtroInicial < static_cast<size_t>(filtros.size()))
            d.selectNameFilter(filtros[static_cast<qsizetype>(peticion.filtroInicial)]);
    }
    if (!peticion.nombreInicial.empty())
        d.selectFile(Q(peticion.nombreInicial));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(d.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> DialogosQt::Carpeta(std::string_view titulo,
                                                         const std::filesystem::path& inicial)
{
    const QString r = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(titulo), QRuta(inicial));
    if (r.isEmpty())
        return std::nullopt;
    return std::filesystem::path(r.toStdString());
}

namespace {

// The printer's own properties dialog starts from the printer's default paper: it is shown
// on the set-up's paper instead, with only what reaches the job.
class PapelEnPropiedades : public QObject {
public:
    explicit PapelEnPropiedades(QPageSize papel) : papel_(std::move(papel)) { qApp->installEventFilter(this); }
    ~PapelEnPropiedades() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !EsPropiedades(objeto))
            return false;
        OfrecePropiedadesQueSeCumplen(*static_cast<QWidget*>(objeto));
        if (papel_.isValid())
            if (auto* combo = objeto->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
                for (int i = 0; i < combo->count(); ++i)
                    if (combo->itemData(i).value<QPageSize>().isEquivalentTo(papel_)) {
                        combo->setCurrentIndex(i);
                        break;
                    }
        return false;
    }
    static bool EsPropiedades(const QObject* o) { return qstrcmp(o->metaObject()->className(), "QPrintPropertiesDialog") == 0; }

private:
    QPageSize papel_;
};

} // namespace

std::optional<PreparacionImpresora> DialogosQt::Impresora(const PreparacionImpresora& inicial)
{
    QPrinter impresora;
    AplicaPreparacion(impresora, inicial);
    QPrintDialog d(&impresora, QApplication::activeWindow());
    OfreceSoloLoQueSeCumple(d);
    // The dialog opens on a printer whatever the set-up: print-to-file is chosen again when
    // the set-up is a file.
    if (!inicial.fichero.empty())
        QTimer::singleShot(0, &d, [&d, &inicial] {
            auto* impresoras = d.findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fichero = d.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (impresoras && fichero && impresoras->count() > 0) {
                impresoras->setCurrentIndex(impresoras->count() - 1);
                fichero->setText(QRuta(inicial.fichero));
            }
        });
    const QPageSize papel = PapelDeCodigo(inicial.papel, inicial.anchoPapel, inicial.largoPapel);
    PapelEnPropiedades propiedades(papel);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // Unless the paper was chosen in the printer's properties, it is the set-up's.
    bool elegidoEnPropiedades = false;
    for (const QDialog* h : d.findChildren<QDialog*>())
        if (PapelEnPropiedades::EsPropiedades(h) && h->result() == QDialog::Accepted)
            elegidoEnPropiedades = true;
    if (!elegidoEnPropiedades && papel.isValid())
        impresora.setPageSize(papel);
    return PreparacionDe(impresora);
}

std::optional<CarpetaNueva> DialogosQt::EligeCreaCarpeta(const PeticionCarpetaNueva& peticion)
{
    DialogoCarpetaNueva d(peticion, QApplication::activeWindow());
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.Eleccion();
}

void InstalaDialogosQt()
{
    InstalaDialogos(std::make_unique<DialogosQt>());
}

QString PatronAmbosCasos(const QString& patron)
{
    QString r;
    for (const QChar c : patron) {
        const QChar mi = c.toLower(), ma = c.toUpper();
        if (mi != ma)
            r += QLatin1Char('[') + mi + ma + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

QStringList FiltrosQt(const std::vector<FiltroFichero>& filtros)
{
    QStringList r;
    for (const auto& f : filtros) {
        QStringList patrones;
        for (const QString& p : Q(f.patrones).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // "*.*" meant every file, even one without a dot.
            patrones << (t == QLatin1String("*.*") ? QStringLiteral("*") : PatronAmbosCasos(t));
        }
        r << Q(f.descripcion) + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return r;
}

} // namespace plataforma
