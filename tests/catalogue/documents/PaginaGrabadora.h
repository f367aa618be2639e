#pragma once

#include "catalogue/documents/HojaImpresion.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A page of the grid's own size (one device unit per virtual unit unless told) that
// records the texts with their font and the pictures' rectangles; every character is 10
// units wide. A metafile played on it shows as the transform its records are drawn with.
class PaginaGrabadora : public catalogue::PaginaImpresion, public plataforma::ContextoDibujo
{
public:
    struct Texto {
        int32_t x, y;
        std::string texto;
        int peso;
        bool subrayado;
        int32_t alto;
        bool tachado;
    };
    std::vector<Texto> textos;
    std::vector<plataforma::Rectangulo> imagenes;
    std::vector<QTransform> metaficheros; // one per metafile played
    int trabajos = 0;
    std::vector<std::string> nombres; // the jobs' names
    plataforma::Tamano tamano{4646, 6738};

    plataforma::ContextoDibujo& Contexto() override { return *this; }
    plataforma::Tamano Tamano() const override { return tamano; }
    bool IniciaTrabajo(const std::string& nombre) override
    {
        ++trabajos;
        nombres.push_back(nombre);
        return true;
    }
    void TerminaTrabajo() override {}

    double PuntosPorPulgadaX() const override { return 600; }
    double PuntosPorPulgadaY() const override { return 600; }
    void LineaA(int32_t, int32_t) override { Metafichero(); }
    void Polilinea(const std::vector<plataforma::Punto>&) override { Metafichero(); }
    void Poligono(const std::vector<plataforma::Punto>&) override { Metafichero(); }
    void DibujaRectangulo(const plataforma::Rectangulo&) override { Metafichero(); }
    void Elipse(const plataforma::Rectangulo&) override { Metafichero(); }
    void Arco(const plataforma::Rectangulo&, plataforma::Punto, plataforma::Punto) override { Metafichero(); }
    void RellenaRectangulo(const plataforma::Rectangulo&, const plataforma::Brocha&) override { Metafichero(); }
    void RellenaRegion(const plataforma::Region&, const plataforma::Brocha&) override { Metafichero(); }
    void EnmarcaRegion(const plataforma::Region&, const plataforma::Brocha&, int32_t, int32_t) override {}
    void EscribeTexto(int32_t x, int32_t y, std::string_view t) override
    {
        if (Metafichero())
            return;
        const auto& f = FuenteActual();
        textos.push_back({x, y, std::string(t), f.peso, f.subrayado != 0, f.alto, f.tachado != 0});
    }
    void EstiraImagen(const QImage&, const plataforma::Rectangulo& r) override { imagenes.push_back(r); }
    plataforma::Tamano MideTexto(std::string_view t) const override
    {
        int32_t n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        return {n * 10, 12};
    }

    // The first text that holds `parte`; none: a failure and an empty record.
    const Texto& Con(const std::string& parte) const
    {
        for (const auto& t : textos)
            if (t.texto.find(parte) != std::string::npos)
                return t;
        ADD_FAILURE() << "no text holds " << parte;
        static const Texto vacio{};
        return vacio;
    }
    bool Hay(const std::string& parte) const
    {
        for (const auto& t : textos)
            if (t.texto.find(parte) != std::string::npos)
                return true;
        return false;
    }

private:
    // Inside a metafile's playback the device transform is not the identity.
    bool Metafichero()
    {
        const QTransform& t = AjusteDispositivo();
        if (t.isIdentity())
            return false;
        if (metaficheros.empty() || metaficheros.back() != t || !enMetafichero_)
            metaficheros.push_back(t);
        enMetafichero_ = true;
        return true;
    }
    bool enMetafichero_ = false;
};
