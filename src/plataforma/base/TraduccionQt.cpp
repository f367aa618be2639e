#include "plataforma/base/TraduccionQt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <memory>

namespace plataforma {

namespace {

// Owned by the application object, so it never outlives it.
QPointer<QTranslator>& Actual()
{
    static QPointer<QTranslator> traductor;
    return traductor;
}

} // namespace

bool PonTraduccionQt(std::string_view codigoIdioma)
{
    QCoreApplication* aplicacion = QCoreApplication::instance();
    if (!aplicacion)
        return false;
    if (QTranslator* anterior = Actual()) {
        QCoreApplication::removeTranslator(anterior);
        std::unique_ptr<QTranslator> fuera(anterior);
    }
    const QString codigo = QString::fromUtf8(codigoIdioma.data(), static_cast<qsizetype>(codigoIdioma.size())).toLower();
    // Only a plain language code names a file: nothing else reaches the path.
    if (codigo.isEmpty() || codigo == QLatin1String("en"))
        return false;
    for (QChar c : codigo) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return false;
    }
    // The exact file only: Qt's fallback would strip "_<code>" and try a bare "qtbase".
    const QString fichero =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + codigo + QStringLiteral(".qm");
    auto traductor = std::make_unique<QTranslator>();
    if (!QFileInfo(fichero).isFile() || !traductor->load(fichero) || !QCoreApplication::installTranslator(traductor.get()))
        return false;
    traductor->setParent(aplicacion);
    Actual() = traductor.release();
    return true;
}

} // namespace plataforma
