#include "plataforma/impresion/PartesPdf.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

namespace plataforma {

namespace fs = std::filesystem;

bool AnadePaginasPdf(const fs::path& destino, const std::vector<fs::path>& partes, bool sustituye)
{
    // The joined file replaces the destination only when it is written whole.
    EscrituraAtomica salida(destino);
    const fs::path temporal = salida.Ruta();
    if (temporal.empty())
        return false;
    try {
        // Written in place (a folder that takes no other file): its pages are read first,
        // from memory that lasts as long as the document that refers to it.
        std::string previo;
        QPDF unido;
        std::error_code e;
        if (sustituye)
            unido.emptyPDF();
        else if (temporal == destino && LeeFichero(destino, previo))
            unido.processMemoryFile(destino.c_str(), previo.data(), previo.size());
        else if (temporal != destino && fs::exists(destino, e))
            unido.processFile(destino.c_str());
        else
            unido.emptyPDF();
        QPDFPageDocumentHelper paginas(unido);
        // The pages keep referring to their own documents until the result is written.
        std::vector<std::unique_ptr<QPDF>> origenes;
        for (const fs::path& parte : partes) {
            origenes.push_back(std::make_unique<QPDF>());
            origenes.back()->processFile(parte.c_str());
            for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(*origenes.back()).getAllPages())
                paginas.addPage(p, false);
        }
        // The writer leaves its last bytes to the close, whose failure (a disk that filled)
        // it does not see: the file is closed here.
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(temporal.c_str(), "wbe"), &std::fclose);
        if (!f)
            return false;
        QPDFWriter w(unido, temporal.c_str(), f.get(), false);
        w.write();
        if (std::fflush(f.get()) != 0 || std::ferror(f.get()) != 0 || std::fclose(f.release()) != 0)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return salida.Confirma();
}

namespace {

// The extension the numbered files beside a PDF file take: the file's own, else ".pdf".
std::string ExtensionPartes(const fs::path& fichero)
{
    const std::string ext = fichero.extension().string();
    return ext.empty() ? ".pdf" : ext;
}

} // namespace

fs::path NombrePdfLibre(const fs::path& fichero)
{
    const std::string base = fichero.stem().string();
    const fs::path carpeta = fichero.parent_path();
    const std::string ext = ExtensionPartes(fichero);
    for (int n = 2;; ++n) {
        const auto candidato = carpeta / (base + "_" + std::to_string(n) + ext);
        if (!fs::exists(candidato))
            return candidato;
    }
}

PartesPdf::PartesPdf(fs::path fichero) : fichero_(std::move(fichero))
{
    for (const auto& [n, p] : Numeradas())
        previas_.insert(p);
}

std::vector<std::pair<int, fs::path>> PartesPdf::Numeradas() const
{
    std::vector<std::pair<int, fs::path>> r;
    const std::string prefijo = fichero_.stem().string() + "_";
    const std::string ext = ExtensionPartes(fichero_);
    std::error_code e;
    const fs::path carpeta = fichero_.parent_path().empty() ? fs::path(".") : fichero_.parent_path();
    for (fs::directory_iterator i(carpeta, e), fin; !e && i != fin; i.increment(e)) {
        const std::string nombre = i->path().filename().string();
        if (nombre.size() <= prefijo.size() + ext.size() || nombre.compare(0, prefijo.size(), prefijo) != 0
            || nombre.compare(nombre.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string numero = nombre.substr(prefijo.size(), nombre.size() - prefijo.size() - ext.size());
        if (numero.size() > 6 || !std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        r.emplace_back(std::stoi(numero), i->path());
    }
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<fs::path> PartesPdf::Nuevas() const
{
    std::vector<fs::path> r;
    for (const auto& [n, p] : Numeradas())
        if (!previas_.count(p))
            r.push_back(p);
    return r;
}

bool PartesPdf::Une(bool sustituye)
{
    return UneEn(fichero_, sustituye);
}

bool PartesPdf::UneEn(const fs::path& destino, bool sustituye)
{
    const std::vector<fs::path> partes = Nuevas();
    if (partes.empty())
        return true;
    if (!AnadePaginasPdf(destino, partes, sustituye))
        return false;
    std::error_code e;
    for (const fs::path& parte : partes)
        fs::remove(parte, e);
    return true;
}

} // namespace plataforma
