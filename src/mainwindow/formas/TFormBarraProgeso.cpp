/*
 * A small progress window that the database layers drive through projectdb::BarraProgreso: Muestra
 * opens it at zero and Avanza moves it on by one step.
 */
#include "mainwindow/formas/TFormBarraProgeso.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace mainwindow {

TFormBarraProgeso::TFormBarraProgeso(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormBarraProgeso");
    setWindowTitle("VELMO");
    setFixedSize(350, 179);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(56, 60, 238, 17);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 96, 318, 40);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
}

void TFormBarraProgeso::Muestra(int maximo)
{
    ProgressBar1->setRange(0, maximo);
    ProgressBar1->setValue(0);
    show();
    // Paints at once, because long work in the caller may not return to the event loop.
    repaint();
}

void TFormBarraProgeso::Avanza(const std::string& texto)
{
    Label1->setText(QString::fromStdString(texto));
    // Extra steps leave the bar full: with a maximo of 3, a fourth call changes only the text.
    if (ProgressBar1->value() < ProgressBar1->maximum())
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    repaint();
}

void InstalaBarraProgresoVentana()
{
    // The parent is looked up when a bar is requested, not when the factory is installed.
    projectdb::InstalaBarraProgreso(
        [] { return std::unique_ptr<projectdb::BarraProgreso>(std::make_unique<TFormBarraProgeso>(QApplication::activeWindow())); });
}

} // namespace mainwindow
