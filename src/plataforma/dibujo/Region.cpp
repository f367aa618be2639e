/*
 * Builds areas as Qt painter paths and gives them back as integer polygons. Poligono and Union
 * store simplified outlines, so the fill rule asked for matters only while a polygon is being
 * built. Redondeados brings both kinds of output to whole units.
 */
#include "plataforma/dibujo/Region.h"

#include <QPolygonF>

#include <cmath>

namespace plataforma {

Region Region::Poligono(const std::vector<Punto>& puntos, int modoRelleno)
{
    Region r;
    // Fewer than three points enclose nothing: the region stays empty.
    if (puntos.size() < 3)
        return r;
    QPolygonF poligono;
    for (const auto& p : puntos)
        poligono << QPointF(p.x, p.y);
    r.camino_.addPolygon(poligono);
    r.camino_.closeSubpath();
    r.camino_.setFillRule(modoRelleno == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // Stored as its outline so that unions of alternate and winding areas mix.
    r.camino_ = r.camino_.simplified();
    return r;
}

Region Region::Rectangular(const Rectangulo& rc)
{
    return Poligono({{rc.izquierda, rc.arriba},
                     {rc.derecha, rc.arriba},
                     {rc.derecha, rc.abajo},
                     {rc.izquierda, rc.abajo}});
}

Region Region::Union(const Region& a, const Region& b)
{
    Region r;
    r.camino_ = a.camino_.united(b.camino_).simplified();
    return r;
}

bool Region::Contiene(Punto p) const
{
    // Tests the centre of the unit square at p, so a rectangle from 0 to 10 contains 0 and 9 but
    // not 10 on each axis.
    return camino_.contains(QPointF(p.x + 0.5, p.y + 0.5));
}

namespace {

std::vector<std::vector<Punto>> Redondeados(const QList<QPolygonF>& poligonos)
{
    std::vector<std::vector<Punto>> resultado;
    for (const QPolygonF& pol : poligonos) {
        std::vector<Punto> v;
        for (const QPointF& q : pol)
            v.push_back({static_cast<int32_t>(std::lround(q.x())),
                         static_cast<int32_t>(std::lround(q.y()))});
        // A closed outline from Qt repeats its first point at the end; the polygons returned close
        // by themselves.
        if (v.size() > 1 && v.front() == v.back())
            v.pop_back();
        if (v.size() >= 3)
            resultado.push_back(std::move(v));
    }
    return resultado;
}

} // namespace

std::vector<std::vector<Punto>> Region::Poligonos() const
{
    return Redondeados(camino_.toFillPolygons());
}

std::vector<std::vector<Punto>> Region::Contornos() const
{
    return Redondeados(camino_.toSubpathPolygons());
}

} // namespace plataforma
