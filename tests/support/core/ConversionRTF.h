#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <filesystem>
#include <string>

// An RTF document converted by the word processor the tests use to the format of
// `extension` ("pdf", "fodt"...), run headless with a home and a profile of its own beside
// the document so that no other instance or setting interferes. The converted file's path,
// or an empty one (with a test failure) when the conversion gave none.
inline std::filesystem::path ConvierteRTF(const std::filesystem::path& rtf, const std::string& extension,
                                          int segundos = 240)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "soffice is installed by scripts/install-deps.sh";
        return {};
    }
    const std::filesystem::path carpeta = rtf.parent_path();
    std::filesystem::create_directories(carpeta / "home");
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("HOME", QString::fromStdString((carpeta / "home").string()));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(soffice, {"-env:UserInstallation=file://" + QString::fromStdString((carpeta / "perfil").string()),
                      "--headless", "--norestore", "--convert-to", QString::fromStdString(extension), "--outdir",
                      QString::fromStdString(carpeta.string()), QString::fromStdString(rtf.string())});
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "soffice did not end in " << segundos << " s";
    }
    std::filesystem::path convertido = rtf;
    convertido.replace_extension("." + extension);
    if (!std::filesystem::exists(convertido)) {
        ADD_FAILURE() << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
        return {};
    }
    return convertido;
}

inline std::filesystem::path ConvierteRTFaPDF(const std::filesystem::path& rtf, int segundos = 240)
{
    return ConvierteRTF(rtf, "pdf", segundos);
}
